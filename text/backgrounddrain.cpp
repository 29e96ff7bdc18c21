#include "text/backgrounddrain.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "text/archive.h"
#include "text/platform.h"

namespace tessaly {
namespace {

// Written bytes whose trip to the disk is started at once, not left to the final fsync.
constexpr uint64_t kWritebackBytes = uint64_t{8} << 20;

}  // namespace

BackgroundDrain::BackgroundDrain(int fd, uint64_t start) : done_(start), writeback_from_(start) {
  thread_ = std::thread([this, fd] { Run(fd); });
  // Linux may queue a new thread, and every thread it wakes, behind the thread that
  // woke it, which goes on producing bytes: on virtual machines the drain then waited
  // up to 6 ms for its first turn, as long as writing a quarter of a large drawing.
  KeepOffThisProcessor(thread_);
}

BackgroundDrain::~BackgroundDrain() {
  Retire();
  thread_.join();
  // Made by thread_, if at all, before it ended.
  if (writeback_.joinable()) writeback_.join();
}

void BackgroundDrain::Retire() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  arrived_.notify_one();
  writeback_due_.notify_one();
}

void BackgroundDrain::Put(const uint8_t* p, size_t n) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_ != 0) RaiseFailure();
    pieces_.push_back({p, n});
  }
  arrived_.notify_one();
}

void BackgroundDrain::WaitFor(uint64_t offset) {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [&] { return error_ != 0 || done_ >= offset; });
  if (error_ != 0) RaiseFailure();
}

void BackgroundDrain::RaiseFailure() const {
  throw IoError(error_, done_,
                std::string(std::strerror(error_)) + " at offset " + HexOffset(done_) +
                    " while writing");
}

void BackgroundDrain::Run(int fd) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    arrived_.wait(lock, [&] { return stop_ || !pieces_.empty(); });
    if (stop_) return;
    const Piece piece = pieces_.front();
    pieces_.pop_front();
    lock.unlock();
    size_t put = 0;
    int error = 0;
    while (put < piece.Size) {
      const long n = WriteRetrying(fd, piece.Bytes + put, piece.Size - put);
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        break;
      }
      put += static_cast<size_t>(n);
    }
    lock.lock();
    done_ += put;
    error_ = error;
    written_.notify_all();
    if (error != 0) return;  // nothing after a failed piece may reach the file
    if (done_ - writeback_from_ >= kWritebackBytes) HandOnWriteback(fd, lock);
  }
}

void BackgroundDrain::HandOnWriteback(int fd, std::unique_lock<std::mutex>& lock) {
  if (!writeback_.joinable() && !writeback_here_) {
    lock.unlock();
    try {
      writeback_ = std::thread([this, fd] { StartWritebacks(fd); });
      // Off this thread's processor, for the reason the constructor keeps thread_ off
      // the caller's: it would wait there for Run to pause.
      KeepOffThisProcessor(writeback_);
    } catch (const std::system_error&) {
      writeback_here_ = true;
    }
    lock.lock();
  }
  if (writeback_here_) {
    StartWritebackOfWritten(fd, lock);
  } else {
    writeback_due_.notify_one();
  }
}

void BackgroundDrain::StartWritebackOfWritten(int fd, std::unique_lock<std::mutex>& lock) {
  const uint64_t from = writeback_from_;
  const uint64_t to = done_;
  writeback_from_ = to;
  lock.unlock();
  StartWriteback(fd, from, to);
  lock.lock();
}

// Starting write-back takes a quarter of a millisecond for 8 MiB: done by Run itself
// it held up the writes of a large drawing by about 2 ms.
void BackgroundDrain::StartWritebacks(int fd) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    writeback_due_.wait(lock, [&] { return stop_ || done_ - writeback_from_ >= kWritebackBytes; });
    if (stop_) return;
    StartWritebackOfWritten(fd, lock);
  }
}

}  // namespace tessaly
