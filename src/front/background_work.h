// Work a window hands to a thread of its own, so that it goes on answering its window (redraws,
// the close button) while the work lasts: the result is taken at a later poll. A window that
// closes never waits for it: the thread is left to finish on its own, its result dropped. Work
// that throws ends neither its thread nor the program: Take() throws it again, on the window's
// thread.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace front {

template <typename Result>
class BackgroundWork {
 public:
  explicit BackgroundWork(std::function<Result()> work) : shared_(std::make_shared<Shared>()) {
    try {
      std::thread([shared = shared_, work = std::move(work)] {
        try {
          shared->result.emplace(work());
        } catch (...) {
          shared->failure = std::current_exception();
        }
        shared->done.store(true, std::memory_order_release);
      }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: the work failed at once.
      shared_->failure = std::current_exception();
      shared_->done.store(true, std::memory_order_release);
    }
  }
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  bool done() const { return shared_->done.load(std::memory_order_acquire); }
  // Once done: the result, handed over once, or what the work threw.
  Result Take() {
    if (shared_->failure) std::rethrow_exception(shared_->failure);
    return std::move(*shared_->result);
  }

 private:
  struct Shared {
    std::atomic<bool> done{false};
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace front
