// Work a window hands to a thread of its own, so that it goes on answering its window (redraws,
// the close button) while the work lasts: the result is taken at a later poll. A window that
// closes never waits for it: the thread is left to finish on its own, its result dropped.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace front {

template <typename Result>
class BackgroundWork {
 public:
  explicit BackgroundWork(std::function<Result()> work) : shared_(std::make_shared<Shared>()) {
    std::thread([shared = shared_, work = std::move(work)] {
      shared->result.emplace(work());
      shared->done.store(true, std::memory_order_release);
    }).detach();
  }
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  bool done() const { return shared_->done.load(std::memory_order_acquire); }
  // Once done: the result, handed over once.
  Result Take() { return std::move(*shared_->result); }

 private:
  struct Shared {
    std::atomic<bool> done{false};
    std::optional<Result> result;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace front
