#include "jww/UFCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <filesystem>

#include "support/testfiles.h"

namespace tessaly {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return bytes;
}

#ifdef _WIN32
// Windows keeps file times in 100-nanosecond ticks since 1601.
constexpr int64_t kEpochTicks = 116444736000000000LL;

void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
  const uint64_t ticks = static_cast<uint64_t>(seconds) * 10000000 + nanoseconds / 100 + kEpochTicks;
  const FILETIME t{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  const HANDLE h = ::CreateFileW(PathOfUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(::SetFileTime(h, nullptr, nullptr, &t));
  ::CloseHandle(h);
}

timespec Modified(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_TRUE(::GetFileAttributesExW(PathOfUtf8(path).c_str(), GetFileExInfoStandard, &data));
  const int64_t ticks = static_cast<int64_t>((uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                             data.ftLastWriteTime.dwLowDateTime) - kEpochTicks;
  return timespec{static_cast<time_t>(ticks / 10000000), static_cast<long>(ticks % 10000000) * 100};
}
#else
void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec Modified(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mtim;
}
#endif

// Read-only for everyone: the mode bits on POSIX, the read-only flag on Windows.
void MakeReadOnly(const std::string& path) {
  std::filesystem::permissions(PathOfUtf8(path), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
}

bool WritableByOwner(const std::string& path) {
  return (std::filesystem::status(PathOfUtf8(path)).permissions() & std::filesystem::perms::owner_write) !=
         std::filesystem::perms::none;
}

// Names in a folder, sorted: a failed or finished copy leaves no temporary file.
std::vector<std::string> Listing(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(Utf8OfPath(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Sizes around a 2048-byte block and the 1 MiB buffer.
TEST(FileCopyTest, CopiesEveryByteWhateverTheSize) {
  for (size_t size : {0u, 1u, 2047u, 2048u, 2049u, 5000u, (1u << 20) + 3}) {
    SCOPED_TRACE(size);
    ScratchDir dir;
    WriteFile(dir.file("a.jww"), Pattern(size));
    EXPECT_TRUE(FileCopy(dir.file("a.jww"), dir.file("a.BAK")));
    EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(size));
  }
}

// The copy of a read-only drawing can be replaced by the next backup.
TEST(FileCopyTest, ReplacesALongerTargetAndLeavesItWritableByItsOwner) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(100));
  WriteFile(dir.file("a.BAK"), Pattern(9000));
  MakeReadOnly(dir.file("a.jww"));

  EXPECT_TRUE(FileCopy(dir.file("a.jww"), dir.file("a.BAK")));

  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(100));
  EXPECT_TRUE(WritableByOwner(dir.file("a.BAK")));
}

// A read-only target is not replaced behind its owner's back, as a save does not
// replace a read-only drawing.
TEST(FileCopyTest, AReadOnlyTargetIsRefused) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
#endif
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(100));
  WriteFile(dir.file("a.BAK"), Pattern(9000));
  MakeReadOnly(dir.file("a.BAK"));
  std::string error;

  EXPECT_FALSE(FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK"), &error));

  EXPECT_EQ(error, dir.file("a.BAK") + ": " + std::strerror(EACCES));
  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(9000));
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"a.BAK", "a.jww"}));
}

