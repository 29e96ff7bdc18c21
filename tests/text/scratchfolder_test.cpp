// Private scratch folders: made exclusively for this user, never through a link, and
// removed with only what they hold.
#include "text/scratchfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/testfiles.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path.string());
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteFile(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

mode_t Mode(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

bool IsLink(const fs::path& path) { return S_ISLNK(Mode(path)); }

TEST(ScratchFolderTest, EachCallMakesANewFolderForThisUserOnly) {
  ScratchDir dir;
  const fs::path first = MakeScratchFolder(dir.path(), "tessaly-");
  const fs::path second = MakeScratchFolder(dir.path(), "tessaly-");

  EXPECT_NE(first, second);
  for (const fs::path& made : {first, second}) {
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(made.filename().string().rfind("tessaly-", 0), 0u) << made;
    EXPECT_GT(made.filename().string().size(), std::string("tessaly-").size());
    EXPECT_TRUE(S_ISDIR(Mode(made)));
    EXPECT_EQ(Mode(made) & 07777, 0700u) << made;
  }
}

// The system's temporary folder is open to everyone, but its sticky bit keeps others
// from renaming or removing what is made in it.
TEST(ScratchFolderTest, AStickyFolderOpenToAllIsTrustedAsParent) {
  ScratchDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  const fs::path made = MakeScratchFolder(dir.path(), "x-");
  EXPECT_EQ(Mode(made) & 07777, 0700u);
}

struct UntrustedParent {
  const char* name;
  // Makes the parent inside `dir` from the folder `target`, and gives its path.
  std::function<fs::path(const fs::path& dir, const fs::path& target)> make;
};

TEST(ScratchFolderTest, AParentThatIsALinkOrOpenToOthersIsRefused) {
  const UntrustedParent cases[] = {
      {"a link to a folder",
       [](const fs::path& dir, const fs::path& target) {
         fs::create_directory_symlink(target, dir / "TEMP");
         return dir / "TEMP";
       }},
      {"a plain file",
       [](const fs::path& dir, const fs::path&) {
         WriteText(dir / "TEMP", "x");
         return dir / "TEMP";
       }},
      {"missing", [](const fs::path& dir, const fs::path&) { return dir / "TEMP"; }},
      {"writable by all",
       [](const fs::path&, const fs::path& target) {
         fs::permissions(target, fs::perms::all);
         return target;
       }},
      {"writable by its group",
       [](const fs::path&, const fs::path& target) {
         fs::permissions(target, fs::perms::owner_all | fs::perms::group_all);
         return target;
       }},
  };
  for (const UntrustedParent& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path target = dir.path() / "elsewhere";
    fs::create_directory(target);
    const fs::path parent = c.make(dir.path(), target);
    try {
      MakeScratchFolder(parent, "tessaly-");
      ADD_FAILURE() << "a folder was made in " << parent;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("cannot create a scratch folder in " + parent.string() + ": ", 0), 0u)
          << e.what();
    }
    EXPECT_TRUE(fs::is_empty(target));
  }
}

TEST(ScratchFolderTest, AParentOfAnotherUserIsRefused) {
  ScratchDir dir;
  const fs::path parent = dir.path() / "theirs";
  fs::create_directory(parent);
  fs::permissions(parent, fs::perms::owner_all);
  if (::chown(parent.c_str(), 4242, 4242) != 0) GTEST_SKIP() << "only root can give a folder away";
  EXPECT_THROW(MakeScratchFolder(parent, "tessaly-"), std::runtime_error);
  EXPECT_FALSE(MakeOwnFolder(parent));
}

TEST(ScratchFolderTest, OwnFolderIsMadeWhenMissingAndRefusedWhenNotPrivate) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& target)> prepare;
    bool usable;
    mode_t mode_after;  // of a usable folder: made for this user only, or left as it was
  };
  const Case cases[] = {
      {"missing", [](const fs::path&, const fs::path&) {}, true, 0700},
      {"an own folder closed to others",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
       },
       true, 0750},
      {"a link to an own folder",
       [](const fs::path& folder, const fs::path& target) { fs::create_directory_symlink(target, folder); },
       false, 0},
      {"a plain file", [](const fs::path& folder, const fs::path&) { WriteText(folder, "x"); }, false, 0},
      {"open to all",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms::all);
       },
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path folder = dir.path() / "TEMP";
    const fs::path target = dir.path() / "elsewhere";
    fs::create_directory(target);
    c.prepare(folder, target);
    EXPECT_EQ(MakeOwnFolder(folder), c.usable);
    if (c.usable) {
      EXPECT_EQ(Mode(folder) & 07777, c.mode_after);
    }
  }
}

TEST(ScratchFolderTest, RemovingTakesOnlyWhatTheFolderHolds) {
  ScratchDir dir;
  const fs::path outside = dir.path() / "outside";
  fs::create_directory(outside);
  WriteText(outside / "keep.bmp", "precious");
  const fs::path folder = MakeScratchFolder(dir.path(), "tessaly-");
  WriteText(folder / "pic.bmp", "image");
  fs::create_directory(folder / "inner");
  WriteText(folder / "inner" / "deep.bmp", "image");
  fs::create_symlink(outside / "keep.bmp", folder / "file-link.bmp");
  fs::create_directory_symlink(outside, folder / "folder-link");

  EXPECT_TRUE(RemoveScratchFolder(folder));

  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_EQ(Text(outside / "keep.bmp"), "precious");
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(RemoveScratchFolder(folder));  // already gone: nothing is left
}

TEST(ScratchFolderTest, AFolderThatIsALinkIsNotRemovedNorEmptied) {
  ScratchDir dir;
  const fs::path target = dir.path() / "elsewhere";
  fs::create_directory(target);
  WriteText(target / "keep.bmp", "precious");
  const fs::path link = dir.path() / "tessaly-link";
  fs::create_directory_symlink(target, link);

  EXPECT_FALSE(RemoveScratchFolder(link));

  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(Text(target / "keep.bmp"), "precious");
}

TEST(ScratchFolderTest, ASharedFolderIsRemovedOnlyWhenEmptyAndNeverThroughALink) {
  ScratchDir dir;
  const fs::path empty = dir.path() / "empty";
  const fs::path full = dir.path() / "full";
  const fs::path link = dir.path() / "link";
  fs::create_directory(empty);
  fs::create_directory(full);
  WriteText(full / "other.bmp", "x");
  fs::create_directory_symlink(empty, link);

  EXPECT_FALSE(RemoveFolderIfEmpty(link));
  EXPECT_TRUE(IsLink(link));
  EXPECT_FALSE(RemoveFolderIfEmpty(full));
  EXPECT_TRUE(fs::exists(full / "other.bmp"));
  EXPECT_TRUE(RemoveFolderIfEmpty(empty));
  EXPECT_FALSE(fs::exists(empty));
}

TEST(ScratchFolderTest, NothingCanBeCreatedBelowTheNoFolderPlace) {
  const std::string path = NoScratchFolder() + "pic.bmp";
  EXPECT_EQ(NoScratchFolder().back(), '/');
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(file, nullptr);
  if (file) std::fclose(file);
}

TEST(ScratchFolderTest, TheSystemTemporaryFolderFollowsTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved ? saved : "";
  ::setenv("TMPDIR", "/some/where", 1);
  EXPECT_EQ(SystemTempFolder(), fs::path("/some/where"));
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(SystemTempFolder(), fs::path("/tmp"));
  if (saved) {
    ::setenv("TMPDIR", before.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace tessaly::test
