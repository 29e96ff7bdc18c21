// The part of the platform layer that is the same on every system: it calls only the
// functions of platform.h and platform_common.h, never the system itself.
#include "text/platform_common.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "text/pathtext.h"
#include "text/platform.h"

namespace tessaly {

// ---- descriptors ----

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

long ReadFull(int fd, void* buffer, size_t size) {
  char* p = static_cast<char*>(buffer);
  size_t got = 0;
  while (got < size) {
    const long n = ReadRetrying(fd, p + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<long>(got);
}

std::string OpenFailureText(int err) {
  return err == EINVAL ? "not a regular file" : std::strerror(err);
}

// ---- identities ----

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileStamp> sa = StampOfPath(a);
  const std::optional<FileStamp> sb = StampOfPath(b);
  if (sa && sb) return sa->SameFileAs(*sb);
  if (sa || sb) return false;
  // Neither exists yet: the same name in the same folder. The folders are compared
  // the same way, so that a link to a folder or a second spelling of it counts.
  std::error_code ec;
  const std::filesystem::path pa = std::filesystem::absolute(PathOfUtf8(a), ec).lexically_normal();
  const std::filesystem::path pb = std::filesystem::absolute(PathOfUtf8(b), ec).lexically_normal();
  if (!pa.has_filename() || !pb.has_filename() || pa.parent_path() == pa ||
      pb.parent_path() == pb) {
    return platform::SameFileName(Utf8OfPath(pa), Utf8OfPath(pb));
  }
  return platform::SameFileName(Utf8OfPath(pa.filename()), Utf8OfPath(pb.filename())) &&
         SameFile(Utf8OfPath(pa.parent_path()), Utf8OfPath(pb.parent_path()));
}

namespace {

using FolderKeys = std::unordered_map<std::string, std::string>;

// The key of a file that exists is its identity; a missing one is named by its folder's
// key (taken from `folders` when it is there, and noted there) and its name.
std::string IdentityKey(const std::string& path, FolderKeys& folders) {
  if (const std::optional<FileStamp> stamp = StampOfPath(path)) {
    return "file " + std::to_string(stamp->Device) + ":" + std::to_string(stamp->Inode);
  }
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(PathOfUtf8(path), ec).lexically_normal();
  if (!p.has_filename() || p.parent_path() == p) {
    return "name " + platform::FoldedFileName(Utf8OfPath(p));
  }
  const std::string folder = Utf8OfPath(p.parent_path());
  auto known = folders.find(folder);
  if (known == folders.end()) known = folders.emplace(folder, IdentityKey(folder, folders)).first;
  return known->second + "/" + platform::FoldedFileName(Utf8OfPath(p.filename()));
}

}  // namespace

std::string FileIdentityKey(const std::string& path) {
  FolderKeys folders;
  return IdentityKey(path, folders);
}

std::vector<std::string> FileIdentityKeys(const std::vector<std::string>& paths) {
  FolderKeys folders;
  std::vector<std::string> keys;
  keys.reserve(paths.size());
  for (const std::string& path : paths) keys.push_back(IdentityKey(path, folders));
  return keys;
}

// ---- locks ----

int FileLock::Acquire(const std::string& path, int wait_milliseconds) {
  Release();
  constexpr auto kPause = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_milliseconds);
  for (;;) {
    const int fd = platform::TryLockFile(path);
    if (fd >= 0) {
      fd_ = fd;
      return 0;
    }
    // The file was replaced while this waited: the new one is tried at once.
    if (fd == platform::kLockedFileReplaced) continue;
    const int err = errno;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return err;
    std::this_thread::sleep_for(kPause);
  }
}

void FileLock::YieldForReplace() { platform::YieldLockForReplace(fd_); }

void FileLock::Release() {
  if (fd_ >= 0) CloseDescriptor(fd_);
  fd_ = -1;
}

// ---- writing a file atomically ----

namespace {

BeforeCommitHook& CommitHook() {
  static BeforeCommitHook hook = nullptr;
  return hook;
}

}  // namespace

void SetBeforeCommitHook(BeforeCommitHook hook) { CommitHook() = hook; }

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) CloseDescriptor(fd_);
  if (check_fd_ >= 0) CloseDescriptor(check_fd_);
  if (!path_.empty()) {
    RemoveFile(path_);
    UnregisterTemporaryFile(registry_entry_);
  }
}

void AtomicFile::Forget() {
  UnregisterTemporaryFile(registry_entry_);
  registry_entry_ = -1;
  path_.clear();
}

namespace {

// Calls make(candidate) with `prefix` and fresh random digits in `folder` until it
// returns anything but EEXIST (0 when it made its file), 100 times at most; the
// candidate it last tried is left in `path`.
template <typename Make>
int TryFreshNames(const std::string& folder, const std::string& prefix, std::string& path,
                  Make make) {
  // One generator per thread: saves on several threads draw their names apart.
  thread_local std::mt19937_64 random{std::random_device{}() ^ platform::ProcessNumber()};
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    char digits[20];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    path = platform::PathInFolder(folder, prefix + digits);
    err = make(path);
  }
  return err;
}

}  // namespace

int CreateFreshFile(const std::string& folder, const std::string& prefix, unsigned mode,
                    std::string* path) {
  int fd = -1;
  std::string candidate;
  const int err = TryFreshNames(folder, prefix, candidate, [&](const std::string& name) {
    fd = platform::CreateTemporaryFile(name, mode);
    return fd >= 0 ? 0 : errno;
  });
  if (err != 0) {
    errno = err;
    return -1;
  }
  *path = candidate;
  return fd;
}