#ifndef _WIN32  // Windows files have access lists, not mode bits
// A copy is as private as its source, whatever the umask, the target's mode before,
// and the permissions it is given when it replaces a file (its own).
TEST(FileCopyTest, TheCopyTakesTheModeOfTheSourceOrOfTheFileItReplaces) {
  struct Case {
    mode_t source, target;
    CopyPermissions permissions;
    mode_t expected;
  };
  const Case cases[] = {
      {0600, 0644, CopyPermissions::OfSource, 0600},
      {0640, 0600, CopyPermissions::OfSource, 0640},
      {0444, 0600, CopyPermissions::OfSource, 0644},  // the owner may write the copy
      {0644, 0600, CopyPermissions::OfTarget, 0600},
      {0600, 0664, CopyPermissions::OfTarget, 0664},
  };
  const mode_t old_umask = ::umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " " + std::to_string(c.target));
    ScratchDir dir;
    WriteFile(dir.file("a.jww"), Pattern(10));
    WriteFile(dir.file("a.BAK"), Pattern(20));
    ASSERT_EQ(::chmod(dir.file("a.jww").c_str(), c.source), 0);
    ASSERT_EQ(::chmod(dir.file("a.BAK").c_str(), c.target), 0);

    EXPECT_TRUE(FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK"), nullptr, nullptr, c.permissions));

    struct stat st {};
    ASSERT_EQ(::stat(dir.file("a.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    // A new file follows the source however it is asked.
    std::filesystem::remove(dir.file("a.BAK"));
    EXPECT_TRUE(FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK"), nullptr, nullptr, c.permissions));
    ASSERT_EQ(::stat(dir.file("a.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.source | 0600);
  }
  ::umask(old_umask);
}
#endif

// A fresh file is made under a new name each time, never over an existing file.
TEST(FileCopyToFreshFileTest, MakesANewFileEachTimeWithTheSourceAndItsDate) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(3000));
  SetModified(dir.file("a.jww"), 1700000001, 0);

  const std::optional<std::string> first = FileCopyToFreshFile(dir.file("a.jww"), Utf8OfPath(dir.path()), ".aside-");
  const std::optional<std::string> second = FileCopyToFreshFile(dir.file("a.jww"), Utf8OfPath(dir.path()), ".aside-");

  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  for (const std::string& copy : {*first, *second}) {
    EXPECT_EQ(copy.substr(0, dir.file(".aside-").size()), dir.file(".aside-"));
    EXPECT_EQ(ReadFile(copy), Pattern(3000));
    EXPECT_EQ(Modified(copy).tv_sec, 1700000000);
  }
  std::string error;
  EXPECT_FALSE(FileCopyToFreshFile(dir.file("missing.jww"), Utf8OfPath(dir.path()), ".aside-", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_EQ(Listing(dir).size(), 3u);
}

TEST(FileCopyTest, AMissingSourceCreatesNoTarget) {
  ScratchDir dir;
  EXPECT_FALSE(FileCopyKeepDate(dir.file("missing.jww"), dir.file("missing.BAK")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.BAK")));
}

// A copy that cannot finish keeps the previous backup whole: the new one is
// written beside it and replaces it only once complete.
TEST(FileCopyTest, ACopyThatRunsOutOfRoomKeepsThePreviousBackup) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit per process to stand in for a full disk";
#else
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(5000));
  WriteFile(dir.file("a.BAK"), Pattern(100));
  // A file size limit of 3000 bytes: the copy is cut after 3000 bytes.
  std::string error;
  bool whole = true;
  test::WithFileSizeLimit(3000, [&] { whole = FileCopy(dir.file("a.jww"), dir.file("a.BAK"), &error); });

  EXPECT_FALSE(whole);
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(100));
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"a.BAK", "a.jww"}));
#endif
}

// What cannot be copied safely is refused at once, without blocking and without
// touching the source or what is at the target.
TEST(FileCopyTest, RefusesSourcesAndTargetsThatCannotBeCopiedSafely) {
  struct Case {
    const char* name;
    std::function<void(const ScratchDir&)> arrange;
    const char* source;
    const char* target;
    const char* error;
  };
  ScratchDir probe;
  WriteFile(probe.file("f"), {});
  const bool links = test::MakeLink(probe.file("f"), probe.file("link"));
  std::vector<Case> cases = {
      {"a drawing named .BAK, its own backup",
       [](const ScratchDir& d) { WriteFile(d.file("a.BAK"), Pattern(10)); }, "a.BAK", "a.BAK",
       "is the same file as"},
      {"a target that is a second name of the source",
       [](const ScratchDir& d) { std::filesystem::create_hard_link(d.file("a.jww"), d.file("a.BAK")); },
       "a.jww", "a.BAK", "is the same file as"},
#ifndef _WIN32  // Windows has no FIFOs in the file system
      {"a FIFO target",
       [](const ScratchDir& d) { ASSERT_EQ(::mkfifo(d.file("a.BAK").c_str(), 0600), 0); },
       "a.jww", "a.BAK", "not a regular file"},
      {"a FIFO source",
       [](const ScratchDir& d) { ASSERT_EQ(::mkfifo(d.file("p.jww").c_str(), 0600), 0); },
       "p.jww", "p.BAK", "not a regular file"},
#endif
      {"a folder target",
       [](const ScratchDir& d) { std::filesystem::create_directory(d.file("a.BAK")); },
       "a.jww", "a.BAK", std::strerror(EISDIR)},
      {"a folder source",
       [](const ScratchDir& d) { std::filesystem::create_directory(d.file("f.jww")); },
       "f.jww", "f.BAK", std::strerror(EISDIR)},
  };
  if (links) {
    cases.push_back({"a target that is a link to the source",
                     [](const ScratchDir& d) { std::filesystem::create_symlink(d.file("a.jww"), d.file("a.BAK")); },
                     "a.jww", "a.BAK", "is the same file as"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteFile(dir.file("a.jww"), Pattern(3000));
    c.arrange(dir);
    const std::vector<std::string> before = Listing(dir);
    std::string error;

    EXPECT_FALSE(FileCopyKeepDate(dir.file(c.source), dir.file(c.target), &error));

    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir.file("a.jww")), Pattern(3000));
    EXPECT_EQ(Listing(dir), before);
  }
}

// A backup that is a link is replaced itself: what it points to is not written, even
// when the copy runs as the superuser and that file is read-only.
TEST(FileCopyTest, ALinkAtTheTargetIsReplacedNotFollowed) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(3000));
  WriteFile(dir.file("other"), Pattern(40));
  MakeReadOnly(dir.file("other"));
  TESSALY_LINK_OR_SKIP(dir.file("other"), dir.file("a.BAK"));

  EXPECT_TRUE(FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK")));

  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("a.BAK")));
  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(3000));
  EXPECT_EQ(ReadFile(dir.file("other")), Pattern(40));
  EXPECT_FALSE(WritableByOwner(dir.file("other")));
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::status(dir.file("other")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
#endif
}

