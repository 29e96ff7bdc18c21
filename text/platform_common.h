// Inside the platform layer only: what platform_common.cpp, the part that is the same
// on every system, asks of each system's side (platform.cpp, platform_win.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "text/platform.h"

namespace tessaly::platform {

// ---- each system's side ----

// Creates the temporary file of an AtomicFile exclusively, never through a link. The
// descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::string& path, unsigned mode);
// Renames `temporary` over `target` (a link at the target is replaced itself) and,
// with Durability::Now, makes the rename last through a crash. 0, or the errno of
// the rename.
int ReplaceByTemporary(const std::string& temporary, const std::string& target,
                       const std::string& folder, Durability durability);
// Makes `name` a further name of the regular file at `existing` (never through a
// link at `existing`): 0, or an errno (EEXIST when `name` is taken, EMLINK when the
// file already has another name or `existing` is a link, ENOSYS where this side makes
// no names).
int AddName(const std::string& existing, const std::string& name);
// The same file name, compared as this system's file systems compare names: byte for
// byte on POSIX, case-insensitively on Windows.
bool SameFileName(const std::string& a, const std::string& b);
// The name in the one form that SameFileName takes for all its spellings: itself on
// POSIX, upper case on Windows.
std::string FoldedFileName(const std::string& name);
// `name` inside `folder`, joined with this system's separator ('\\' on Windows) unless
// the folder ends with one ("/", "C:\\").
std::string PathInFolder(const std::string& folder, const std::string& name);
// One attempt at FileLock::Acquire: the descriptor of the locked file;
// kLockedFileReplaced when the file locked is no longer the one at the path (it was
// replaced while this waited) and a new attempt should follow; or -1 with errno set
// (EWOULDBLOCK while another holds it).
constexpr int kLockedFileReplaced = -2;
int TryLockFile(const std::string& path);
// Ends the hold of a lock taken by TryLockFile before the file is renamed over.
void YieldLockForReplace(int& fd);
// Mixed into the seed of temporary names, so that two processes draw apart.
uint64_t ProcessNumber();

// ---- the shared part ----

// Calls `remove` with the path of every registered temporary file. Touches no heap
// and takes no lock: a signal handler may call it.
void ForEachTemporaryFile(void (*remove)(const char* path));
// The same for every registered scratch folder.
void ForEachScratchFolder(void (*remove)(const char* path));

}  // namespace tessaly::platform
