// The Windows side of the platform layer (what is the same on every system is in
// platform_common.cpp). Descriptors are those of the C runtime,
// always opened in binary mode (text mode stops reading at the first 0x1A byte) and
// not inherited; paths are UTF-8 and reach the system as UTF-16.
#include "text/platform.h"

#include <windows.h>

#include <atomic>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "text/jwwstring.h"
#include "text/pathtext.h"
#include "text/platform_common.h"
#include "text/sjis.h"
#include "text/widepath.h"

namespace tessaly {

std::wstring WidePath(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8Path(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
  return utf8;
}

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// Windows error codes in errno numbering, so that the failure kinds (failure.h) come
// out the same on every system.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;  // another program holds the file
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    default:
      return EIO;
  }
}

int LastErrno() { return ErrnoOf(::GetLastError()); }

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

int PermissionsOf(unsigned mode) { return _S_IREAD | ((mode & 0200) != 0 ? _S_IWRITE : 0); }

int OpenWide(const std::string& path, int flags, unsigned mode) {
  return ::_wopen(WidePath(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, PermissionsOf(mode));
}

DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(WidePath(path).c_str());
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A C runtime descriptor (binary: no _O_TEXT) that owns `h`; -1 with errno set, and
// `h` closed, when the runtime has no room for it. A handle made with no security
// attributes is not inherited.
int DescriptorOf(HANDLE h) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

}  // namespace

// ---- descriptors ----

long ReadRetrying(int fd, void* buffer, size_t size) {
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  return ::_read(fd, buffer, chunk);
}

long WriteRetrying(int fd, const void* buffer, size_t size) {
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  return ::_write(fd, buffer, chunk);
}

int OpenRegularForReading(const std::string& path) {
  // Opening a folder fails with EACCES on Windows: say what it is instead.
  const DWORD attributes = AttributesOf(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return -1;
  }
  const HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    return -1;
  }
  // A console, a pipe or a device would block or read forever.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    errno = EINVAL;
    return -1;
  }
  return DescriptorOf(h);
}

int OpenRegularForReading(const std::string& path, FileStamp& stamp) {
  const int fd = OpenRegularForReading(path);
  if (fd < 0) return -1;
  const std::optional<FileStamp> opened = StampOfDescriptor(fd);
  if (!opened) {
    const int err = errno;
    CloseDescriptor(fd);
    errno = err;
    return -1;
  }
  stamp = *opened;
  return fd;
}

int CreateForWriting(const std::string& path, unsigned mode) {
  return OpenWide(path, _O_WRONLY | _O_CREAT | _O_TRUNC, mode);
}

int CreateExclusive(const std::string& path, unsigned mode) {
  // _O_EXCL fails on any existing entry, a link included.
  return OpenWide(path, _O_WRONLY | _O_CREAT | _O_EXCL, mode);
}

int OpenForReadingNoFollow(const std::string& path) {
  // The link itself is opened and seen on the handle, so that nothing can put one in
  // place between a check and the open. A folder opens as it does on POSIX, and the
  // caller finds out what it is from the descriptor.
  const HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                 OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(h, &info) && IsLink(info.dwFileAttributes)) {
    ::CloseHandle(h);
    errno = ELOOP;
    return -1;
  }
  return DescriptorOf(h);
}

int CloseDescriptor(int fd) { return ::_close(fd) == 0 ? 0 : errno; }

int SyncDescriptor(int fd) {
  return ::FlushFileBuffers(HandleOf(fd)) ? 0 : LastErrno();
}

int DuplicateDescriptor(int fd) { return ::_dup(fd); }

size_t OpenDescriptorLimit() { return static_cast<size_t>(::_getmaxstdio()); }

// Each file of a batch is flushed itself here (no file system sync), and a failure
// is reported then.
int WriteBackError(int) { return 0; }

// The slow first turn was seen on Linux only; Windows gets no hint.
void KeepOffThisProcessor(std::thread&) {}

// Windows has no hint of this kind: FlushFileBuffers writes it all.
void StartWriteback(int, uint64_t, uint64_t) {}

