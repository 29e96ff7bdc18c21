/*
 * Reads the rest of a file into the caller's memory on a separate thread, while the consumer asks
 * for the byte count it needs and sleeps until that much has arrived. The descriptor and the
 * memory must stay valid until the destructor has joined the thread.
 */
#include "text/backgroundfill.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "text/archive.h"
#include "text/platform.h"

namespace tessaly {
namespace {

// Read at once: large enough that the calls cost little, small enough that the reader
// waits little for the first bytes.
constexpr uint64_t kChunk = uint64_t{1} << 18;

}  // namespace

// Counts are file offsets, not bytes read here: the descriptor must already stand at `from`,
// because the reads pass no offset.
BackgroundFill::BackgroundFill(int fd, uint8_t* memory, uint64_t from, uint64_t size)
    : filled_(from) {
  thread_ = std::thread([this, fd, memory, size] { Run(fd, memory, size); });
}

// The flag is checked between chunks, so the join waits out a read in progress.
BackgroundFill::~BackgroundFill() {
  stop_.store(true, std::memory_order_relaxed);
  thread_.join();
}

void BackgroundFill::Run(int fd, uint8_t* memory, uint64_t size) {
  uint64_t filled = filled_.load(std::memory_order_relaxed);
  int error = 0;
  while (filled < size && !stop_.load(std::memory_order_relaxed)) {
    const long got =
        ReadRetrying(fd, memory + filled, static_cast<size_t>(std::min(kChunk, size - filled)));
    if (got < 0) error = errno;
    if (got <= 0) break;  // a failure, or a file that ended early
    filled += static_cast<uint64_t>(got);
    {
      // Storing under the mutex keeps a waiter from missing the wake between its check and its
      // sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      filled_.store(filled, std::memory_order_release);
    }
    arrived_.notify_one();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    error_ = error;
  }
  arrived_.notify_one();
}

uint64_t BackgroundFill::WaitFor(uint64_t want) {
  uint64_t filled = filled_.load(std::memory_order_acquire);
  if (filled >= want) return filled;
  std::unique_lock<std::mutex> lock(mutex_);
  arrived_.wait(lock, [&] { return ended_ || filled_.load(std::memory_order_acquire) >= want; });
  filled = filled_.load(std::memory_order_acquire);
  // Bytes that arrived before a failure still satisfy smaller requests. A result below `want`
  // without an exception means the file ended early.
  if (filled < want && error_ != 0) {
    const int err = error_;
    throw IoError(err, filled,
                  std::string(std::strerror(err)) + " at offset " + HexOffset(filled));
  }
  return filled;
}

}  // namespace tessaly
