// Binary file access with exact byte counts, through a buffer of our own.
//
// A drawing is read front to back by ArchiveReader, a bounds-checked cursor: every
// read either delivers exactly the bytes asked for or raises IoError, which names the
// byte offset and what was being read (a What). ArchiveWriter is its counterpart for saving.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/failure.h"
#include "text/platform.h"

namespace tessaly {

// The one error of the file layer: the kind of failure (failure.h), the operating
// system's error code (0 for a file that is merely too short or holds bytes that do
// not fit), the byte offset at which it happened and a message such as "unexpected
// end of file at offset 0x38ce while reading the name of layer 37".
class IoError : public std::runtime_error {
 public:
  IoError(FailureKind kind, int code, uint64_t offset, const std::string& message)
      : std::runtime_error(message), kind_(kind), code_(code), offset_(offset) {}
  // The kind follows from the system's error code; 0 means bytes that do not fit.
  IoError(int code, uint64_t offset, const std::string& message)
      : IoError(code ? KindOfSystemError(code) : FailureKind::DamagedRecord, code, offset,
                message) {}
  FailureKind Kind() const noexcept { return kind_; }
  int Code() const noexcept { return code_; }
  uint64_t Offset() const noexcept { return offset_; }

 private:
  FailureKind kind_;
  int code_;
  uint64_t offset_;
};

// The failure that an IoError stands for while reading or writing `path`.
Failure FailureOf(const IoError& e, FileAccess access, const std::string& path);

// What a read or a write is about, for the message of an error: "the name of layer
// 37" is held as the text "the name of layer ", the number 37 and an empty tail, and
// becomes words only when an error is raised, so that reading a sound file builds no
// text at all. It holds views: what it is made of must outlive the read or write it
// describes (literals do).
class What {
 public:
  constexpr What(const char* text) : head_(text) {}  // NOLINT: a literal is a What
  constexpr What(std::string_view text) : head_(text) {}  // NOLINT
  What(const std::string& text) : head_(text) {}  // NOLINT
  constexpr What(std::string_view head, int64_t number, std::string_view tail = {})
      : head_(head), tail_(tail), number_(number), numbered_(true) {}

  bool empty() const { return head_.empty() && !numbered_ && tail_.empty(); }
  std::string_view Head() const { return head_; }
  std::string Text() const;

 private:
  std::string_view head_;
  std::string_view tail_;
  int64_t number_ = 0;
  bool numbered_ = false;
};

// "0x38ce": offsets in messages are hexadecimal, as a hex dump shows them.
std::string HexOffset(uint64_t offset);

class BackgroundDrain;
class BackgroundFill;

class ArchiveReader {
 public:
  // The most a file read through a window takes at a time: a file no larger is read
  // whole at its first read.
  static constexpr size_t kWindowSize = size_t{1} << 16;

  // Opens an existing regular file read-only (others may go on reading and writing
  // it). Raises IoError when it cannot be opened or is not a regular file.
  static ArchiveReader OpenFile(const std::string& path);
  // Reads bytes held in memory; they must outlive the reader.
  static ArchiveReader FromMemory(const void* data, size_t size);
  // Reads the rest of `file` into `memory`, which has room for the whole file and
  // holds its bytes before file.Offset() already. The file is read a chunk at a time
  // as its bytes are asked for, so that what is parsed is still in the cache from its
  // read; everything read stays in `memory`, which must outlive the reader. The reader
  // begins at the start of the file.
  static ArchiveReader FillingMemory(ArchiveReader&& file, uint8_t* memory);

  ArchiveReader(ArchiveReader&&) noexcept;
  ArchiveReader& operator=(ArchiveReader&&) noexcept;
  ~ArchiveReader();

  // Exactly n bytes, or IoError naming `what`.
  void Read(void* dst, size_t n, const What& what) {
    if (n <= static_cast<size_t>(end_ - cur_)) {
      if (n) std::memcpy(dst, cur_, n);
      cur_ += n;
      return;
    }
    ReadSlow(dst, n, what);
  }
  uint8_t U8(const What& what) { return Scalar<uint8_t>(what); }
  uint16_t U16(const What& what) { return Scalar<uint16_t>(what); }
  uint32_t U32(const What& what) { return Scalar<uint32_t>(what); }
  int32_t I32(const What& what) { return Scalar<int32_t>(what); }
  double F64(const What& what) { return Scalar<double>(what); }

  // The next n bytes when the buffer already holds them all, with the position moved
  // past them; nullptr, with nothing moved, when it does not (the caller then reads
  // them through Read, which fails where the file ends). Valid until the next read.
  const uint8_t* TakeBuffered(size_t n) {
    const uint8_t* p = PeekBuffered(n);
    if (p) cur_ += n;
    return p;
  }
  // The same without moving.
  const uint8_t* PeekBuffered(size_t n) const {
    return n <= static_cast<size_t>(end_ - cur_) ? cur_ : nullptr;
  }
  // The bytes after the position that are in memory now.
  size_t Buffered() const { return static_cast<size_t>(end_ - cur_); }
  // A reader filling memory reads on until `n` bytes after the position are there, or
  // the file ends; any other reader has nothing to do.
  void FillAhead(size_t n);
  // The same up to the end of the file.
  void FillRest() { FillAhead(SIZE_MAX); }
  // Up to n bytes; fewer only at the end of the file. Never raises for a short file.
  size_t ReadUpTo(void* dst, size_t n);
  // Skips exactly n bytes, or IoError.
  void Skip(uint64_t n, const What& what);

  uint64_t Offset() const { return window_offset_ + static_cast<uint64_t>(cur_ - window_); }
  uint64_t Size() const { return size_; }
  // What the file was when it was opened; nothing for bytes in memory.
  const std::optional<FileStamp>& Stamp() const { return stamp_; }
  uint64_t Remaining() const { return size_ - Offset(); }