int64_t SeekDescriptor(int fd, int64_t offset, bool to_end) {
  return ::_lseeki64(fd, offset, to_end ? SEEK_END : SEEK_SET);
}

long CopyWithinSystem(int, int, size_t) {
  errno = ENOSYS;
  return -1;
}

// ---- names ----

int RemoveFile(const std::string& path) {
  return ::DeleteFileW(WidePath(path).c_str()) ? 0 : LastErrno();
}

std::string ResolvedPath(const std::string& path) {
  const HANDLE h = ::CreateFileW(WidePath(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return path;
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h, resolved.data(), MAX_PATH, FILE_NAME_NORMALIZED);
  if (n >= MAX_PATH) {
    resolved.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(h, resolved.data(), n + 1, FILE_NAME_NORMALIZED);
  }
  ::CloseHandle(h);
  if (n == 0) return path;
  resolved.resize(n);
  // "\\?\C:\..." names the same file as "C:\...", which every call takes.
  if (resolved.rfind(L"\\\\?\\", 0) == 0 && resolved.size() > 6 && resolved[5] == L':') {
    resolved.erase(0, 4);
  }
  return Utf8Path(resolved);
}

int WriteAccessError(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? EACCES : 0;
}

int FolderWriteAccessError(const std::string&) { return 0; }

// ---- identities ----

namespace {

// 100-nanosecond ticks between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochTicks = 116444736000000000LL;

int64_t TicksOf(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) -
         kEpochTicks;
}

// Windows gives every open file a volume serial number and an index that stay the
// same for as long as the file exists: its device and inode.
std::optional<FileStamp> StampOfHandle(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info)) {
    errno = LastErrno();
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.Device = info.dwVolumeSerialNumber;
  stamp.Inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.Size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) |
                                    info.nFileSizeLow);
  const int64_t ticks = TicksOf(info.ftLastWriteTime);
  int64_t seconds = ticks / 10000000;
  int64_t rest = ticks % 10000000;
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  stamp.ModifiedSeconds = seconds;
  stamp.ModifiedNanoseconds = rest * 100;
  return stamp;
}

