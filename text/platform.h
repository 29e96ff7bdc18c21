// Every file-system call of the core that goes beyond reading and writing an open
// file: opening regular files only, identities and stamps of files, writing a file
// atomically, and the list of temporary files that a signal must not leave behind.
// The interface holds no system types, so that another system can implement it:
// platform.cpp is the POSIX side, platform_win.cpp the Windows side. Paths are UTF-8
// on every system; the Windows side hands them to the system as UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tessaly {

// ---- descriptors ----

// read(2) and write(2) retried when a signal interrupts them. -1 with errno set on
// failure, as the system calls.
long ReadRetrying(int fd, void* buffer, size_t size);
long WriteRetrying(int fd, const void* buffer, size_t size);
// Writes all `size` bytes; a write that takes none is a failure (errno EIO).
// 0, or the errno of the failure.
int WriteAll(int fd, const void* buffer, size_t size);
// Reads until `size` bytes are in or the file ends: the bytes read, fewer only at the
// end of the file, or -1 with errno set when a read fails.
long ReadFull(int fd, void* buffer, size_t size);

// Opens an existing regular file for reading. Never blocks on a FIFO or a device:
// those, folders and everything else that is not a regular file are refused at once.
// The descriptor, or -1 with errno set (EISDIR for a folder, EINVAL for any other
// kind, which OpenFailureText calls "not a regular file").
int OpenRegularForReading(const std::string& path);
// "not a regular file" or the system's text for errno.
std::string OpenFailureText(int err);

// Creates (or empties) a file for writing with permissions `mode` less the umask.
// The descriptor, or -1 with errno set.
int CreateForWriting(const std::string& path, unsigned mode);
// Creates a new file for writing; fails (EEXIST) when anything bears the name, a
// link included, so that nothing is ever written through a link.
int CreateExclusive(const std::string& path, unsigned mode);
// Opens a file for reading; a link as the last part of the path is refused.
int OpenForReadingNoFollow(const std::string& path);
// 0, or the errno of close(2) / fsync(2).
int CloseDescriptor(int fd);
int SyncDescriptor(int fd);
// A further descriptor of the same open file as `fd`, or -1 with errno set.
int DuplicateDescriptor(int fd);
// How many descriptors this process may have open at once (its soft limit; the C
// runtime's on Windows).
size_t OpenDescriptorLimit();
// For a file whose bytes a sync of its whole file system has put on disk since:
// whether putting what was written through this open file on disk failed (a sync of
// the file system reports a failure once, to whoever syncs first, whatever file it
// was of). 0, or the errno of the failure; 0 where the system keeps no such record
// for a file (Windows, where each file of a batch is flushed itself).
int WriteBackError(int fd);
// Starts putting the written bytes [from, to) of the file open at `fd` on disk and
// returns without waiting: the fsync that ends a save then finds most of a large file
// there already. Only a hint (Linux's sync_file_range; nothing elsewhere): a failure
// shows in that fsync.
void StartWriteback(int fd, uint64_t from, uint64_t to);

// A descriptor closed when it goes out of scope, or earlier by Close.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd) : fd_(fd) {}
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(OwnedDescriptor&&) = delete;
  ~OwnedDescriptor() {
    if (fd_ >= 0) CloseDescriptor(fd_);
  }
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // 0, or the errno of close: a file written through the descriptor may learn only
  // here that its last bytes did not reach the disk.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 ? CloseDescriptor(fd) : 0;
  }

 private:
  int fd_;
};
// Moves the position of a descriptor to `offset` from the start, or to the end when
// `to_end`. The new position, or -1 with errno set.
int64_t SeekDescriptor(int fd, int64_t offset, bool to_end = false);
// Copies up to `size` bytes from `in` to `out` inside the system, without passing
// them through this process. The bytes copied (0 at the end of `in`), or -1 with
// errno set; ENOSYS, EXDEV, EINVAL or EOPNOTSUPP when the system offers no such copy
// between these files, and the caller copies through a buffer.
long CopyWithinSystem(int in, int out, size_t size);

// ---- names ----

// Removes a file, or a link itself (never what it points to). 0 or an errno.
int RemoveFile(const std::string& path);
// The path with every link in it resolved; the path as it is when that fails.
std::string ResolvedPath(const std::string& path);
// 0 when this user may write the file at `path`, or the errno that says why not.
int WriteAccessError(const std::string& path);
// 0 when this user may make files in `folder` as far as the system tells without
// trying, or the errno that says why not. Windows: always 0 (a folder's read-only
// flag does not keep files out; its access list shows only when a file is made).
int FolderWriteAccessError(const std::string& folder);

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
  // The same file, whatever its size and date are now.
  bool SameFileAs(const FileStamp& other) const {
    return Device == other.Device && Inode == other.Inode;
  }
};
// The stamp of the file a path leads to (links followed); nothing when it is absent.
std::optional<FileStamp> StampOfPath(const std::string& path);
std::optional<FileStamp> StampOfDescriptor(int fd);
// OpenRegularForReading that also gives the opened file's stamp, from the look at the
// file that the opening takes anyway (a drawing is opened many times in a set).
int OpenRegularForReading(const std::string& path, FileStamp& stamp);

