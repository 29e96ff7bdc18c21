#include "text/archive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "text/backgrounddrain.h"
#include "text/backgroundfill.h"
#include "text/platform.h"

namespace tessaly {
namespace {

constexpr size_t kWriterBufferSize = 1 << 18;
// From this many bytes on, a file read into memory is read by a thread of its own.
constexpr uint64_t kBackgroundFillBytes = uint64_t{8} << 20;

// " while reading the name of layer 37". Callers name the thing ("the name of layer
// 37"); a `what` that already says "reading ..." or "writing ..." is taken as it is.
std::string Describe(std::string_view verb, const What& what) {
  if (what.empty()) return std::string();
  if (what.Head().starts_with("reading ") || what.Head().starts_with("writing ")) {
    return " while " + what.Text();
  }
  return " while " + std::string(verb) + " " + what.Text();
}

std::string Reading(const What& what) { return Describe("reading", what); }
std::string Writing(const What& what) { return Describe("writing", what); }

}  // namespace

Failure FailureOf(const IoError& e, FileAccess access, const std::string& path) {
  Failure f;
  f.Kind = e.Kind();
  f.Access = access;
  f.Path = path;
  f.SystemError = e.Code();
  if (e.Offset() != 0 || f.Kind == FailureKind::CutShort || f.Kind == FailureKind::DamagedRecord ||
      f.Kind == FailureKind::NotADrawing) {
    f.Offset = e.Offset();
  }
  f.Detail = e.what();
  return f;
}

std::string What::Text() const {
  std::string text(head_);
  if (numbered_) text += std::to_string(number_);
  text += tail_;
  return text;
}

std::string HexOffset(uint64_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(offset));
  return text;
}

// ---- reader ----

ArchiveReader ArchiveReader::OpenFile(const std::string& path) {
  // A FIFO, a device or a folder is refused at once instead of blocking or failing
  // at the first read.
  FileStamp stamp;
  const int fd = OpenRegularForReading(path, stamp);
  if (fd < 0) {
    const int err = errno;
    // EINVAL is how the platform layer refuses what is no regular file.
    const FailureKind kind = err == EINVAL ? FailureKind::NotRegularFile : KindOfSystemError(err);
    throw IoError(kind, err, 0, "cannot open " + path + ": " + OpenFailureText(err));
  }
  ArchiveReader r;
  r.fd_ = fd;
  r.stamp_ = stamp;
  r.size_ = static_cast<uint64_t>(stamp.Size);
  // A small drawing, as most are, needs no more than its own size (one read). The
  // window is made at the first read through it: a drawing read into memory of its
  // own (FillingMemory) never needs one.
  r.buffer_size_ = static_cast<size_t>(std::clamp<uint64_t>(r.size_, 1, kWindowSize));
  return r;
}

ArchiveReader ArchiveReader::FromMemory(const void* data, size_t size) {
  ArchiveReader r;
  r.memory_ = true;
  r.size_ = size;
  r.window_ = r.cur_ = static_cast<const uint8_t*>(data);
  r.end_ = r.cur_ + size;
  return r;
}

ArchiveReader ArchiveReader::FillingMemory(ArchiveReader&& file, uint8_t* memory) {
  ArchiveReader r = std::move(file);
  // What the window holds beyond the position was read from the file already.
  const uint64_t at = r.Offset();
  const size_t held = r.Buffered();
  if (held) std::memcpy(memory + at, r.cur_, held);
  r.buffer_.reset();
  r.fill_ = memory;
  r.window_offset_ = 0;
  r.window_ = memory;
  r.cur_ = memory;
  r.end_ = memory + at + held;
  // A large file is read on by a thread of its own while the caller parses.
  const uint64_t filled = at + held;
  if (r.fd_ >= 0 && r.size_ > filled && r.size_ - filled >= kBackgroundFillBytes) {
    r.background_ = std::make_shared<BackgroundFill>(r.fd_, memory, filled, r.size_);
  }
  return r;
}

void ArchiveReader::FillAhead(size_t n) {
  if (!fill_) return;
  while (Buffered() < n && Refill()) {
  }
}

ArchiveReader::ArchiveReader(ArchiveReader&& o) noexcept { *this = std::move(o); }

