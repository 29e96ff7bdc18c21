#pragma once
// The bytes of a file being written, handed to the system by a thread of its own while
// the writer that produces them goes on with the next ones: the save of a large drawing
// then costs little more than writing its bytes, instead of producing them and then
// writing them one after the other.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace tessaly {

class BackgroundDrain {
 public:
  // Writes to the open file `fd`, whose first `start` bytes are already written, from
  // its current position. `fd` must outlive this object, and nothing else may write
  // to it while pieces are queued.
  BackgroundDrain(int fd, uint64_t start);
  // Lets the write in progress end, drops the pieces not yet begun and waits for the
  // thread (a writer dropped on a failure does not want the rest).
  ~BackgroundDrain();
  BackgroundDrain(const BackgroundDrain&) = delete;
  BackgroundDrain& operator=(const BackgroundDrain&) = delete;

  // Queues the n bytes at p, which follow those already queued; they must stay as
  // they are until WaitFor(end) returns, end being their offset plus n. Raises the
  // failure of an earlier piece as IoError.
  void Put(const uint8_t* p, size_t n);
  // Waits until the file holds every byte before `offset` (at most the end of what
  // was queued). Raises IoError naming the offset of the write that failed.
  void WaitFor(uint64_t offset);

 private:
  struct Piece {
    const uint8_t* Bytes;
    size_t Size;
  };
  void Run(int fd);
  [[noreturn]] void RaiseFailure() const;  // under mutex_

  std::mutex mutex_;
  std::condition_variable arrived_;  // a piece was queued, or the drain should stop
  std::condition_variable written_;  // a piece was written, or a write failed
  std::deque<Piece> pieces_;         // under mutex_
  uint64_t done_;                    // under mutex_: bytes the file holds
  bool stop_ = false;                // under mutex_
  int error_ = 0;                    // under mutex_: errno of the write that failed
  std::thread thread_;
};

}  // namespace tessaly