// True when both paths lead to one file on disk (links followed), as the file system
// tells it by the file's identity. When neither exists: when both name the same entry
// of the same folder (the folders compared the same way), the names compared as this
// system compares file names (case-insensitively on Windows). One that exists and
// one that does not are different files.
bool SameFile(const std::string& a, const std::string& b);
// A text that is equal for two paths exactly when SameFile holds for them, so that
// many paths can be compared by sorting or hashing instead of pair by pair.
std::string FileIdentityKey(const std::string& path);
// FileIdentityKey of each path, each folder of the missing ones looked at once (the
// backups of a set of drawings in one folder, say).
std::vector<std::string> FileIdentityKeys(const std::vector<std::string>& paths);

// What is at a path without following a link.
enum class EntryKind { Missing, RegularFile, SymbolicLink, Folder, Other };
// Missing sets errno.
EntryKind EntryKindOf(const std::string& path);
// What a path leads to, links followed (a dangling link is Missing).
EntryKind EntryKindFollowing(const std::string& path);
// The same, with the stamp of what it leads to in `stamp` unless Missing: one look at
// the file for both.
EntryKind EntryKindFollowing(const std::string& path, FileStamp& stamp);
// What an open descriptor is (RegularFile, Folder or Other; Missing on failure).
EntryKind EntryKindOfDescriptor(int fd);

// ---- locks ----

// An exclusive hold on an existing file for as long as the object lives, so that two
// programs never replace one file at once. POSIX: an advisory lock (flock) that every
// Tessaly process takes before it replaces a drawing; other programs may ignore it.
// Windows: the file is kept open without sharing write access, so that no other
// program can write it meanwhile.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Locks the file `path` leads to (links followed), waiting up to `wait_milliseconds`
  // while another holder has it. 0 when locked; EWOULDBLOCK when it stayed held;
  // otherwise the errno that kept it from being locked (ENOLCK or EOPNOTSUPP where
  // the file system offers no locks).
  int Acquire(const std::string& path, int wait_milliseconds);
  bool Held() const { return fd_ >= 0; }
  // The locked file's descriptor while it is held (-1 otherwise), for a caller that
  // changes the file itself rather than whatever its name leads to later.
  int Descriptor() const { return fd_; }
  // The file itself is about to be replaced by a rename. Windows cannot rename over a
  // file that is open, so the hold ends here; on POSIX the lock stays until Release,
  // and a process waiting for it then finds that the path leads to a new file.
  void YieldForReplace();
  void Release();

 private:
  int fd_ = -1;
};

// ---- owners and permissions ----

// Gives the file open at `fd` the owner and permissions of the file at `model`.
// Changing the owner may fail (only the superuser gives files away); 0, or the
// errno of setting the permissions. Windows has neither: 0.
int TakeOverOwnerAndMode(int fd, const std::string& model);
// Lets the owner read and write the file open at `fd`, its other permissions kept.
int MakeWritableByOwner(int fd);

// ---- writing a file atomically ----

// When the steps of a save reach the disk: each before the next step (Now), or
// together with those of the other saves of a batch (Batched), which syncs the
// file systems before any file is replaced and the folders after each round of
// names (FileSystemSync, SyncFolderEntries).
enum class Durability { Now, Batched };

// Creates a new hidden file in `folder` named `prefix` followed by 16 random hex
// digits, exclusively and never through a link, with permissions `mode` (less the
// umask; owner-only on Windows). The descriptor, with its path in `path`; or -1 with
// errno set (of the last attempt).
int CreateFreshFile(const std::string& folder, const std::string& prefix, unsigned mode,
                    std::string* path);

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
  // Before Release, for a file that a batch syncs with its file system: keeps a
  // descriptor of its own, so that WriteBackError can tell afterwards whether this
  // file's bytes reached the disk. 0, or an errno.
  int KeepForWriteBackCheck();
  // 0 when nothing was kept or its bytes reached the disk; see WriteBackError(int).
  int WriteBackError() const;
  // Test hook: WriteBackError reports `err` from now on, as after a disk error.
  void SimulateWriteBackFailure(int err) { simulated_write_back_error_ = err; }
  // fsync (when the descriptor is still held), close, rename over `target`, then
  // fsync of the folder so that the rename survives a crash (Batched: the batch syncs
  // the folder). 0, or an errno; `step` names the step that failed ("saving to
  // disk", "closing", "replacing the file").
  int Commit(const std::string& target, const char** step,
             Durability durability = Durability::Now);

 private:
  void Forget();
  int fd_ = -1;
  int check_fd_ = -1;  // KeepForWriteBackCheck's
  int simulated_write_back_error_ = 0;
  int registry_entry_ = -1;
  std::string path_;
  std::string folder_;
};