ArchiveReader& ArchiveReader::operator=(ArchiveReader&& o) noexcept {
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    memory_ = o.memory_;
    size_ = o.size_;
    stamp_ = o.stamp_;
    window_offset_ = o.window_offset_;
    window_ = o.window_;
    cur_ = o.cur_;
    end_ = o.end_;
    buffer_ = std::move(o.buffer_);
    buffer_size_ = o.buffer_size_;
    fill_ = o.fill_;
    background_ = std::move(o.background_);
    o.fill_ = nullptr;
    o.fd_ = -1;
    o.memory_ = false;
    o.window_ = o.cur_ = o.end_ = nullptr;
  }
  return *this;
}

ArchiveReader::~ArchiveReader() { Close(); }

void ArchiveReader::Close() {
  background_.reset();  // its thread reads fd_
  if (fd_ >= 0) CloseDescriptor(fd_);
  fd_ = -1;
}

// Chunks of a reader filling memory: small enough to be parsed from the cache, large
// enough that the calls cost little.
constexpr size_t kFillChunk = size_t{1} << 18;

bool ArchiveReader::Refill() {
  if (fd_ < 0) return false;
  if (fill_) {
    // The window is the memory read so far; the next chunk goes after it.
    const uint64_t filled = static_cast<uint64_t>(end_ - fill_);
    if (filled >= size_) return false;
    if (background_) {
      const uint64_t now = background_->WaitFor(std::min<uint64_t>(size_, filled + kFillChunk));
      end_ = fill_ + now;
      return now > filled;
    }
    const size_t got =
        ReadAt(fill_ + filled, static_cast<size_t>(std::min<uint64_t>(kFillChunk, size_ - filled)),
               filled);
    end_ += got;
    return got > 0;
  }
  window_offset_ = Offset();
  if (!buffer_) buffer_.reset(new uint8_t[buffer_size_]);
  uint8_t* buf = buffer_.get();
  const size_t got = ReadAt(buf, buffer_size_, window_offset_);
  window_ = cur_ = buf;
  end_ = buf + got;
  return got > 0;
}

size_t ArchiveReader::ReadDirect(uint8_t* dst, size_t n) {
  window_offset_ = Offset();
  const size_t got = ReadAt(dst, n, window_offset_);
  // The window stays empty and now begins where the read ended.
  window_offset_ += got;
  window_ = cur_ = end_ = buffer_.get();
  return got;
}

size_t ArchiveReader::ReadAt(uint8_t* dst, size_t n, uint64_t at) {
  const long got = ReadRetrying(fd_, dst, n);
  if (got < 0) {
    int err = errno;
    throw IoError(err, at, std::string(std::strerror(err)) + " at offset " + HexOffset(at));
  }
  return static_cast<size_t>(got);
}

void ArchiveReader::FailShort(size_t n, const What& what) {
  (void)n;
  uint64_t at = Offset();
  // A short read takes what is left, as reading a cut file does: whatever comes after
  // the failure then meets the end of the file too, instead of taking the rest of a
  // broken record for the next one.
  MoveToEnd();
  throw IoError(FailureKind::CutShort, 0, at, "unexpected end of file at offset " + HexOffset(at) + Reading(what));
}

void ArchiveReader::MoveToEnd() {
  if (fill_) {
    // Only a file that ended early or could not be read fails short here (a claim
    // beyond its size fails before reading): what was read is all there is.
    try {
      FillRest();
    } catch (const IoError&) {
    }
    cur_ = end_;
    size_ = Offset();
    return;
  }
  if (memory_) {
    window_offset_ = 0;
    cur_ = end_;
    return;
  }
  if (fd_ >= 0) SeekDescriptor(fd_, 0, true);
  window_offset_ = size_;
  if (buffer_) window_ = cur_ = end_ = buffer_.get();
}

void ArchiveReader::ReadSlow(void* dst, size_t n, const What& what) {
  // Check against the file's size first, so that a claim larger than the file
  // fails at once, without reading (or allocating for) what is not there.
  if (n > Remaining()) FailShort(n, what);
  if (ReadUpTo(dst, n) < n) FailShort(n, what);
}

