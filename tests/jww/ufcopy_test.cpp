#include "jww/UFCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec Modified(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mtim;
}

// Names in a folder, sorted: a failed or finished copy leaves no temporary file.
std::vector<std::string> Listing(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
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

TEST(FileCopyTest, ReplacesALongerTargetAndLeavesItWritableByItsOwner) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(100));
  WriteFile(dir.file("a.BAK"), Pattern(9000));
  ASSERT_EQ(::chmod(dir.file("a.BAK").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.file("a.jww").c_str(), 0400), 0);

  EXPECT_TRUE(FileCopy(dir.file("a.jww"), dir.file("a.BAK")));

  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(100));
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("a.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & (S_IRUSR | S_IWUSR), S_IRUSR | S_IWUSR);
}

TEST(FileCopyTest, AMissingSourceCreatesNoTarget) {
  ScratchDir dir;
  EXPECT_FALSE(FileCopyKeepDate(dir.file("missing.jww"), dir.file("missing.BAK")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.BAK")));
}

// A copy that cannot finish keeps the previous backup whole: the new one is
// written beside it and replaces it only once complete.
TEST(FileCopyTest, ACopyThatRunsOutOfRoomKeepsThePreviousBackup) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(5000));
  WriteFile(dir.file("a.BAK"), Pattern(100));
  // A file size limit of 3000 bytes: the copy is cut after 3000 bytes.
  rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 3000;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  const bool whole = FileCopy(dir.file("a.jww"), dir.file("a.BAK"), &error);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(whole);
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(100));
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"a.BAK", "a.jww"}));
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
  const Case cases[] = {
      {"a drawing named .BAK, its own backup",
       [](const ScratchDir& d) { WriteFile(d.file("a.BAK"), Pattern(10)); }, "a.BAK", "a.BAK",
       "is the same file as"},
      {"a target that is a second name of the source",
       [](const ScratchDir& d) { std::filesystem::create_hard_link(d.file("a.jww"), d.file("a.BAK")); },
       "a.jww", "a.BAK", "is the same file as"},
      {"a target that is a link to the source",
       [](const ScratchDir& d) { std::filesystem::create_symlink(d.file("a.jww"), d.file("a.BAK")); },
       "a.jww", "a.BAK", "is the same file as"},
      {"a FIFO target",
       [](const ScratchDir& d) { ASSERT_EQ(::mkfifo(d.file("a.BAK").c_str(), 0600), 0); },
       "a.jww", "a.BAK", "not a regular file"},
      {"a FIFO source",
       [](const ScratchDir& d) { ASSERT_EQ(::mkfifo(d.file("p.jww").c_str(), 0600), 0); },
       "p.jww", "p.BAK", "not a regular file"},
      {"a folder target",
       [](const ScratchDir& d) { std::filesystem::create_directory(d.file("a.BAK")); },
       "a.jww", "a.BAK", "Is a directory"},
      {"a folder source",
       [](const ScratchDir& d) { std::filesystem::create_directory(d.file("f.jww")); },
       "f.jww", "f.BAK", "Is a directory"},
  };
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
  ASSERT_EQ(::chmod(dir.file("other").c_str(), 0400), 0);
  std::filesystem::create_symlink(dir.file("other"), dir.file("a.BAK"));

  EXPECT_TRUE(FileCopyKeepDate(dir.file("a.jww"), dir.file("a.BAK")));

  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("a.BAK")));
  EXPECT_EQ(ReadFile(dir.file("a.BAK")), Pattern(3000));
  EXPECT_EQ(ReadFile(dir.file("other")), Pattern(40));
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("other").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0400u);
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
