#include "jww/UFCopy.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "text/platform.h"

namespace tessaly {
namespace {

constexpr size_t kCopyBufferSize = 1 << 20;

// Thrown inside this file only: the reason a copy failed, worded and as a kind.
struct CopyFailure {
  std::string message;
  Failure failure;
};

CopyFailure Refusal(FailureKind kind, int err, const std::string& path, std::string message) {
  Failure f = SystemFailure(err, FileAccess::Writing, path);
  f.Kind = kind;
  f.Detail = message;
  return CopyFailure{std::move(message), std::move(f)};
}

// A system error on the file at `path`, read from or written to.
[[noreturn]] void Fail(const std::string& what, int err, FileAccess access,
                       const std::string& path) {
  std::string message = what + ": " + std::strerror(err);
  throw CopyFailure{message, SystemFailure(err, access, path, message)};
}

OwnedDescriptor OpenSource(const std::string& path) {
  OwnedDescriptor in(OpenRegularForReading(path));
  if (!in.IsOpen()) {
    const int err = errno;
    std::string message = "cannot open " + path + ": " + OpenFailureText(err);
    Failure f = SystemFailure(err, FileAccess::Reading, path, message);
    if (err == EINVAL) f.Kind = FailureKind::NotRegularFile;
    throw CopyFailure{std::move(message), std::move(f)};
  }
  return in;
}

// Every byte of `in` to `out`: inside the system where it offers that,
// through a buffer otherwise. A write that takes fewer bytes than were read goes on
// with the rest; one that takes none is a failure.
void CopyContent(int in, int out, const std::string& source, const std::string& target) {
  for (;;) {
    const long n = CopyWithinSystem(in, out, kCopyBufferSize);
    if (n == 0) return;
    if (n > 0) continue;
    // Not offered between these files: copy through the buffer from where it stopped.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) break;
    Fail("cannot copy", errno, FileAccess::Writing, target);
  }
  std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
  for (;;) {
    const long got = ReadRetrying(in, buffer.get(), kCopyBufferSize);
    if (got < 0) Fail("cannot read", errno, FileAccess::Reading, source);
    if (got == 0) return;
    if (int err = WriteAll(out, buffer.get(), static_cast<size_t>(got))) Fail("cannot write", err, FileAccess::Writing, target);
  }
}

void RefuseUnfitTarget(const std::string& source, const std::string& target) {
  const EntryKind kind = EntryKindOf(target);
  if (kind == EntryKind::Folder) {
    throw Refusal(FailureKind::IsFolder, EISDIR, target, target + ": " + std::strerror(EISDIR));
  }
  if (kind == EntryKind::Other) {
    throw Refusal(FailureKind::NotRegularFile, EINVAL, target, target + ": not a regular file");
  }
  // Copying a file onto itself would replace it while it is the only copy there is.
  if (kind != EntryKind::Missing && SameFile(source, target)) {
    throw Refusal(FailureKind::SameFile, 0, target, target + " is the same file as " + source);
  }
}

// The owner may read and write the copy whatever the source's permissions.
void LeaveWritableByOwner(int fd, const std::string& target) {
  if (int err = MakeWritableByOwner(fd)) {
    Fail("cannot set the permissions", err, FileAccess::Writing, target);
  }
}

void Copy(const std::string& source, const std::string& target, bool keep_date) {
  const OwnedDescriptor in = OpenSource(source);
  RefuseUnfitTarget(source, target);
  AtomicFile out;
  if (int err = out.Create(FolderOf(target), 0666)) {
    Fail("cannot create a file beside " + target, err, FileAccess::Writing, target);
  }
  CopyContent(in.Get(), out.Descriptor(), source, target);
  LeaveWritableByOwner(out.Descriptor(), target);
  if (keep_date) {
    const std::optional<FileStamp> stamp = StampOfDescriptor(in.Get());
    if (!stamp) Fail("cannot read the date of " + source, errno, FileAccess::Reading, source);
    if (int err = SetModifiedTime(out.Descriptor(), DosRoundedTime(stamp->ModifiedSeconds))) {
      Fail("cannot set the date", err, FileAccess::Writing, target);
    }
  }
  const char* step = nullptr;
  if (int err = out.Commit(target, &step)) {
    Fail(std::string("error while ") + step, err, FileAccess::Writing, target);
  }
}

bool RunCopy(const std::string& source, const std::string& target, bool keep_date,
             std::string* error, Failure* failure) {
  try {
    Copy(source, target, keep_date);
    return true;
  } catch (const CopyFailure& f) {
    if (error) *error = f.message;
    if (failure) *failure = f.failure;
  } catch (const std::bad_alloc&) {
    std::string message = "out of memory while copying " + source;
    if (failure) *failure = SystemFailure(ENOMEM, FileAccess::Writing, target, message);
    if (error) *error = std::move(message);
  }
  return false;
}

}  // namespace

bool FileCopy(const std::string& source, const std::string& target, std::string* error,
              Failure* failure) {
  return RunCopy(source, target, false, error, failure);
}

bool FileCopyKeepDate(const std::string& source, const std::string& target, std::string* error,
                      Failure* failure) {
  return RunCopy(source, target, true, error, failure);
}

}  // namespace tessaly