size_t ArchiveReader::ReadUpTo(void* dst, size_t n) {
  size_t want = Remaining() < n ? static_cast<size_t>(Remaining()) : n;
  auto* out = static_cast<uint8_t*>(dst);
  size_t done = 0;
  while (done < want) {
    size_t avail = static_cast<size_t>(end_ - cur_);
    if (avail == 0) {
      // A large read goes straight into the caller's memory: copying a whole drawing
      // through the window would cost as much again as the system's read.
      if (want - done >= buffer_size_ && fd_ >= 0 && !fill_) {
        const size_t got = ReadDirect(out + done, want - done);
        if (got == 0) break;
        done += got;
        continue;
      }
      if (!Refill()) break;
      continue;
    }
    size_t take = avail < want - done ? avail : want - done;
    std::memcpy(out + done, cur_, take);
    cur_ += take;
    done += take;
  }
  return done;
}

void ArchiveReader::Skip(uint64_t n, const What& what) {
  if (n > Remaining()) FailShort(static_cast<size_t>(n), what);
  uint64_t avail = static_cast<uint64_t>(end_ - cur_);
  if (n > avail && fill_) {
    // Memory being filled gets every byte, also those skipped.
    FillAhead(static_cast<size_t>(n));
    if (Buffered() < n) FailShort(static_cast<size_t>(n), what);
    avail = n;
  }
  if (n <= avail) {
    cur_ += n;
    return;
  }
  // Move the file position past the window and drop the buffer.
  uint64_t target = Offset() + n;
  if (SeekDescriptor(fd_, static_cast<int64_t>(target)) < 0) {
    int err = errno;
    throw IoError(err, Offset(), std::string(std::strerror(err)) + " at offset " +
                                     HexOffset(Offset()) + Reading(what));
  }
  window_offset_ = target;
  window_ = cur_ = end_ = buffer_.get();
}

// ---- writer ----

ArchiveWriter ArchiveWriter::CreateFile(const std::string& path, unsigned mode) {
  int fd = CreateForWriting(path, mode);
  if (fd < 0) {
    int err = errno;
    throw IoError(err, 0, "cannot create " + path + ": " + std::strerror(err));
  }
  return AdoptDescriptor(fd);
}

ArchiveWriter ArchiveWriter::AdoptDescriptor(int fd) {
  ArchiveWriter w;
  w.fd_ = fd;
  w.TakeNextBuffer();
  return w;
}

ArchiveWriter ArchiveWriter::ToMemory(std::vector<uint8_t>& sink) {
  ArchiveWriter w;
  w.memory_ = &sink;
  w.flushed_ = sink.size();
  w.TakeNextBuffer();
  return w;
}

ArchiveWriter::ArchiveWriter(ArchiveWriter&& o) noexcept { *this = std::move(o); }

ArchiveWriter& ArchiveWriter::operator=(ArchiveWriter&& o) noexcept {
  if (this != &o) {
    drain_.reset();
    if (fd_ >= 0) CloseDescriptor(fd_);
    fd_ = o.fd_;
    memory_ = o.memory_;
    flushed_ = o.flushed_;
    fail_after_set_ = o.fail_after_set_;
    fail_after_ = o.fail_after_;
    buffers_ = std::move(o.buffers_);
    handed_until_ = o.handed_until_;
    current_ = o.current_;
    base_ = o.base_;
    cur_ = o.cur_;
    limit_ = o.limit_;
    drain_ = std::move(o.drain_);
    o.fd_ = -1;
    o.memory_ = nullptr;
    o.base_ = o.cur_ = o.limit_ = nullptr;
  }
  return *this;
}

ArchiveWriter::~ArchiveWriter() {
  // A writer dropped without Close (an unwinding save) does not flush: the caller
  // removes the file anyway, and a destructor must not raise.
  drain_.reset();
  if (fd_ >= 0) CloseDescriptor(fd_);
  if (memory_ && base_) {
    memory_->insert(memory_->end(), base_, cur_);
  }
}

uint64_t ArchiveWriter::Offset() const {
  return flushed_ + static_cast<uint64_t>(cur_ - base_);
}

void ArchiveWriter::FailAfter(uint64_t bytes) {
  fail_after_set_ = true;
  fail_after_ = bytes;
}

