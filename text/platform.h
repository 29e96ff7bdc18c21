// Every file-system call of the core that goes beyond reading and writing an open
// file: opening regular files only, identities and stamps of files, writing a file
// atomically, and the list of temporary files that a signal must not leave behind.
// The interface holds no system types, so that another system can implement it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaly {

// ---- descriptors ----

// read(2) and write(2) retried when a signal interrupts them. -1 with errno set on
// failure, as the system calls.
long ReadRetrying(int fd, void* buffer, size_t size);
long WriteRetrying(int fd, const void* buffer, size_t size);
// Writes all `size` bytes; a write that takes none is a failure (errno EIO).
// 0, or the errno of the failure.
int WriteAll(int fd, const void* buffer, size_t size);

// Opens an existing regular file for reading. Never blocks on a FIFO or a device:
// those, folders and everything else that is not a regular file are refused at once.
// The descriptor, or -1 with errno set (EISDIR for a folder, EINVAL for any other
// kind, which OpenFailureText calls "not a regular file").
int OpenRegularForReading(const std::string& path);
// "not a regular file" or the system's text for errno.
std::string OpenFailureText(int err);

// ---- identities ----

// What a file was when it was looked at: enough to notice that it has been replaced
// or written since.
struct FileStamp {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedSeconds = 0;
  int64_t ModifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file a path leads to (links followed); nothing when it is absent.
std::optional<FileStamp> StampOfPath(const std::string& path);
std::optional<FileStamp> StampOfDescriptor(int fd);

// True when both paths lead to one file on disk (links followed). When either does
// not exist: the same absolute path after removing "." and "..".
bool SameFile(const std::string& a, const std::string& b);

// What is at a path without following a link.
enum class EntryKind { Missing, RegularFile, SymbolicLink, Folder, Other };
EntryKind EntryKindOf(const std::string& path);

// ---- writing a file atomically ----

// A new hidden file beside the file it will replace, created exclusively and never
// through a link; the temporary file registry knows it while it exists. Commit puts
// its bytes on disk and renames it over the target (a link at the target is replaced
// itself, not what it points to); destruction before that removes it.
class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Creates the temporary file in `folder` with permissions `mode` (less the umask).
  // 0, or the errno of the last attempt.
  int Create(const std::string& folder, unsigned mode);
  int Descriptor() const { return fd_; }
  const std::string& TemporaryPath() const { return path_; }
  // Hands the descriptor to a writer that closes it; Commit then needs it no more.
  int Release();
  // fsync (when the descriptor is still held), close, rename over `target`, then
  // fsync of the folder so that the rename survives a crash. 0, or an errno; `step`
  // names the step that failed ("saving to disk", "closing", "replacing the file").
  int Commit(const std::string& target, const char** step);

 private:
  void Forget();
  int fd_ = -1;
  std::string path_;
  std::string folder_;
};

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// Test hook: called by AtomicFile::Commit before its rename, with the temporary
// path, so that a test can stop the process there. Null turns it off.
using BeforeCommitHook = void (*)(const char* temporary_path);
void SetBeforeCommitHook(BeforeCommitHook hook);

// ---- temporary files and signals ----

// The registry of temporary files that exist right now. Register and Unregister are
// called by AtomicFile; the signal handler removes every registered file.
void RegisterTemporaryFile(const std::string& path);
void UnregisterTemporaryFile(const std::string& path);
// Installs handlers for interrupt, termination and hang-up that remove the registered
// files and then end the process with the same signal as it would have ended without
// them. A signal that is ignored when this is called stays ignored.
void InstallTemporaryFileCleanup();

// ---- times ----

// Sets the modification time of an open file (seconds since 1970); 0 or an errno.
int SetModifiedTime(int fd, int64_t seconds);
// The modification time rounded down to an even second of local time, as the DOS
// date form stores it.
int64_t DosRoundedTime(int64_t seconds);

}  // namespace tessaly
