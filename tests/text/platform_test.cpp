// The platform layer where Windows and POSIX differ in ways that compile and then go
// wrong: where a path is split and joined, reading bytes past 0x1A, replacing an existing file,
// telling two names of one file from two files, and names outside ASCII.
#include "text/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/testfiles.h"
#include "text/folderlist.h"
#include "text/pathtext.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
};

TEST(PathSplitting, FolderAndFileNameOfEveryKindOfPath) {
  const std::vector<SplitCase> cases = {
      {"plan.jww", ".", "plan.jww"},
      {"a/plan.jww", "a", "plan.jww"},
      {"/plan.jww", "/", "plan.jww"},
      {"/home/a.b/plan", "/home/a.b", "plan"},
      {"dir/", "dir", ""},
#ifdef _WIN32  // a backslash is a separator, and so is the colon after a drive letter
      {"C:\\plan.jww", "C:\\", "plan.jww"},
      {"C:/plan.jww", "C:/", "plan.jww"},
      {"C:plan.jww", "C:", "plan.jww"},
      {"C:\\Users\\図面\\平面図.jww", "C:\\Users\\図面", "平面図.jww"},
      {"C:\\a\\\\plan.jww", "C:\\a", "plan.jww"},  // a run of separators is one
      {"C:\\a/b\\plan.jww", "C:\\a/b", "plan.jww"},
      {"\\plan.jww", "\\", "plan.jww"},
      {"\\\\server\\share\\plan.jww", "\\\\server\\share", "plan.jww"},
      {"a\\plan.jww", "a", "plan.jww"},
#else  // a backslash is part of a name
      {"a\\plan.jww", ".", "a\\plan.jww"},
      {"C:plan.jww", ".", "C:plan.jww"},
#endif
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string path = c.path;
    EXPECT_EQ(FolderOf(path), c.folder);
    EXPECT_EQ(path.substr(FileNameStart(path)), c.name);
  }
}

// A folder's drawings are named with the system's own separator, and one only.
TEST(PathSplitting, JoiningAddsOneSeparatorOfTheSystem) {
  struct JoinCase {
    const char* folder;
    const char* joined;
  };
  const std::vector<JoinCase> cases = {
      {"", "plan.jww"},
      {"/", "/plan.jww"},
      {"a/", "a/plan.jww"},
#ifdef _WIN32
      {"a", "a\\plan.jww"},
      {"C:/図面", "C:/図面\\plan.jww"},
      {"C:\\図面\\", "C:\\図面\\plan.jww"},
      {"C:", "C:plan.jww"},  // the current folder of drive C
      {"\\\\server\\share", "\\\\server\\share\\plan.jww"},
#else
      {"a", "a/plan.jww"},
      {"/home/図面", "/home/図面/plan.jww"},
      {"a\\", "a\\/plan.jww"},  // the backslash is part of the name
      {"C:", "C:/plan.jww"},
#endif
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string joined = JoinPath(c.folder, "plan.jww");
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(joined.substr(FileNameStart(joined)), "plan.jww");
  }
}

// Text mode of the C runtime on Windows ends a file at its first 0x1A byte; the layer
// opens every file in binary mode.
TEST(PlatformFiles, ReadsEveryBytePast0x1AAndWritesThemBack) {
  ScratchDir dir;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 3 * 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  bytes.insert(bytes.begin(), {0x1A, '\r', '\n', 0x1A});
  WriteFile(dir.file("in.jww"), bytes);

  const int in = OpenRegularForReading(dir.file("in.jww"));
  ASSERT_GE(in, 0) << std::strerror(errno);
  std::vector<uint8_t> got(bytes.size() + 10);
  size_t total = 0;
  for (long n; (n = ReadRetrying(in, got.data() + total, got.size() - total)) > 0;) {
    total += static_cast<size_t>(n);
  }
  EXPECT_EQ(CloseDescriptor(in), 0);
  got.resize(total);
  EXPECT_EQ(got, bytes);

  const int out = CreateForWriting(dir.file("out.jww"), 0666);
  ASSERT_GE(out, 0) << std::strerror(errno);
  EXPECT_EQ(WriteAll(out, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(CloseDescriptor(out), 0);
  EXPECT_EQ(ReadFile(dir.file("out.jww")), bytes);  // "\n" did not become "\r\n"
}

// rename() refuses an existing target on Windows.
TEST(PlatformFiles, AnAtomicFileReplacesAnExistingOneAndLeavesNothingElse) {
  ScratchDir dir;
  const std::string target = dir.file("plan.jww");
  WriteFile(target, {1, 2, 3, 4, 5});
  AtomicFile file;
  ASSERT_EQ(file.Create(FolderOf(target), 0666), 0);
  const uint8_t bytes[] = {9, 8};
  ASSERT_EQ(WriteAll(file.Descriptor(), bytes, sizeof bytes), 0);
  const char* step = nullptr;
  ASSERT_EQ(file.Commit(target, &step), 0) << step;
  EXPECT_EQ(ReadFile(target), (std::vector<uint8_t>{9, 8}));
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"plan.jww"});
}