int AddNameDurably(const std::string& existing, const std::string& target,
                   Durability durability) {
  const std::string folder = FolderOf(target);
  // A free target takes the name at once (a new name never replaces anything); one
  // that is taken is replaced by renaming a fresh name over it, so that it is never
  // missing meanwhile.
  std::string fresh;
  int err = platform::AddName(existing, target);
  if (err == EEXIST) {
    err = TryFreshNames(folder, ".tessaly-save-", fresh, [&](const std::string& candidate) {
      return platform::AddName(existing, candidate);
    });
  }
  if (err != 0) return err;
  const int registered = fresh.empty() ? -1 : RegisterTemporaryFile(fresh);
  if (durability == Durability::Now) {
    // The file becomes the only copy of what it holds once the other name is given
    // to a new file: its bytes go to disk before the new name is made to last.
    OwnedDescriptor file(OpenRegularForReading(existing));
    err = file.IsOpen() ? SyncDescriptor(file.Get()) : errno;
  }
  if (fresh.empty()) {
    if (err != 0) {
      RemoveFile(target);
    } else if (durability == Durability::Now) {
      (void)SyncFolderEntries(folder);
    }
    return err;
  }
  if (err == 0) err = platform::ReplaceByTemporary(fresh, target, folder, durability);
  if (err != 0) RemoveFile(fresh);
  UnregisterTemporaryFile(registered);
  return err;
}

int AtomicFile::Create(const std::string& folder, unsigned mode) {
  std::string candidate;
  const int fd = CreateFreshFile(folder, ".tessaly-save-", mode, &candidate);
  if (fd < 0) return errno;
  registry_entry_ = RegisterTemporaryFile(candidate);
  fd_ = fd;
  path_ = candidate;
  folder_ = folder;
  return 0;
}

int AtomicFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int AtomicFile::KeepForWriteBackCheck() {
  if (check_fd_ >= 0 || fd_ < 0) return 0;
  check_fd_ = DuplicateDescriptor(fd_);
  return check_fd_ >= 0 ? 0 : errno;
}

int AtomicFile::WriteBackError() const {
  if (simulated_write_back_error_ != 0) return simulated_write_back_error_;
  return check_fd_ >= 0 ? tessaly::WriteBackError(check_fd_) : 0;
}

int AtomicFile::Commit(const std::string& target, const char** step, Durability durability) {
  const char* ignored = nullptr;
  if (!step) step = &ignored;
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (int err = SyncDescriptor(fd)) {
      CloseDescriptor(fd);
      *step = "saving to disk";
      return err;
    }
    if (int err = CloseDescriptor(fd)) {
      *step = "closing";
      return err;
    }
  }
  if (check_fd_ >= 0) {
    CloseDescriptor(check_fd_);
    check_fd_ = -1;
  }
  if (CommitHook()) CommitHook()(path_.c_str());
  if (int err = platform::ReplaceByTemporary(path_, target, folder_, durability)) {
    *step = "replacing the file";
    return err;
  }
  Forget();
  return 0;
}

// ---- temporary files and scratch folders ----

namespace {

// Fixed storage, so that a signal handler (or the console handler on Windows, on a
// thread of its own) touches no heap. A slot is Free, being Filled by Register, or
// Live; only Live slots are handed to the handler.
constexpr size_t kPathCapacity = 4096;
enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

template <int Slots>
class PathRegistry {
 public:
  // The entry that Unregister takes back, -1 when the registry is full. An entry is
  // only ever changed by the thread that holds it.
  int Register(const std::string& path) {
    if (path.size() >= kPathCapacity) return -1;
    for (int i = 0; i < Slots; ++i) {
      int expected = kFree;
      if (!state_[i].compare_exchange_strong(expected, kFilling)) continue;
      std::memcpy(path_[i], path.c_str(), path.size() + 1);
      state_[i].store(kLive);
      return i;
    }
    return -1;
  }
  void Unregister(int entry) {
    if (entry >= 0 && entry < Slots) state_[entry].store(kFree);
  }
  // By name, for registrations that one thread makes and ends (scratch folders).
  void Unregister(const std::string& path) {
    for (int i = 0; i < Slots; ++i) {
      if (state_[i].load() == kLive && path == path_[i]) {
        state_[i].store(kFree);
        return;
      }
    }
  }
  void ForEach(void (*act)(const char* path)) {
    for (int i = 0; i < Slots; ++i) {
      if (state_[i].load() == kLive) act(path_[i]);
    }
  }

 private:
  std::atomic<int> state_[Slots] = {};
  char path_[Slots][kPathCapacity];
};

// One or two a thread (a save and a backup or restore copy), and the new files of
// a batch of saves that wait for the batch's sync.
PathRegistry<512> temporary_files;
// A process makes one or two (the window's, or the command line's session).
PathRegistry<4> scratch_folders;

}  // namespace

int RegisterTemporaryFile(const std::string& path) { return temporary_files.Register(path); }
void UnregisterTemporaryFile(int entry) { temporary_files.Unregister(entry); }
void platform::ForEachTemporaryFile(void (*remove)(const char* path)) {
  temporary_files.ForEach(remove);
}

void RegisterScratchFolder(const std::string& path) { (void)scratch_folders.Register(path); }
void UnregisterScratchFolder(const std::string& path) { scratch_folders.Unregister(path); }
void platform::ForEachScratchFolder(void (*remove)(const char* path)) {
  scratch_folders.ForEach(remove);
}

}  // namespace tessaly