// The date is the source's in the two-second resolution of the DOS form.
TEST(FileCopyKeepDateTest, GivesTheTargetTheSourceTimeRoundedDownToAnEvenSecond) {
  struct Case {
    time_t seconds;
    long nanoseconds;
    time_t expected;
  };
  for (const Case& c : {Case{1700000001, 0, 1700000000}, Case{1700000002, 900000000, 1700000002},
                        Case{1600000003, 500000000, 1600000002}}) {
    SCOPED_TRACE(c.seconds);
    ScratchDir dir;
    WriteFile(dir.file("a.jww"), Pattern(3000));
    SetModified(dir.file("a.jww"), c.seconds, c.nanoseconds);

    EXPECT_TRUE(FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK")));

    const timespec t = Modified(dir.file("a.BAK"));
    EXPECT_EQ(t.tv_sec, c.expected);
    EXPECT_EQ(t.tv_nsec, 0);
    EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(3000));
  }
}

TEST(FileCopyKeepDateTest, AnEmptySourceGivesAnEmptyTargetWithTheDate) {
  ScratchDir dir;
  WriteFile(dir.file("empty.jww"), {});
  SetModified(dir.file("empty.jww"), 1500000007, 0);
  EXPECT_TRUE(FileCopyKeepDate(dir.file("empty.jww"), dir.file("empty.BAK")));
  EXPECT_TRUE(ReadFile(dir.file("empty.BAK")).empty());
  EXPECT_EQ(Modified(dir.file("empty.BAK")).tv_sec, 1500000006);
}

}  // namespace
}  // namespace tessaly
