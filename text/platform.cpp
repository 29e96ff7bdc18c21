// The POSIX side of the platform layer.
#include "text/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

namespace tessaly {

// ---- descriptors ----

long ReadRetrying(int fd, void* buffer, size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

long WriteRetrying(int fd, const void* buffer, size_t size) {
  ssize_t n;
  do {
    n = ::write(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

int WriteAll(int fd, const void* buffer, size_t size) {
  const char* p = static_cast<const char*>(buffer);
  while (size > 0) {
    const long put = WriteRetrying(fd, p, size);
    if (put < 0) return errno;
    if (put == 0) return EIO;
    p += put;
    size -= static_cast<size_t>(put);
  }
  return 0;
}

int OpenRegularForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

std::string OpenFailureText(int err) {
  return err == EINVAL ? "not a regular file" : std::strerror(err);
}

int CreateForWriting(const std::string& path, unsigned mode) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
}

int CreateExclusive(const std::string& path, unsigned mode) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                static_cast<mode_t>(mode));
}

int OpenForReadingNoFollow(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

int CloseDescriptor(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int SyncDescriptor(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int64_t SeekDescriptor(int fd, int64_t offset, bool to_end) {
  return static_cast<int64_t>(::lseek(fd, static_cast<off_t>(offset), to_end ? SEEK_END : SEEK_SET));
}

long CopyWithinSystem(int in, int out, size_t size) {
  ssize_t n;
  do {
    n = ::copy_file_range(in, nullptr, out, nullptr, size, 0);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

// ---- names ----

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

std::string ResolvedPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

int WriteAccessError(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

// ---- identities ----

namespace {

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.Device = static_cast<uint64_t>(st.st_dev);
  stamp.Inode = static_cast<uint64_t>(st.st_ino);
  stamp.Size = static_cast<int64_t>(st.st_size);
  stamp.ModifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.ModifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace

std::optional<FileStamp> StampOfPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOf(st);
}

std::optional<FileStamp> StampOfDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return StampOf(st);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::error_code ec;
  auto normal = [&](const std::string& p) {
    return std::filesystem::absolute(p, ec).lexically_normal();
  };
  return normal(a) == normal(b);
}

EntryKind EntryKindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return EntryKind::Missing;
  if (S_ISREG(st.st_mode)) return EntryKind::RegularFile;
  if (S_ISLNK(st.st_mode)) return EntryKind::SymbolicLink;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

namespace {

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::RegularFile;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

}  // namespace

EntryKind EntryKindFollowing(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return EntryKind::Missing;
  return KindOfMode(st.st_mode);
}

EntryKind EntryKindOfDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return EntryKind::Missing;
  return KindOfMode(st.st_mode);
}

// ---- owners and permissions ----

int TakeOverOwnerAndMode(int fd, const std::string& model) {
  struct stat old {};
  if (::stat(model.c_str(), &old) != 0) return errno;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

int MakeWritableByOwner(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  return ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
}

// ---- writing a file atomically ----

namespace {

BeforeCommitHook& CommitHook() {
  static BeforeCommitHook hook = nullptr;
  return hook;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

size_t FileNameStart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  if (start == 0) return ".";
  if (start == 1) return "/";
  return path.substr(0, start - 1);
}

std::string FileNameOfShiftJis(const std::string& sjis) { return sjis; }

void SetBeforeCommitHook(BeforeCommitHook hook) { CommitHook() = hook; }

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    UnregisterTemporaryFile(path_);
  }
}

void AtomicFile::Forget() {
  UnregisterTemporaryFile(path_);
  path_.clear();
}

int AtomicFile::Create(const std::string& folder, unsigned mode) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "/.tessaly-save-%016llx",
                  static_cast<unsigned long long>(random()));
    const std::string candidate = folder + name;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd >= 0) {
      RegisterTemporaryFile(candidate);
      fd_ = fd;
      path_ = candidate;
      folder_ = folder;
      return 0;
    }
    err = errno;
  }
  return err;
}

int AtomicFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int AtomicFile::Commit(const std::string& target, const char** step) {
  const char* ignored = nullptr;
  if (!step) step = &ignored;
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0) {
      const int err = errno;
      ::close(fd);
      *step = "saving to disk";
      return err;
    }
    if (::close(fd) != 0) {
      *step = "closing";
      return errno;
    }
  }
  if (CommitHook()) CommitHook()(path_.c_str());
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    *step = "replacing the file";
    return errno;
  }
  Forget();
  SyncFolder(folder_);
  return 0;
}

// ---- temporary files and signals ----

namespace {

// Fixed storage, so that the signal handler touches no heap. A slot is Free, being
// Filled by Register, or Live; only Live slots are removed by the handler.
constexpr int kRegistrySlots = 8;
constexpr size_t kPathCapacity = 4096;
enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };
std::atomic<int> slot_state[kRegistrySlots];
char slot_path[kRegistrySlots][kPathCapacity];
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryFilesAndDie(int signal_number) {
  for (int i = 0; i < kRegistrySlots; ++i) {
    if (slot_state[i].load() == kLive) ::unlink(slot_path[i]);
  }
  // The default action ends the process once the handler returns and the signal is
  // unblocked, so that the parent sees the signal as the cause.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void RegisterTemporaryFile(const std::string& path) {
  if (path.size() >= kPathCapacity) return;
  for (int i = 0; i < kRegistrySlots; ++i) {
    int expected = kFree;
    if (!slot_state[i].compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot_path[i], path.c_str(), path.size() + 1);
    slot_state[i].store(kLive);
    return;
  }
}

void UnregisterTemporaryFile(const std::string& path) {
  for (int i = 0; i < kRegistrySlots; ++i) {
    if (slot_state[i].load() == kLive && path == slot_path[i]) {
      slot_state[i].store(kFree);
      return;
    }
  }
}

void InstallTemporaryFileCleanup() {
  for (int signal_number : kCleanedSignals) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) != 0) continue;
    if (old.sa_handler == SIG_IGN) continue;  // e.g. hang-up under nohup
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndDie;
    sigemptyset(&action.sa_mask);
    for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal_number, &action, nullptr);
  }
}

// ---- times ----

int SetModifiedTime(int fd, int64_t seconds) {
  // Access time left alone; only the modification time is given.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  return ::futimens(fd, times) == 0 ? 0 : errno;
}

int64_t DosRoundedTime(int64_t seconds) {
  std::tm local {};
  const time_t t = static_cast<time_t>(seconds);
  if (!::localtime_r(&t, &local)) return seconds - (seconds % 2 != 0 ? 1 : 0);
  return seconds - (local.tm_sec % 2);
}

}  // namespace tessaly