void ArchiveWriter::TakeNextBuffer() {
  if (base_) current_ = (current_ + 1) % kBuffers;
  if (drain_) drain_->WaitFor(handed_until_[current_]);
  std::unique_ptr<uint8_t[]>& buffer = buffers_[current_];
  if (!buffer) buffer.reset(new uint8_t[kWriterBufferSize]);
  base_ = cur_ = buffer.get();
  limit_ = base_ + kWriterBufferSize;
}

void ArchiveWriter::Drain() {
  const auto n = static_cast<size_t>(cur_ - base_);
  if (!drain_ && !memory_) drain_ = std::make_unique<BackgroundDrain>(fd_, flushed_);
  if (memory_ || n == 0) {
    PutOut(base_, n);
    cur_ = base_;
    return;
  }
  drain_->Put(base_, n);
  flushed_ += n;
  handed_until_[current_] = flushed_;
  TakeNextBuffer();
}

void ArchiveWriter::PutOut(const uint8_t* p, size_t n) {
  if (memory_) {
    memory_->insert(memory_->end(), p, p + n);
    flushed_ += n;
    return;
  }
  while (n > 0) {
    const long put = WriteRetrying(fd_, p, n);
    if (put <= 0) {
      int err = put < 0 ? errno : EIO;
      throw IoError(err, flushed_, std::string(std::strerror(err)) + " at offset " +
                                       HexOffset(flushed_) + " while writing");
    }
    p += put;
    n -= static_cast<size_t>(put);
    flushed_ += static_cast<uint64_t>(put);
  }
}

void ArchiveWriter::WriteSlow(const void* src, size_t n, const What& what) {
  if (!base_) throw IoError(EBADF, 0, "write to a closed file" + Writing(what));
  if (fail_after_set_ && Offset() + n > fail_after_) {
    throw IoError(ENOSPC, Offset(), std::string(std::strerror(ENOSPC)) + " at offset " +
                                        HexOffset(Offset()) + Writing(what));
  }
  auto* in = static_cast<const uint8_t*>(src);
  while (n > 0) {
    size_t room = static_cast<size_t>(limit_ - cur_);
    // A run larger than the buffer goes to the file as it is, after what is buffered:
    // the caller's bytes need not outlive the call.
    if (n >= kWriterBufferSize) {
      Flush();
      if (!drain_) return PutOut(in, n);
      drain_->Put(in, n);
      flushed_ += n;
      drain_->WaitFor(flushed_);
      return;
    }
    if (room == 0) {
      Drain();
      continue;
    }
    size_t take = room < n ? room : n;
    std::memcpy(cur_, in, take);
    cur_ += take;
    in += take;
    n -= take;
  }
}

void ArchiveWriter::WriteLasting(const void* src, size_t n, const What& what) {
  // A short run costs less copied than handed on; a full disk of the test hook and a
  // closed writer are told apart by Write.
  if (n < kWriterBufferSize || memory_ || fail_after_set_ || !base_) return Write(src, n, what);
  Drain();
  drain_->Put(static_cast<const uint8_t*>(src), n);
  flushed_ += n;
}

void ArchiveWriter::Flush() {
  if (!base_) return;
  if (!drain_) {
    // Nothing went to the drain yet: the last bytes go out in this thread.
    PutOut(base_, static_cast<size_t>(cur_ - base_));
    cur_ = base_;
    return;
  }
  Drain();
  drain_->WaitFor(flushed_);
}

void ArchiveWriter::Sync() {
  Flush();
  // The file holds every byte: the drain's threads end while the disk takes them,
  // rather than after (a later write starts a new drain).
  const std::unique_ptr<BackgroundDrain> ending = std::move(drain_);
  if (ending) ending->Retire();
  if (int err = fd_ >= 0 ? SyncDescriptor(fd_) : 0) {
    throw IoError(err, Offset(), std::string(std::strerror(err)) + " while saving to disk");
  }
}

void ArchiveWriter::Close() {
  Flush();
  drain_.reset();
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (int err = CloseDescriptor(fd)) {
      throw IoError(err, Offset(), std::string(std::strerror(err)) + " while closing");
    }
  }
  memory_ = nullptr;
  for (auto& buffer : buffers_) buffer.reset();
  base_ = cur_ = limit_ = nullptr;
}

}  // namespace tessaly
