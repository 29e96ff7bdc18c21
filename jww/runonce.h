// Work done once, on first need, by whichever thread needs it first: the records of a
// loaded list, the block tree. Other threads that need it meanwhile wait until it is
// done; a failure (out of memory) leaves it to be tried again by the next.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace tessaly {

class RunOnce {
 public:
  RunOnce() = default;
  // A copy starts as the original stands: done or not (never half done, since the
  // work's result is copied with it only once it is done).
  RunOnce(const RunOnce& other) { Set(other.Done()); }
  RunOnce& operator=(const RunOnce& other) {
    Set(other.Done());
    return *this;
  }

  bool Done() const { return state_.load(std::memory_order_acquire) == kDone; }
  // Marks the work done or not done; only while no other thread runs it.
  void Set(bool done) { state_.store(done ? kDone : kNotDone, std::memory_order_release); }

  // Runs `work` unless it is done; returns once it is.
  template <class Work>
  void Run(Work&& work) const {
    for (;;) {
      uint8_t now = state_.load(std::memory_order_acquire);
      if (now == kDone) return;
      if (now == kRunning) {
        WaitWhileRunning();
        continue;
      }
      if (!state_.compare_exchange_strong(now, kRunning, std::memory_order_acq_rel)) continue;
      try {
        work();
      } catch (...) {
        state_.store(kNotDone, std::memory_order_release);
        throw;
      }
      state_.store(kDone, std::memory_order_release);
      return;
    }
  }

 private:
  enum State : uint8_t { kNotDone, kRunning, kDone };

  // Another thread is doing the work, which takes micro- to milliseconds: the wait
  // polls, yielding first, then sleeping a little. The standard atomic wait was seen
  // to miss its wake-up with MinGW's libstdc++ 12 and leave the thread asleep for ever.
  void WaitWhileRunning() const {
    for (int polls = 0; state_.load(std::memory_order_acquire) == kRunning; ++polls) {
      if (polls < 64) {
        std::this_thread::yield();
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    }
  }
  mutable std::atomic<uint8_t> state_{kNotDone};
};

}  // namespace tessaly

namespace tessaly {

// A value made from other data when it is first asked for (RunOnce), copyable: a copy
// takes the value only once it is made.
template <class T>
class MadeOnce {
 public:
  MadeOnce() = default;
  MadeOnce(const MadeOnce& other) { CopyFrom(other); }
  MadeOnce& operator=(const MadeOnce& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  // The value, made by `make()` if it is not made yet.
  template <class Make>
  const T& Get(Make&& make) const {
    made_.Run([&] { value_ = make(); });
    return value_;
  }
  // Back to not made; only while no other thread asks for it.
  void Reset() {
    value_ = T{};
    made_.Set(false);
  }

 private:
  void CopyFrom(const MadeOnce& other) {
    const bool made = other.made_.Done();
    value_ = made ? other.value_ : T{};
    made_.Set(made);
  }

  mutable T value_{};
  RunOnce made_;
};

}  // namespace tessaly
