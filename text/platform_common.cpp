// The part of the platform layer that is the same on every system: it calls only the
// functions of platform.h and platform_common.h, never the system itself.
#include "text/platform_common.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

int AtomicFile::Create(const std::string& folder, unsigned mode) {
  // One generator per thread: saves on several threads draw their names apart.
  thread_local std::mt19937_64 random{std::random_device{}() ^ platform::ProcessNumber()};
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "/.tessaly-save-%016llx",
                  static_cast<unsigned long long>(random()));
    const std::string candidate = folder + name;
    const int fd = platform::CreateTemporaryFile(candidate, mode);
    if (fd >= 0) {
      registry_entry_ = RegisterTemporaryFile(candidate);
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
  if (CommitHook()) CommitHook()(path_.c_str());
  if (int err = platform::ReplaceByTemporary(path_, target, folder_)) {
    *step = "replacing the file";
    return err;
  }
  Forget();
  return 0;
}

// ---- temporary files ----

namespace {

// Fixed storage, so that a signal handler (or the console handler on Windows, on a
// thread of its own) touches no heap. A slot is Free, being Filled by Register, or
// Live; only Live slots are handed to the handler.
constexpr int kRegistrySlots = 8;
constexpr size_t kPathCapacity = 4096;
enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };
std::atomic<int> slot_state[kRegistrySlots];
char slot_path[kRegistrySlots][kPathCapacity];
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

}  // namespace

int RegisterTemporaryFile(const std::string& path) {
  if (path.size() >= kPathCapacity) return -1;
  for (int i = 0; i < kRegistrySlots; ++i) {
    int expected = kFree;
    if (!slot_state[i].compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot_path[i], path.c_str(), path.size() + 1);
    slot_state[i].store(kLive);
    return i;
  }
  return -1;
}

void UnregisterTemporaryFile(int entry) {
  if (entry >= 0 && entry < kRegistrySlots) slot_state[entry].store(kFree);
}

void platform::ForEachTemporaryFile(void (*remove)(const char* path)) {
  for (int i = 0; i < kRegistrySlots; ++i) {
    if (slot_state[i].load() == kLive) remove(slot_path[i]);
  }
}

}  // namespace tessaly
