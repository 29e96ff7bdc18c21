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
  // Lets the threads end without waiting for them, once the file holds every byte
  // queued (WaitFor): they end while the caller waits for the disk, and the destructor
  // then finds them gone. Nothing may be queued after it.
  void Retire();

 private:
  struct Piece {
    const uint8_t* Bytes;
    size_t Size;
  };
  void Run(int fd);
  // Starts on their way to disk the bytes that Run has written, 8 MiB or more at a
  // time, on a thread of its own: Run meanwhile goes on writing.
  void StartWritebacks(int fd);
  // Called by Run, under `lock`, with 8 MiB or more written since writeback_from_:
  // wakes that thread (made the first time), or starts them itself when no thread
  // can be made.
  void HandOnWriteback(int fd, std::unique_lock<std::mutex>& lock);
  // Under `lock`, released meanwhile: the bytes written since writeback_from_.
  void StartWritebackOfWritten(int fd, std::unique_lock<std::mutex>& lock);
  [[noreturn]] void RaiseFailure() const;  // under mutex_

  std::mutex mutex_;
  std::condition_variable arrived_;  // a piece was queued, or the drain should stop
  std::condition_variable written_;  // a piece was written, or a write failed
  std::deque<Piece> pieces_;         // under mutex_
  uint64_t done_;                    // under mutex_: bytes the file holds
  bool stop_ = false;                // under mutex_
  int error_ = 0;                    // under mutex_: errno of the write that failed
  std::condition_variable writeback_due_;  // 8 MiB more were written, or stop
  uint64_t writeback_from_;          // under mutex_: bytes before it are on their way
  std::thread writeback_;            // made by thread_ once 8 MiB are written
  bool writeback_here_ = false;      // thread_'s: writeback_ could not be made
  std::thread thread_;
};

}  // namespace tessaly