// Windows gives every file inode 0 through stat(): the layer must still tell two
// files apart, and see two names of one file as one.
TEST(PlatformFiles, SameFileTellsNamesOfOneFileFromTwoFiles) {
  ScratchDir dir;
  WriteFile(dir.file("a.jww"), {1});
  WriteFile(dir.file("b.jww"), {1});
  fs::create_hard_link(dir.path() / "a.jww", dir.path() / "second.jww");
  fs::create_directory(dir.path() / "sub");
  EXPECT_FALSE(SameFile(dir.file("a.jww"), dir.file("b.jww")));
  EXPECT_TRUE(SameFile(dir.file("a.jww"), dir.file("second.jww")));
  EXPECT_TRUE(SameFile(dir.file("a.jww"), dir.file("sub/../a.jww")));
  EXPECT_FALSE(SameFile(dir.file("a.jww"), dir.file("missing.jww")));
  EXPECT_TRUE(SameFile(dir.file("missing.jww"), dir.file("sub/../missing.jww")));
#ifdef _WIN32
  std::string backslashes = dir.file("sub") + "\\..\\a.jww";
  EXPECT_TRUE(SameFile(dir.file("a.jww"), backslashes));
#endif
  const std::optional<FileStamp> a = StampOfPath(dir.file("a.jww"));
  const std::optional<FileStamp> b = StampOfPath(dir.file("b.jww"));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Inode, b->Inode);
}

// Keys made for many paths at once (each folder of the missing ones looked at once)
// are the keys made one at a time, and two are equal exactly when SameFile holds.
TEST(PlatformFiles, IdentityKeysOfASetAreThoseOfEachPathAndFollowSameFile) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "sub" / "deeper");
  WriteFile(dir.file("sub/a.jww"), {1});
  fs::create_hard_link(dir.path() / "sub" / "a.jww", dir.path() / "second.jww");
  std::vector<std::string> paths = {
      dir.file("sub/a.jww"),        dir.file("second.jww"),        dir.file("sub/a.BAK"),
      dir.file("sub/./a.BAK"),      dir.file("a.BAK"),             dir.file("sub/deeper/a.BAK"),
      dir.file("sub/deeper/../a.BAK"), dir.file("nowhere/a.BAK"),  dir.file("sub/b.BAK"),
  };
  if (test::MakeLink(dir.path() / "sub", dir.path() / "link")) paths.push_back(dir.file("link/a.BAK"));
  const std::vector<std::string> keys = FileIdentityKeys(paths);
  ASSERT_EQ(keys.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(keys[i], FileIdentityKey(paths[i])) << paths[i];
    for (size_t j = 0; j < paths.size(); ++j) {
      EXPECT_EQ(keys[i] == keys[j], SameFile(paths[i], paths[j])) << paths[i] << " " << paths[j];
    }
  }
  EXPECT_EQ(keys[2], keys[3]);
  EXPECT_NE(keys[2], keys[4]);
}

// Files that do not exist yet (a backup about to be made) are compared as the file
// system would place them: by the folder they would be made in and by their name,
// compared as this system compares names.
TEST(PlatformFiles, SameFileComparesMissingFilesByFolderAndName) {
  ScratchDir dir;
  fs::create_directory(dir.path() / "sub");
  WriteFile(dir.file("sub/a.jww"), {1});
  const bool folder_link = test::MakeLink(dir.path() / "sub", dir.path() / "link");
  EXPECT_FALSE(SameFile(dir.file("sub/a.BAK"), dir.file("a.BAK")));
  EXPECT_TRUE(SameFile(dir.file("sub/a.BAK"), dir.file("sub/./a.BAK")));
  if (folder_link) {
    EXPECT_TRUE(SameFile(dir.file("sub/a.BAK"), dir.file("link/a.BAK")));
  }
  EXPECT_TRUE(SameFile(dir.file("new/a.BAK"), dir.file("new/../new/a.BAK")));
  EXPECT_FALSE(SameFile(dir.file("new/a.BAK"), dir.file("other/a.BAK")));
#ifdef _WIN32  // names differing in case only are one name, existing or not
  EXPECT_TRUE(SameFile(dir.file("sub/A.bak"), dir.file("SUB/a.BAK")));
  EXPECT_TRUE(SameFile(dir.file("sub/a.jww"), dir.file("Sub/A.JWW")));
  EXPECT_TRUE(SameFile(dir.file("sub/\u00e9.BAK"), dir.file("sub/\u00c9.BAK")));
#else
  EXPECT_FALSE(SameFile(dir.file("sub/A.bak"), dir.file("sub/a.BAK")));
  EXPECT_FALSE(SameFile(dir.file("sub/a.jww"), dir.file("sub/A.JWW")));
#endif
}

