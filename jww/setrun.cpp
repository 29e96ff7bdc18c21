#include "jww/setrun.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaly {
namespace {

bool IsCancelled(const SetRunControl& control) {
  return control.Cancelled && control.Cancelled();
}

void Report(const SetRunControl& control, size_t done, size_t total, size_t current) {
  if (control.OnProgress) control.OnProgress({done, total, current});
}

// One thread: no threads at all, so that a serial run is exactly that.
size_t RunHere(size_t count, const SetRunControl& control,
               const std::function<void(size_t, unsigned)>& work,
               const std::function<void(size_t)>& deliver) {
  size_t i = 0;
  for (; i < count && !IsCancelled(control); ++i) {
    Report(control, i, count, i);
    work(i, 0);
    deliver(i);
    Report(control, i + 1, count, i);
  }
  return i;
}

// What the threads share, under one lock.
class SharedState {
 public:
  explicit SharedState(size_t count) : finished_(count, false), failures_(count) {}

  // The next file to start, or none when all are taken or the run is stopping.
  bool Claim(const SetRunControl& control, size_t& index) {
    std::unique_lock lock(mutex_);
    while (control.MaxAhead != 0 && !stopping_ && next_ - delivered_ >= control.MaxAhead) {
      changed_.wait(lock);
    }
    if (stopping_ || next_ == finished_.size()) return false;
    if (IsCancelled(control)) {
      stopping_ = true;
      return false;
    }
    index = current_ = next_++;
    return true;
  }

  // Wakes the delivering thread only when it has something to do: the file it waits
  // for is done, a failure stops the run, or progress is shown. A set of small drawings
  // finishes thousands of files a second, and a wake-up for each would take a core
  // from the workers.
  void Finish(size_t index, std::exception_ptr failure, bool shows_progress) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      finished_[index] = true;
      failures_[index] = failure;
      ++done_;
      if (failure) stopping_ = true;
      wake = index == awaited_ || failure || shows_progress;
    }
    if (wake) changed_.notify_all();
  }

  void WorkerLeft() {
    {
      std::lock_guard lock(mutex_);
      ++workers_left_;
    }
    changed_.notify_all();
  }

  // Waits until file `index` is finished (true) or can no longer be (false: it was
  // never started and every thread has left).
  bool WaitFor(size_t index, unsigned workers, const SetRunControl& control,
               size_t& reported_done) {
    std::unique_lock lock(mutex_);
    awaited_ = index;
    while (true) {
      if (done_ != reported_done) {
        reported_done = done_;
        const size_t current = current_;
        lock.unlock();
        Report(control, reported_done, finished_.size(), current);
        lock.lock();
        continue;
      }
      if (finished_[index]) return true;
      if (workers_left_ == workers && index >= next_) return false;
      changed_.wait(lock);
    }
  }

  std::exception_ptr FailureOf(size_t index) {
    std::lock_guard lock(mutex_);
    return failures_[index];
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();  // a thread waiting to claim leaves
  }

  // Files 0..count-1 are delivered: a thread held back by MaxAhead may claim again.
  void Delivered(size_t count, const SetRunControl& control) {
    if (control.MaxAhead == 0) return;
    {
      std::lock_guard lock(mutex_);
      delivered_ = count;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> finished_;
  std::vector<std::exception_ptr> failures_;
  size_t next_ = 0;
  size_t current_ = 0;
  size_t done_ = 0;
  size_t awaited_ = 0;  // the file the delivering thread waits for
  size_t delivered_ = 0;
  unsigned workers_left_ = 0;
  bool stopping_ = false;
};

void WorkerLoop(SharedState& state, const SetRunControl& control,
                const std::function<void(size_t, unsigned)>& work, unsigned worker) {
  size_t index = 0;
  while (state.Claim(control, index)) {
    std::exception_ptr failure;
    try {
      work(index, worker);
    } catch (...) {
      failure = std::current_exception();
    }
    state.Finish(index, failure, static_cast<bool>(control.OnProgress));
  }
  state.WorkerLeft();
}

}  // namespace

size_t RunSet(size_t count, const SetRunControl& control,
              const std::function<void(size_t, unsigned)>& work,
              const std::function<void(size_t)>& deliver) {
  const unsigned jobs = static_cast<unsigned>(
      std::min<size_t>(std::max(control.Jobs, 1u), std::max<size_t>(count, 1)));
  if (jobs == 1) return RunHere(count, control, work, deliver);

  SharedState state(count);
  size_t delivered = 0;
  {
    std::vector<std::jthread> threads;
    // Joined before `state` goes, also when delivering raises.
    struct StopOnExit {
      SharedState& state;
      ~StopOnExit() { state.Stop(); }
    } stop_on_exit{state};
    for (unsigned w = 0; w < jobs; ++w) {
      threads.emplace_back(WorkerLoop, std::ref(state), std::cref(control), std::cref(work), w);
    }
    size_t reported_done = 0;
    for (; delivered < count; ++delivered) {
      if (!state.WaitFor(delivered, jobs, control, reported_done)) break;
      if (std::exception_ptr failure = state.FailureOf(delivered)) {
        state.Stop();
        threads.clear();  // joins
        std::rethrow_exception(failure);
      }
      deliver(delivered);
      state.Delivered(delivered + 1, control);
    }
  }
  return delivered;
}

unsigned AvailableCores() { return std::max(std::thread::hardware_concurrency(), 1u); }

}  // namespace tessaly
