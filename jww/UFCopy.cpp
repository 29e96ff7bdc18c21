#include "jww/UFCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace tessaly {
namespace {

constexpr size_t kCopyBufferSize = 2048;

// A read that the kernel interrupted is retried; any other failure ends the copy.
ssize_t ReadSome(int fd, char* buffer, size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

ssize_t WriteSome(int fd, const char* buffer, size_t size) {
  ssize_t n;
  do {
    n = ::write(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// The copy of a Windows backup carries the archive attribute alone, which clears
// read-only, hidden and system. The nearest thing here: the owner may read and write
// it whatever mode the file was created with. Does nothing when there is no target.
void LeaveWritableByOwner(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return;
  ::chmod(target.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

enum class CopyEnd { Complete, ShortWrite, Failed };

// Copies in blocks of the buffer's size. A write that takes fewer bytes than were
// read ends the loop as a normal end: the target is kept, shorter than the source.
CopyEnd CopyContent(int in, int out) {
  char buffer[kCopyBufferSize];
  for (;;) {
    const ssize_t got = ReadSome(in, buffer, sizeof buffer);
    if (got < 0) return CopyEnd::Failed;
    if (got == 0) return CopyEnd::Complete;
    const ssize_t put = WriteSome(out, buffer, static_cast<size_t>(got));
    if (put < 0) return CopyEnd::Failed;
    if (put < got) return CopyEnd::ShortWrite;
  }
}

// The modification time in the DOS form: local time with seconds rounded down to an
// even number (the DOS form stores seconds / 2).
bool DosModificationTime(const std::string& path, timespec& time) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  std::tm local {};
  const time_t seconds = st.st_mtim.tv_sec;
  if (!::localtime_r(&seconds, &local)) return false;
  time.tv_sec = seconds - (local.tm_sec % 2);
  time.tv_nsec = 0;
  return true;
}

}  // namespace

bool FileCopy(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  CopyEnd end = out >= 0 ? CopyContent(in, out) : CopyEnd::Failed;
  if (out >= 0 && ::close(out) != 0) end = CopyEnd::Failed;
  if (end == CopyEnd::Failed) ::unlink(target.c_str());
  ::close(in);
  LeaveWritableByOwner(target);
  return end == CopyEnd::Complete;
}

bool FileCopyKeepDate(const std::string& source, const std::string& target) {
  const bool copied = FileCopy(source, target);
  timespec modified {};
  if (DosModificationTime(source, modified)) {
    // Access time left alone; only the modification time is given.
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ::utimensat(AT_FDCWD, target.c_str(), times, 0);
  }
  return copied;
}

}  // namespace tessaly
