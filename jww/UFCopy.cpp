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
    if (int err = WriteAll(out, buffer.get(), static_cast<size_t>(got))) {
      Fail("cannot write", err, FileAccess::Writing, target);
    }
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
  // Renaming would replace a file that its owner has made read-only.
  if (kind == EntryKind::RegularFile) {
    if (int err = WriteAccessError(target)) {
      throw Refusal(KindOfSystemError(err), err, target, target + ": " + std::strerror(err));
    }
  }
}

// The copy takes the owner, group and permissions of `model` (the owner may fail to
// change: only the superuser gives files away), and its owner may read and write it.
void TakePermissions(int fd, const std::string& model, const std::string& target) {
  if (int err = TakeOverOwnerAndMode(fd, model)) {
    Fail("cannot set the permissions", err, FileAccess::Writing, target);
  }
  if (int err = MakeWritableByOwner(fd)) {
    Fail("cannot set the permissions", err, FileAccess::Writing, target);
  }
}

void KeepDate(int in, int out, const std::string& source, const std::string& target) {
  const std::optional<FileStamp> stamp = StampOfDescriptor(in);
  if (!stamp) Fail("cannot read the date of " + source, errno, FileAccess::Reading, source);
  if (int err = SetModifiedTime(out, DosRoundedTime(stamp->ModifiedSeconds))) {
    Fail("cannot set the date", err, FileAccess::Writing, target);
  }
}

void Copy(const std::string& source, const std::string& target, bool keep_date,
          CopyPermissions permissions) {
  const OwnedDescriptor in = OpenSource(source);
  RefuseUnfitTarget(source, target);
  const bool of_target =
      permissions == CopyPermissions::OfTarget && EntryKindOf(target) == EntryKind::RegularFile;
  AtomicFile out;
  // Private until it takes its permissions: no one else may open it meanwhile.
  if (int err = out.Create(FolderOf(target), 0600)) {
    Fail("cannot create a file beside " + target, err, FileAccess::Writing, target);
  }
  TakePermissions(out.Descriptor(), of_target ? target : source, target);
  CopyContent(in.Get(), out.Descriptor(), source, target);
  if (keep_date) KeepDate(in.Get(), out.Descriptor(), source, target);
  const char* step = nullptr;
  if (int err = out.Commit(target, &step)) {
    Fail(std::string("error while ") + step, err, FileAccess::Writing, target);
  }
}

// The new file is known to the signal cleanup while it is incomplete, and removed
// when the copy fails.
std::string CopyToFreshFile(const std::string& source, const std::string& folder,
                            const std::string& prefix) {
  const OwnedDescriptor in = OpenSource(source);
  std::string path;
  OwnedDescriptor out(CreateFreshFile(folder, prefix, 0600, &path));
  if (!out.IsOpen()) Fail("cannot create a file in " + folder, errno, FileAccess::Writing, folder);
  const int registered = RegisterTemporaryFile(path);
  try {
    TakePermissions(out.Get(), source, path);
    CopyContent(in.Get(), out.Get(), source, path);
    KeepDate(in.Get(), out.Get(), source, path);
    if (int err = SyncDescriptor(out.Get())) {
      Fail("error while saving to disk", err, FileAccess::Writing, path);
    }
    if (int err = out.Close()) Fail("error while closing", err, FileAccess::Writing, path);
  } catch (...) {
    out.Close();
    RemoveFile(path);
    UnregisterTemporaryFile(registered);
    throw;
  }
  UnregisterTemporaryFile(registered);
  return path;
}

template <typename Action>
bool Reporting(const std::string& source, const std::string& target, std::string* error,
               Failure* failure, Action action) {
  try {
    action();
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
              Failure* failure, CopyPermissions permissions) {
  return Reporting(source, target, error, failure,
                   [&] { Copy(source, target, false, permissions); });
}

bool FileCopyKeepDate(const std::string& source, const std::string& target, std::string* error,
                      Failure* failure, CopyPermissions permissions) {
  return Reporting(source, target, error, failure,
                   [&] { Copy(source, target, true, permissions); });
}

BackupMade FileBackUp(const std::string& source, const std::string& target, std::string* error,
                      Failure* failure, Durability durability) {
  const bool fit =
      Reporting(source, target, error, failure, [&] { RefuseUnfitTarget(source, target); });
  if (!fit) return BackupMade::No;
  // Any failure of a second name (a file system without them, a full folder ...)
  // leaves nothing behind; the copy then makes the backup or reports why it cannot.
  if (AddNameDurably(source, target, durability) == 0) return BackupMade::SecondName;
  return FileCopyKeepDate(source, target, error, failure) ? BackupMade::Copied : BackupMade::No;
}

void FinishBackup(BackupMade made, const std::string& source, const std::string& target,
                  bool source_replaced, int held) {
  if (made != BackupMade::SecondName) return;
  if (!source_replaced) {
    // Best effort: the drawing is as it was, and only its backup is at stake.
    RemoveFile(target);
    FileCopyKeepDate(source, target);
    return;
  }
  // The backup has its bytes on disk already; its permissions and date are what a
  // copy would have had, set where this user may.
  const OwnedDescriptor opened(held >= 0 ? -1 : OpenForReadingNoFollow(target));
  const int backup = held >= 0 ? held : opened.Get();
  if (backup < 0) return;
  (void)MakeWritableByOwner(backup);
  if (const std::optional<FileStamp> stamp = StampOfDescriptor(backup)) {
    (void)SetModifiedTime(backup, DosRoundedTime(stamp->ModifiedSeconds));
  }
}

std::optional<std::string> FileCopyToFreshFile(const std::string& source, const std::string& folder,
                                               const std::string& prefix, std::string* error,
                                               Failure* failure) {
  std::string path;
  if (!Reporting(source, folder, error, failure,
                 [&] { path = CopyToFreshFile(source, folder, prefix); })) {
    return std::nullopt;
  }
  return path;
}

}  // namespace tessaly