  void Close();
  bool IsOpen() const { return fd_ >= 0 || memory_; }

  // IoError for a file that ends before n more bytes could be read. Like a short read,
  // it leaves the position at the end of the file.
  [[noreturn]] void FailShort(size_t n, const What& what);

 private:
  ArchiveReader() = default;
  template <typename T>
  T Scalar(const What& what) {
    T value;  // the files and every machine we run on are little-endian
    Read(&value, sizeof value, what);
    return value;
  }
  void ReadSlow(void* dst, size_t n, const What& what);
  bool Refill();
  // Reads up to `n` bytes into `dst` from the file's position, which is offset `at`;
  // raises a system failure naming it.
  size_t ReadAt(uint8_t* dst, size_t n, uint64_t at);
  // Reads up to `n` bytes past the window straight into `dst`.
  size_t ReadDirect(uint8_t* dst, size_t n);
  void MoveToEnd();

  int fd_ = -1;
  bool memory_ = false;
  uint8_t* fill_ = nullptr;  // the memory a reader filling memory reads into
  // A large file being read into fill_ by a thread of its own (shared_ptr: the type
  // is known only where it is made).
  std::shared_ptr<BackgroundFill> background_;
  uint64_t size_ = 0;
  std::optional<FileStamp> stamp_;
  uint64_t window_offset_ = 0;  // file offset of window_[0]
  const uint8_t* window_ = nullptr;
  const uint8_t* cur_ = nullptr;
  const uint8_t* end_ = nullptr;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t buffer_size_ = 0;
};

class ArchiveWriter {
 public:
  static constexpr size_t kShortCopy = 128;
  // Creates the file (or empties an existing one) for writing, with the given mode
  // for a new file. Raises IoError when it cannot be created.
  static ArchiveWriter CreateFile(const std::string& path, unsigned mode = 0666);
  // Appends to a vector (tests and measurements).
  static ArchiveWriter ToMemory(std::vector<uint8_t>& sink);
  // Takes over a descriptor already open for writing, for callers that create the
  // file themselves (exclusively, with chosen permissions); the writer closes it.
  static ArchiveWriter AdoptDescriptor(int fd);

  ArchiveWriter(ArchiveWriter&&) noexcept;
  ArchiveWriter& operator=(ArchiveWriter&&) noexcept;
  ~ArchiveWriter();

  void Write(const void* src, size_t n, const What& what) {
    if (n <= static_cast<size_t>(limit_ - cur_) && !fail_after_set_) {
      if (n) std::memcpy(cur_, src, n);
      cur_ += n;
      return;
    }
    WriteSlow(src, n, what);
  }
  // The same for n bytes of which `readable` (at least n) may be read from `src`: a
  // short run goes as one copy of a constant size (the bytes copied past n are written
  // over by what follows), where a copy of a varying size costs a call.
  void WriteFrom(const void* src, size_t n, size_t readable, const What& what) {
    if (n <= kShortCopy && readable >= kShortCopy &&
        static_cast<size_t>(limit_ - cur_) >= kShortCopy && !fail_after_set_) {
      std::memcpy(cur_, src, kShortCopy);
      cur_ += n;
      return;
    }
    Write(src, n, what);
  }
  // The same for bytes that stay as they are until the writer is flushed or closed
  // (a file kept in memory): a long run goes to the file from where it lies, on the
  // writer's own thread, while the caller goes on.
  void WriteLasting(const void* src, size_t n, const What& what);
  void U8(uint8_t v, const What& what) { Write(&v, 1, what); }
  void U16(uint16_t v, const What& what) { Write(&v, 2, what); }
  void U32(uint32_t v, const What& what) { Write(&v, 4, what); }
  void I32(int32_t v, const What& what) { Write(&v, 4, what); }
  void F64(double v, const What& what) { Write(&v, 8, what); }

  uint64_t Offset() const;
  // Pushes the buffer to the file; Sync also asks the system to put it on disk.
  void Flush();
  void Sync();
  // Flushes and closes; raises IoError when the last bytes cannot be written.
  void Close();

  // Test hook: every write that would take the file beyond `bytes` raises an
  // IoError (ENOSPC), as a full disk does.
  void FailAfter(uint64_t bytes);

 private:
  // A file's bytes go out through this many buffers: while the drain writes one, the
  // next ones fill.
  static constexpr size_t kBuffers = 4;

  ArchiveWriter() = default;
  void WriteSlow(const void* src, size_t n, const What& what);
  // Hands the buffered bytes on (to the drain, or to the vector) and moves to a free
  // buffer.
  void Drain();
  // Hands n bytes to the file (or the vector) as they are, in this thread.
  void PutOut(const uint8_t* p, size_t n);
  // Makes the buffer after the current one the one that fills, once the drain no
  // longer needs its bytes.
  void TakeNextBuffer();

  int fd_ = -1;
  std::vector<uint8_t>* memory_ = nullptr;
  uint64_t flushed_ = 0;  // bytes already handed on (the file may not hold them yet)
  bool fail_after_set_ = false;
  uint64_t fail_after_ = 0;
  std::array<std::unique_ptr<uint8_t[]>, kBuffers> buffers_;
  // The offset at which the bytes last handed on from each buffer end: the buffer is
  // free once the file holds them.
  std::array<uint64_t, kBuffers> handed_until_{};
  size_t current_ = 0;
  uint8_t* base_ = nullptr;  // the buffer that fills; null once closed
  uint8_t* cur_ = nullptr;
  uint8_t* limit_ = nullptr;
  // Started by the first full buffer of a file: a small file is written in this thread.
  std::unique_ptr<BackgroundDrain> drain_;
};

}  // namespace tessaly