// One holder at a time; the next one waits for it, and gets the lock once it is let go.
TEST(FileLockTest, AHeldLockKeepsOthersOutUntilItIsReleased) {
  ScratchDir dir;
  WriteFile(dir.file("plan.jww"), {1, 2, 3});
  FileLock first;
  ASSERT_EQ(first.Acquire(dir.file("plan.jww"), 0), 0);
  EXPECT_TRUE(first.Held());
  FileLock second;
  EXPECT_EQ(second.Acquire(dir.file("plan.jww"), 100), EWOULDBLOCK);
  EXPECT_FALSE(second.Held());
  // Readers are never kept out.
  EXPECT_EQ(ReadFile(dir.file("plan.jww")), (std::vector<uint8_t>{1, 2, 3}));
  first.Release();
  EXPECT_EQ(second.Acquire(dir.file("plan.jww"), 0), 0);
  FileLock missing;
  EXPECT_EQ(missing.Acquire(dir.file("missing.jww"), 0), ENOENT);
}

#ifndef _WIN32  // Windows cannot rename over a file while it is held
// A waiter whose file is replaced while it waits locks the new file, not the old one
// that the path no longer leads to.
TEST(FileLockTest, AWaiterLocksTheFileThatReplacedTheOneItWaitedFor) {
  ScratchDir dir;
  const std::string path = dir.file("plan.jww");
  WriteFile(path, {1});
  FileLock holder;
  ASSERT_EQ(holder.Acquire(path, 0), 0);
  FileLock waiter;
  int waited = -1;
  std::thread waiting([&] { waited = waiter.Acquire(path, 5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteFile(dir.file("new.jww"), {2});
  fs::rename(dir.path() / "new.jww", path);
  holder.Release();
  waiting.join();

  EXPECT_EQ(waited, 0);
  FileLock probe;
  EXPECT_EQ(probe.Acquire(path, 0), EWOULDBLOCK) << "the waiter holds the old file";
}
#endif

// Narrow paths go through the ANSI code page on Windows; the layer takes UTF-8 and
// the files must carry the very names given.
TEST(PlatformFiles, JapaneseFolderAndFileNamesAreKept) {
  ScratchDir dir;
  const std::string folder = dir.file("図面フォルダ");
  fs::create_directory(PathOfUtf8(folder));
  const std::string target = folder + "/平面図①.jww";
  AtomicFile file;
  ASSERT_EQ(file.Create(folder, 0666), 0);
  const uint8_t bytes[] = {'J', 'w', 'w'};
  ASSERT_EQ(WriteAll(file.Descriptor(), bytes, sizeof bytes), 0);
  ASSERT_EQ(file.Commit(target, nullptr), 0);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathOfUtf8(folder))) {
    names.push_back(Utf8OfPath(entry.path().filename()));
  }
  EXPECT_EQ(names, std::vector<std::string>{"平面図①.jww"});
  EXPECT_EQ(EntryKindOf(target), EntryKind::RegularFile);
  EXPECT_EQ(EntryKindOf(folder), EntryKind::Folder);
  EXPECT_TRUE(StampOfPath(target).has_value());
  const int in = OpenRegularForReading(target);
  ASSERT_GE(in, 0) << std::strerror(errno);
  char got[8] = {};
  EXPECT_EQ(ReadRetrying(in, got, sizeof got), 3);
  CloseDescriptor(in);
  EXPECT_EQ(RemoveFile(target), 0);
  EXPECT_TRUE(fs::is_empty(PathOfUtf8(folder)));
}

#ifdef _WIN32
DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(PathOfUtf8(path).c_str()); }

// A file written through the layer is a changed file: it carries the archive
// attribute that Windows backup tools look for, and never the hidden attribute of
// its temporary file. A read-only file in the way is replaced as on POSIX.
TEST(PlatformFiles, AWrittenFileIsMarkedForArchivingOnWindows) {
  ScratchDir dir;
  const std::string target = dir.file("plan.BAK");
  WriteFile(target, {1});
  ASSERT_TRUE(::SetFileAttributesW(PathOfUtf8(target).c_str(), FILE_ATTRIBUTE_READONLY));
  AtomicFile file;
  ASSERT_EQ(file.Create(Utf8OfPath(dir.path()), 0666), 0);
  EXPECT_NE(Attributes(file.TemporaryPath()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  ASSERT_EQ(file.Commit(target, nullptr), 0);
  const DWORD attributes = Attributes(target);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_ARCHIVE, 0u);
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u);
  EXPECT_TRUE(ReadFile(target).empty());
}
#endif

}  // namespace
}  // namespace tessaly
