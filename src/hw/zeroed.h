// Zero-filled memory from the system: a page costs nothing until it is touched, so a start that
// uses little of the machine's memory stays quick.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

namespace hw {

template <class T>
class Zeroed {
 public:
  explicit Zeroed(size_t size)
      : items_(static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
    if (items_ == nullptr) throw std::bad_alloc();
  }
  ~Zeroed() { std::free(items_); }
  Zeroed(const Zeroed&) = delete;
  Zeroed& operator=(const Zeroed&) = delete;
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T* data() { return items_; }
  const T* data() const { return items_; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  size_t size() const { return size_; }

 private:
  T* items_;
  size_t size_;
};

}  // namespace hw
