// The POSIX side of the platform layer: the system calls; what is the same on every
// system is in platform_common.cpp.
#include "text/platform.h"

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "text/platform_common.h"

namespace tessaly {

// ---- descriptors ----

namespace {

// A system call repeated for as long as a signal interrupts it.
template <typename Call>
long Retried(Call call) {
  ssize_t n;
  do {
    n = call();
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

}  // namespace

long ReadRetrying(int fd, void* buffer, size_t size) {
  return Retried([&] { return ::read(fd, buffer, size); });
}

long WriteRetrying(int fd, const void* buffer, size_t size) {
  return Retried([&] { return ::write(fd, buffer, size); });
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

int DuplicateDescriptor(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

size_t OpenDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
  return static_cast<size_t>(limit.rlim_cur);
}

int WriteBackError(int fd) {
#ifdef __linux__
  // Waits for what is under way (nothing, after the sync) and reports a failure of
  // this open file's write-back that nothing has reported through it yet.
  constexpr unsigned kWaitWriteWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  return ::sync_file_range(fd, 0, 0, kWaitWriteWait) == 0 ? 0 : errno;
#else
  (void)fd;  // no file system sync here: each file was synced itself
  return 0;
#endif
}

void StartWriteback(int fd, uint64_t from, uint64_t to) {
#ifdef __linux__
  (void)::sync_file_range(fd, static_cast<off64_t>(from), static_cast<off64_t>(to - from),
                          SYNC_FILE_RANGE_WRITE);
#else
  (void)fd, (void)from, (void)to;  // no such hint: the fsync writes it all
#endif
}

int64_t SeekDescriptor(int fd, int64_t offset, bool to_end) {
  return static_cast<int64_t>(::lseek(fd, static_cast<off_t>(offset), to_end ? SEEK_END : SEEK_SET));
}

long CopyWithinSystem(int in, int out, size_t size) {
  return Retried([&] { return ::copy_file_range(in, nullptr, out, nullptr, size, 0); });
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

int FolderWriteAccessError(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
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

int OpenRegularForReading(const std::string& path, FileStamp& stamp) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come. The
  // flag stays: reads of a regular file do not heed it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  stamp = StampOf(st);
  return fd;
}

int OpenRegularForReading(const std::string& path) {
  FileStamp unused;
  return OpenRegularForReading(path, unused);
}

bool platform::SameFileName(const std::string& a, const std::string& b) { return a == b; }
std::string platform::FoldedFileName(const std::string& name) { return name; }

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

EntryKind EntryKindFollowing(const std::string& path, FileStamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return EntryKind::Missing;
  stamp = StampOf(st);
  return KindOfMode(st.st_mode);
}

EntryKind EntryKindOfDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return EntryKind::Missing;
  return KindOfMode(st.st_mode);
}

// ---- locks ----

int platform::TryLockFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  // Whoever held the lock may have renamed a new file over the path meanwhile: the
  // lock is worth something only on the file that the path leads to now.
  struct stat held {}, at_path {};
  if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &at_path) != 0 ||
      held.st_dev != at_path.st_dev || held.st_ino != at_path.st_ino) {
    ::close(fd);
    return kLockedFileReplaced;
  }
  return fd;
}

// A rename over a locked file is allowed on POSIX; the lock ends with Release, after it.
void platform::YieldLockForReplace(int&) {}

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

int OpenFolder(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

int SyncFolderEntries(const std::string& folder) {
  const int fd = OpenFolder(folder);
  if (fd < 0) return errno;
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

#ifdef __linux__
bool FileSystemSync::Available() { return true; }
#else
bool FileSystemSync::Available() { return false; }
#endif

FileSystemSync::~FileSystemSync() {
  for (const auto& [device, fd] : watched_) ::close(fd);
}

int FileSystemSync::Watch(const std::string& folder) {
  {
    std::lock_guard lock(mutex_);
    if (folders_.count(folder) != 0) return 0;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return errno;
  std::lock_guard lock(mutex_);
  const bool device_watched =
      std::any_of(watched_.begin(), watched_.end(),
                  [&](const auto& watched) { return watched.first == static_cast<uint64_t>(st.st_dev); });
  if (!device_watched) {
    // Kept open: syncfs reports the write-back failures of its file system since the
    // descriptor was opened, so it is opened before the batch writes anything there.
    const int fd = OpenFolder(folder);
    if (fd < 0) return errno;
    watched_.emplace_back(static_cast<uint64_t>(st.st_dev), fd);
  }
  folders_.insert(folder);
  return 0;
}

int FileSystemSync::Sync() {
#ifdef __linux__
  std::vector<int> folders;
  {
    // Not held while the system syncs: a save being prepared meanwhile may watch.
    std::lock_guard lock(mutex_);
    for (const auto& watched : watched_) folders.push_back(watched.second);
  }
  for (int fd : folders) {
    if (::syncfs(fd) != 0) return errno;
  }
  return 0;
#else
  return ENOSYS;
#endif
}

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

std::string platform::PathInFolder(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

int platform::AddName(const std::string& existing, const std::string& name) {
  struct stat st {};
  if (::lstat(existing.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return EMLINK;
  // linkat without AT_SYMLINK_FOLLOW never follows a link at `existing`.
  return ::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, name.c_str(), 0) == 0 ? 0 : errno;
}

int platform::CreateTemporaryFile(const std::string& path, unsigned mode) {
  return CreateExclusive(path, mode);
}

int platform::ReplaceByTemporary(const std::string& temporary, const std::string& target,
                                 const std::string& folder, Durability durability) {
  if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
  // The rename has happened: a folder that cannot be synced does not undo it.
  if (durability == Durability::Now) (void)SyncFolderEntries(folder);
  return 0;
}

uint64_t platform::ProcessNumber() { return static_cast<uint64_t>(::getpid()); }

// ---- threads ----

void KeepOffThisProcessor(std::thread& thread) {
#ifdef __linux__
  cpu_set_t allowed;
  if (pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0) return;
  const int here = sched_getcpu();
  if (here < 0 || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2) return;
  CPU_CLR(here, &allowed);
  (void)pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#else
  (void)thread;
#endif
}

// ---- temporary files and signals ----

namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Removes a scratch folder with the files directly inside it (the images of a drawing;
// the program makes no deeper folders there), using only calls that a signal handler
// may make: getdents64 instead of readdir, which allocates.
void RemoveFolderAndFiles(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  alignas(struct dirent64) char listing[4096];
  // Removing entries while listing may make the listing skip some: list again until
  // nothing is left, a few times at most.
  for (int pass = 0; pass < 8; ++pass) {
    bool removed_any = false;
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
      const ssize_t n = ::getdents64(fd, listing, sizeof listing);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(listing + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        removed_any = ::unlinkat(fd, name, 0) == 0 || removed_any;
      }
    }
    if (!removed_any) break;
  }
  ::close(fd);
  ::rmdir(path);
}

extern "C" void RemoveTemporaryFilesAndDie(int signal_number) {
  const int saved_errno = errno;
  platform::ForEachTemporaryFile([](const char* path) { ::unlink(path); });
  platform::ForEachScratchFolder(RemoveFolderAndFiles);
  errno = saved_errno;
  // The default action ends the process once the handler returns and the signal is
  // unblocked, so that the parent sees the signal as the cause.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

volatile std::sig_atomic_t interrupt_requested = 0;

extern "C" void RequestStopOrDie(int signal_number) {
  if (interrupt_requested) RemoveTemporaryFilesAndDie(signal_number);
  interrupt_requested = 1;
}

}  // namespace

void InstallInterruptRequest() {
  struct sigaction old {};
  if (::sigaction(SIGINT, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = RequestStopOrDie;
  sigemptyset(&action.sa_mask);
  for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
  ::sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested() { return interrupt_requested != 0; }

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

// ---- cached file contents ----

void ForgetCachedContents(int fd) { (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); }

}  // namespace tessaly
