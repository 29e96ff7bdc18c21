#include "jww/UFCopy.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "text/platform.h"

namespace tessaly {
namespace {

constexpr size_t kCopyBufferSize = 1 << 20;

// Thrown inside this file only: the reason a copy failed.
struct CopyFailure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& what, int err) {
  throw CopyFailure{what + ": " + std::strerror(err)};
}

OwnedDescriptor OpenSource(const std::string& path) {
  OwnedDescriptor in(OpenRegularForReading(path));
  if (!in.IsOpen()) throw CopyFailure{"cannot open " + path + ": " + OpenFailureText(errno)};
  return in;
}

// Every byte of `in` to `out`: inside the system where it offers that,
// through a buffer otherwise. A write that takes fewer bytes than were read goes on
// with the rest; one that takes none is a failure.
void CopyContent(int in, int out) {
  for (;;) {
    const long n = CopyWithinSystem(in, out, kCopyBufferSize);
    if (n == 0) return;
    if (n > 0) continue;
    // Not offered between these files: copy through the buffer from where it stopped.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) break;
    Fail("cannot copy", errno);
  }
  std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
  for (;;) {
    const long got = ReadRetrying(in, buffer.get(), kCopyBufferSize);
    if (got < 0) Fail("cannot read", errno);
    if (got == 0) return;
    if (int err = WriteAll(out, buffer.get(), static_cast<size_t>(got))) Fail("cannot write", err);
  }
}

void RefuseUnfitTarget(const std::string& source, const std::string& target) {
  const EntryKind kind = EntryKindOf(target);
  if (kind == EntryKind::Folder) throw CopyFailure{target + ": " + std::strerror(EISDIR)};
  if (kind == EntryKind::Other) throw CopyFailure{target + ": not a regular file"};
  // Copying a file onto itself would replace it while it is the only copy there is.
  if (kind != EntryKind::Missing && SameFile(source, target)) {
    throw CopyFailure{target + " is the same file as " + source};
  }
}

// The owner may read and write the copy whatever the source's permissions.
void LeaveWritableByOwner(int fd) {
  if (int err = MakeWritableByOwner(fd)) Fail("cannot set the permissions", err);
}

void Copy(const std::string& source, const std::string& target, bool keep_date) {
  const OwnedDescriptor in = OpenSource(source);
  RefuseUnfitTarget(source, target);
  AtomicFile out;
  if (int err = out.Create(FolderOf(target), 0666)) Fail("cannot create a file beside " + target, err);
  CopyContent(in.Get(), out.Descriptor());
  LeaveWritableByOwner(out.Descriptor());
  if (keep_date) {
    const std::optional<FileStamp> stamp = StampOfDescriptor(in.Get());
    if (!stamp) Fail("cannot read the date of " + source, errno);
    if (int err = SetModifiedTime(out.Descriptor(), DosRoundedTime(stamp->ModifiedSeconds))) {
      Fail("cannot set the date", err);
    }
  }
  const char* step = nullptr;
  if (int err = out.Commit(target, &step)) Fail(std::string("error while ") + step, err);
}

bool RunCopy(const std::string& source, const std::string& target, bool keep_date,
             std::string* error) {
  try {
    Copy(source, target, keep_date);
    return true;
  } catch (const CopyFailure& failure) {
    if (error) *error = failure.message;
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory while copying " + source;
  }
  return false;
}

}  // namespace

bool FileCopy(const std::string& source, const std::string& target, std::string* error) {
  return RunCopy(source, target, false, error);
}

bool FileCopyKeepDate(const std::string& source, const std::string& target, std::string* error) {
  return RunCopy(source, target, true, error);
}

}  // namespace tessaly
