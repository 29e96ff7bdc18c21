#include "text/scratchfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "text/platform.h"
#include "text/scratchnames.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Deeper folders inside a scratch folder are left in place rather than risking the
// stack; the program itself makes none.
constexpr int kMaxDepth = 64;

// O_NOFOLLOW refuses a link as the last component; O_DIRECTORY anything but a folder.
int OpenFolder(int at, const char* path) {
  return ::openat(at, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool NobodyElseWrites(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// Empty when `st` (of the folder opened as a parent) is fit to hold private folders.
std::string ParentProblem(const struct stat& st) {
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return "it belongs to another user";
  if (!NobodyElseWrites(st) && (st.st_mode & S_ISVTX) == 0) return "other users can write to it";
  return {};
}

[[noreturn]] void Fail(const fs::path& parent, const std::string& reason) {
  throw std::runtime_error("cannot create a scratch folder in " + parent.string() + ": " + reason);
}

// The folder `name` inside `parent_fd` is the one this process just made: a folder,
// not a link, owned by this user, closed to everyone else.
bool IsOwnPrivateFolder(int parent_fd, const std::string& name) {
  struct stat st;
  if (::fstatat(parent_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
         (st.st_mode & S_IRWXU) == S_IRWXU;
}

std::vector<std::string> EntryNames(int folder_fd) {
  std::vector<std::string> names;
  const int listing_fd = ::dup(folder_fd);
  if (listing_fd < 0) return names;
  DIR* listing = ::fdopendir(listing_fd);
  if (!listing) {
    ::close(listing_fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

// Removes every entry of the open folder: files and links are unlinked, folders are
// opened without following links and emptied first.
bool RemoveContents(int folder_fd, int depth) {
  bool all_gone = true;
  for (const std::string& name : EntryNames(folder_fd)) {
    struct stat st;
    if (::fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) all_gone = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const OwnedDescriptor inner(OpenFolder(folder_fd, name.c_str()));
      const bool emptied =
          inner.IsOpen() && depth < kMaxDepth && RemoveContents(inner.Get(), depth + 1);
      if (!emptied || ::unlinkat(folder_fd, name.c_str(), AT_REMOVEDIR) != 0) all_gone = false;
    } else if (::unlinkat(folder_fd, name.c_str(), 0) != 0 && errno != ENOENT) {
      all_gone = false;
    }
  }
  return all_gone;
}

}  // namespace

fs::path SystemTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
}

bool MakeOwnFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && NobodyElseWrites(st);
}

fs::path MakeScratchFolder(const fs::path& parent, const std::string& prefix) {
  // Everything below goes through this descriptor, so the folder checked is the
  // folder written into even if the parent's path is swapped meanwhile.
  const OwnedDescriptor parent_fd(OpenFolder(AT_FDCWD, parent.c_str()));
  if (!parent_fd.IsOpen()) {
    Fail(parent, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
  }
  struct stat st;
  if (::fstat(parent_fd.Get(), &st) != 0) Fail(parent, std::strerror(errno));
  if (const std::string problem = ParentProblem(st); !problem.empty()) Fail(parent, problem);

  const std::optional<std::string> name =
      scratch::MakeUnderFreshName(prefix, [&](const std::string& candidate) {
        if (::mkdirat(parent_fd.Get(), candidate.c_str(), 0700) == 0) return true;
        if (errno != EEXIST) Fail(parent, std::strerror(errno));
        return false;
      });
  if (!name) Fail(parent, "no unused name found");
  if (!IsOwnPrivateFolder(parent_fd.Get(), *name)) {
    ::unlinkat(parent_fd.Get(), name->c_str(), AT_REMOVEDIR);
    Fail(parent, "the new folder " + *name + " is not private");
  }
  // A signal that ends the process removes it too.
  RegisterScratchFolder((parent / *name).string());
  return parent / *name;
}

bool RemoveScratchFolder(const fs::path& folder) {
  UnregisterScratchFolder(folder.string());
  const OwnedDescriptor folder_fd(OpenFolder(AT_FDCWD, folder.c_str()));
  if (!folder_fd.IsOpen()) return errno == ENOENT;
  const bool emptied = RemoveContents(folder_fd.Get(), 0);
  // rmdir never follows a link: a folder swapped for one meanwhile stays.
  return emptied && ::rmdir(folder.c_str()) == 0;
}

bool RemoveFolderIfEmpty(const fs::path& folder) { return ::rmdir(folder.c_str()) == 0; }

std::string NoScratchFolder() { return "/dev/null/"; }

}  // namespace tessaly