HANDLE OpenForQuery(const std::string& path) {
  return ::CreateFileW(WidePath(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<FileStamp> StampOfPath(const std::string& path) {
  const HANDLE h = OpenForQuery(path);
  if (h == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    return std::nullopt;
  }
  std::optional<FileStamp> stamp = StampOfHandle(h);
  ::CloseHandle(h);
  return stamp;
}

std::optional<FileStamp> StampOfDescriptor(int fd) { return StampOfHandle(HandleOf(fd)); }

bool platform::SameFileName(const std::string& a, const std::string& b) {
  const std::wstring wa = WidePath(a);
  const std::wstring wb = WidePath(b);
  // The file systems of Windows fold case the way ordinal case-insensitive comparison
  // does (their upcase table), not by the rules of a language.
  return ::CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

std::string platform::FoldedFileName(const std::string& name) {
  std::wstring wide = WidePath(name);
  if (wide.empty()) return name;
  // The ordinal upper case that SameFileName's comparison folds to.
  const int size = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(),
                                   static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
  if (size <= 0) return name;
  std::wstring upper(static_cast<size_t>(size), L'\0');
  ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(),
                  static_cast<int>(wide.size()), upper.data(), size, nullptr, nullptr, 0);
  return Utf8OfPath(std::filesystem::path(upper));
}

EntryKind EntryKindOf(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = LastErrno();
    return EntryKind::Missing;
  }
  if (IsLink(attributes)) return EntryKind::SymbolicLink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Other;
  return EntryKind::RegularFile;
}

EntryKind EntryKindFollowing(const std::string& path) {
  const HANDLE h = OpenForQuery(path);
  if (h == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    return EntryKind::Missing;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(h, &info);
  const DWORD type = ::GetFileType(h);
  ::CloseHandle(h);
  if (!known) return EntryKind::Other;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  return type == FILE_TYPE_DISK ? EntryKind::RegularFile : EntryKind::Other;
}

EntryKind EntryKindFollowing(const std::string& path, FileStamp& stamp) {
  const EntryKind kind = EntryKindFollowing(path);
  if (kind == EntryKind::Missing) return kind;
  const std::optional<FileStamp> found = StampOfPath(path);
  if (!found) return EntryKind::Missing;
  stamp = *found;
  return kind;
}

EntryKind EntryKindOfDescriptor(int fd) {
  const HANDLE h = HandleOf(fd);
  if (h == INVALID_HANDLE_VALUE) return EntryKind::Missing;
  if (::GetFileType(h) != FILE_TYPE_DISK) return EntryKind::Other;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return EntryKind::Other;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                                                                 : EntryKind::RegularFile;
}

// ---- locks ----

int platform::TryLockFile(const std::string& path) {
  // Write access without sharing it: no other opener may write the file (and another
  // Tessaly asking the same is refused), while readers and the rename that replaces
  // it at the end (sharing delete) are let through.
  const HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    errno = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? EWOULDBLOCK
                                                                               : ErrnoOf(error);
    return -1;
  }
  return DescriptorOf(h);
}

// Windows refuses to rename over a file that is open, whatever it shares.
void platform::YieldLockForReplace(int& fd) {
  if (fd >= 0) ::_close(fd);
  fd = -1;
}

// ---- owners and permissions ----

// Files on Windows carry access lists, not owner and mode bits; a new file inherits
// the list of its folder, as the replaced file did.
int TakeOverOwnerAndMode(int, const std::string&) { return 0; }
int MakeWritableByOwner(int) { return 0; }

// ---- writing a file atomically ----

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

size_t FileNameStart(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  size_t start = separator == std::string::npos ? 0 : separator + 1;
  // "C:name" is name in the current folder of drive C.
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
  return start;
}

std::string FolderOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  if (start == 0) return ".";
  const bool drive = path.size() >= 2 && path[1] == ':';
  // "C:name" -> "C:"; "C:\name" -> "C:\"; "\name" -> "\".
  if (drive && start == 2) return path.substr(0, 2);
  if (drive && start == 3) return path.substr(0, 3);
  if (start == 1) return path.substr(0, 1);
  // A run of separators ends the folder as one does.
  size_t end = start - 1;
  while (end > 0 && IsSeparator(path[end - 1]) && !(drive && end == 3)) --end;
  return path.substr(0, end);
}

// Character by character: a byte that starts no Shift-JIS character becomes U+FFFD
// followed by its value in hex, and the next character starts after it; so two
// names that differ in such bytes never share a file (a converted name never holds
// U+FFFD of its own).
std::string FileNameOfShiftJis(const std::string& sjis) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string name;
  for (size_t i = 0; i < sjis.size();) {
    const size_t length = IsSjisLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    const std::string text = ToUtf8(JwwString::Sjis(sjis.substr(i, length)));
    if (text.find(kReplacement) == std::string::npos) {
      name += text;
      i += length;
      continue;
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(sjis[i]));
    name += kReplacement;
    name += hex;
    ++i;
  }
  return name;
}

std::string platform::PathInFolder(const std::string& folder, const std::string& name) {
  // "C:" is the current folder of drive C: "C:name" is a file in it.
  const bool ends_a_folder = !folder.empty() && (IsSeparator(folder.back()) || folder.back() == ':');
  return ends_a_folder ? folder + name : folder + "\\" + name;
}

// A backup is always a copy here: a second name would share the file with a drawing
// that Windows programs may go on writing in place.
int platform::AddName(const std::string&, const std::string&) { return ENOSYS; }

// Each move is written through (MOVEFILE_WRITE_THROUGH): a folder has nothing left to
// sync. Windows offers no sync of a whole volume to an ordinary user, so a batch syncs
// each file as it is written.
int SyncFolderEntries(const std::string&) { return 0; }
bool FileSystemSync::Available() { return false; }
FileSystemSync::~FileSystemSync() = default;
int FileSystemSync::Watch(const std::string&) { return 0; }
int FileSystemSync::Sync() { return ENOSYS; }

