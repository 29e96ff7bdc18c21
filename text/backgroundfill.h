#pragma once
// A file read into memory by a thread of its own, while the reader that asked for it
// parses what has arrived: a large drawing's load then costs little more than reading
// its bytes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tessaly {

class BackgroundFill {
 public:
  // Starts reading the bytes of the open file `fd` from its current position (file
  // offset `from`) up to `size` into memory[from, size). `fd` and `memory` must
  // outlive this object, and nothing else may read `fd` meanwhile.
  BackgroundFill(int fd, uint8_t* memory, uint64_t from, uint64_t size);
  // Stops the reading and waits for the thread.
  ~BackgroundFill();
  BackgroundFill(const BackgroundFill&) = delete;
  BackgroundFill& operator=(const BackgroundFill&) = delete;

  // Waits until memory holds the file up to offset `want`, or the reading has ended;
  // returns the offset up to which it holds the file. Once the bytes before a failed
  // read are all taken, raises that failure as IoError.
  uint64_t WaitFor(uint64_t want);

 private:
  void Run(int fd, uint8_t* memory, uint64_t size);

  std::atomic<uint64_t> filled_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  bool ended_ = false;  // under mutex_
  int error_ = 0;       // under mutex_: errno of the read that failed
  std::thread thread_;
};

}  // namespace tessaly
