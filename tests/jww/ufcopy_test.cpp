#include "jww/UFCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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

// Sizes around the 2048-byte buffer: nothing, one block, one block and a byte.
TEST(FileCopyTest, CopiesEveryByteWhateverTheSize) {
  for (size_t size : {0u, 1u, 2047u, 2048u, 2049u, 5000u}) {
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
  if (::geteuid() != 0) GTEST_SKIP() << "a read-only target can be opened for writing by root only";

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

TEST(FileCopyTest, AFailedReadDeletesTheTarget) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("folder.jww"));  // opens, but reading fails
  WriteFile(dir.file("folder.BAK"), Pattern(10));
  EXPECT_FALSE(FileCopy(dir.file("folder.jww"), dir.file("folder.BAK")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("folder.BAK")));
}

TEST(FileCopyTest, AShortWriteEndsTheCopyAndKeepsTheShorterTarget) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), Pattern(5000));
  // A file size limit of 3000 bytes: the second block is written only in part.
  rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 3000;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool whole = FileCopy(dir.file("a.jww"), dir.file("a.BAK"));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(whole);
  const std::vector<uint8_t> expected = Pattern(3000);
  EXPECT_EQ(ReadFile(dir.file("a.BAK")), expected);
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