// Gives the regular file at `existing` the further name `target` in the same folder,
// as one more name of the same file, not a copy: the file's bytes are put on disk
// first, the new name is made under a fresh hidden name and renamed over `target` (a
// link at the target is replaced itself), and the folder is synced, so that the name
// lasts through a crash. Only for a file that has no other name and is no link: 0, or
// an errno (EMLINK when the file has another name or is a link; ENOSYS where this
// system's side makes no such names; EPERM, EOPNOTSUPP or EXDEV where the file system
// refuses them). Batched: the file's bytes and the folder are left to the batch,
// which syncs the file system before and the folder after.
int AddNameDurably(const std::string& existing, const std::string& target,
                   Durability durability = Durability::Now);

// Puts on disk, with one call for each file system, every byte written to the files
// of a batch of saves: an fsync for each small file costs a journal commit each,
// which is most of what rewriting a set of small drawings costs. Linux only
// (syncfs); elsewhere Available() is false and each file is synced as it is written.
// Watch and Sync may be called on several threads at once.
class FileSystemSync {
 public:
  static bool Available();
  FileSystemSync() = default;
  FileSystemSync(const FileSystemSync&) = delete;
  FileSystemSync& operator=(const FileSystemSync&) = delete;
  ~FileSystemSync();
  // Before anything of the batch is written in `folder`: a write-back failure on its
  // file system from then on is reported by Sync. 0, or an errno.
  int Watch(const std::string& folder);
  // 0, or the errno of the first file system whose bytes could not be put on disk.
  int Sync();

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> folders_;         // watched already
  std::vector<std::pair<uint64_t, int>> watched_;  // device, open folder
};
// Makes the renames and new names made in `folder` last through a crash (the
// folder's fsync; Windows' moves are written through and need none). 0 or an errno.
int SyncFolderEntries(const std::string& folder);

// Where the file name of a path starts: after the last separator ('/' everywhere;
// also '\\' and the colon of a drive on Windows), 0 when there is none.
size_t FileNameStart(const std::string& path);
// The folder part of a path: "." for a bare name, "/" for a file in the root (on
// Windows also "C:\\" for a file in the root of a drive and "C:" for "C:name").
std::string FolderOf(const std::string& path);

// The file name this system gives a name held as Shift-JIS bytes (an embedded
// image's): the bytes themselves on POSIX, where a name is bytes; UTF-8 on Windows,
// where paths travel as UTF-8 and reach the system as UTF-16 (raw Shift-JIS is not
// UTF-8, and the 0x5C second byte of 「表」 would read as a backslash).
std::string FileNameOfShiftJis(const std::string& sjis);

// Test hook: called by AtomicFile::Commit before its rename, with the temporary
// path, so that a test can stop the process there. Null turns it off.
using BeforeCommitHook = void (*)(const char* temporary_path);
void SetBeforeCommitHook(BeforeCommitHook hook);

// ---- temporary files and signals ----

// The registry of temporary files that exist right now. Register and Unregister are
// called by AtomicFile; the signal handler removes every registered file. Register
// returns the entry that Unregister takes back (-1 when the registry is full); an
// entry is only ever read and changed by the thread that holds it.
int RegisterTemporaryFile(const std::string& path);
void UnregisterTemporaryFile(int entry);
// The registry of scratch folders (MakeScratchFolder registers, RemoveScratchFolder
// unregisters): the signal handler removes each with the files directly inside it.
void RegisterScratchFolder(const std::string& path);
void UnregisterScratchFolder(const std::string& path);
// Installs handlers for interrupt, termination, hang-up and a broken pipe that remove
// the registered files and scratch folders and then end the process with the same
// signal as it would have ended without them. A signal that is ignored when this is
// called stays ignored. On Windows: the console's Ctrl-C, Ctrl-Break and close.
void InstallTemporaryFileCleanup();
// For a run over many files (after InstallTemporaryFileCleanup): the first interrupt
// (Ctrl-C) only makes InterruptRequested() true, so that the run stops between files;
// a second one ends the process as above.
void InstallInterruptRequest();
bool InterruptRequested();

// ---- threads ----

// Lets `thread` run on any processor this process may use but the one the calling
// thread is on, for as long as it runs: a helper that the caller keeps feeding then
// never waits for the caller's processor. Only a hint (Linux; nothing elsewhere, nor
// where the process may use one processor only).
void KeepOffThisProcessor(std::thread& thread);

// ---- times ----

// Sets the modification time of an open file (seconds since 1970); 0 or an errno.
int SetModifiedTime(int fd, int64_t seconds);
// The modification time rounded down to an even second of local time, as the DOS
// date form stores it.
int64_t DosRoundedTime(int64_t seconds);

// ---- cached file contents ----

// Lets the system drop the pages it caches of the open file `fd` (the clean ones that
// no process maps): for a file about to be replaced, which is read again soon only
// when its backup has to be a copy. Only a hint; nothing on Windows.
void ForgetCachedContents(int fd);

}  // namespace tessaly