int platform::CreateTemporaryFile(const std::string& path, unsigned mode) {
  // Writable while it is written, whatever `mode` says; Commit gives it the mode.
  (void)mode;
  const int fd = OpenWide(path, _O_WRONLY | _O_CREAT | _O_EXCL, 0600);
  if (fd >= 0) ::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
  return fd;
}

int platform::ReplaceByTemporary(const std::string& temporary, const std::string& target,
                                 const std::string&, Durability) {
  const std::wstring from = WidePath(temporary);
  const std::wstring to = WidePath(target);
  // A rename replaces a file whatever its mode on POSIX, but Windows refuses to move
  // over a read-only one: the caller has decided to replace it (Save refuses a
  // read-only drawing before it gets here), so the flag goes, and comes back if the
  // move fails.
  const DWORD old_attributes = ::GetFileAttributesW(to.c_str());
  const bool read_only = old_attributes != INVALID_FILE_ATTRIBUTES &&
                         (old_attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only) ::SetFileAttributesW(to.c_str(), old_attributes & ~FILE_ATTRIBUTE_READONLY);
  // rename() refuses an existing target on Windows; the write-through flag returns
  // only once the move is on disk, as the folder sync does on POSIX.
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const int err = LastErrno();
    if (read_only) ::SetFileAttributesW(to.c_str(), old_attributes);
    return err;
  }
  // The temporary file was hidden; the file in place is a new one, and like every
  // newly written file on Windows it is marked for the next backup (the archive
  // attribute), as Windows backup tools expect of a changed file.
  ::SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  return 0;
}

uint64_t platform::ProcessNumber() { return static_cast<uint64_t>(::GetCurrentProcessId()); }

// ---- temporary files and Ctrl-C ----

namespace {

// A scratch folder with the files directly inside it (the images of a drawing).
void RemoveFolderAndFiles(const char* path) {
  const std::wstring folder = WidePath(path);
  WIN32_FIND_DATAW found;
  const HANDLE listing = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        continue;
      }
      ::DeleteFileW((folder + L"\\" + name).c_str());
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
  }
  ::RemoveDirectoryW(folder.c_str());
}

BOOL WINAPI RemoveTemporaryFilesOnBreak(DWORD event) {
  // The console handler runs on a thread of its own, while the program may be
  // registering a file: the registry is built for that. Unlike a POSIX signal handler
  // it may use the heap.
  platform::ForEachTemporaryFile([](const char* path) { ::DeleteFileW(WidePath(path).c_str()); });
  platform::ForEachScratchFolder(RemoveFolderAndFiles);
  (void)event;
  return FALSE;  // the default handler ends the process as it would have
}

std::atomic<bool> interrupt_requested{false};

// Handlers run last installed first: this one takes the first Ctrl-C and passes every
// other event on to RemoveTemporaryFilesOnBreak.
BOOL WINAPI RequestStopOnFirstBreak(DWORD event) {
  if (event != CTRL_C_EVENT || interrupt_requested.exchange(true)) return FALSE;
  return TRUE;
}

}  // namespace

void InstallTemporaryFileCleanup() { ::SetConsoleCtrlHandler(RemoveTemporaryFilesOnBreak, TRUE); }

void InstallInterruptRequest() { ::SetConsoleCtrlHandler(RequestStopOnFirstBreak, TRUE); }

bool InterruptRequested() { return interrupt_requested.load(); }

// ---- times ----

int SetModifiedTime(int fd, int64_t seconds) {
  const uint64_t ticks = static_cast<uint64_t>(seconds * 10000000 + kEpochTicks);
  FILETIME written;
  written.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  written.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ::SetFileTime(HandleOf(fd), nullptr, nullptr, &written) ? 0 : LastErrno();
}

int64_t DosRoundedTime(int64_t seconds) {
  std::tm local {};
  const time_t t = static_cast<time_t>(seconds);
  if (::localtime_s(&local, &t) != 0) return seconds - (seconds % 2 != 0 ? 1 : 0);
  return seconds - (local.tm_sec % 2);
}

// ---- cached file contents ----

void ForgetCachedContents(int) {}

}  // namespace tessaly
