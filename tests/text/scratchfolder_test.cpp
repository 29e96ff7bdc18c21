// Private scratch folders: made exclusively for this user, never through a link, and
// removed with only what they hold.
#include "text/scratchfolder.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/testfiles.h"
#include "text/platform.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Real folders inside a fresh ScratchDir are used to check how scratch folders are made, refused
// and removed. Results are read back with std::filesystem and lstat rather than through the
// functions under test, and links are examined without being followed. Folders outside the scratch
// folder act as witnesses: they must keep their contents, or stay empty, whatever the call did.
// Where a system lacks links, mode bits or the right to change an owner, the cases that need them
// are skipped or compiled out.
std::string Text(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path.string());
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteFile(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

#ifndef _WIN32
// lstat describes a link itself, not its target. The result includes the file type bits, so
// callers mask it with 07777 before comparing permissions.
mode_t Mode(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}
#endif

// symlink_status does not follow the link, so one whose target is gone still counts as a link.
bool IsLink(const fs::path& path) { return fs::is_symlink(fs::symlink_status(path)); }

TEST(ScratchFolderTest, EachCallMakesANewFolderForThisUserOnly) {
  ScratchDir dir;
  const fs::path first = MakeScratchFolder(dir.path(), "tessaly-");
  // The same parent and prefix are given twice, so only the part after the prefix can keep the
  // names apart.
  const fs::path second = MakeScratchFolder(dir.path(), "tessaly-");

  EXPECT_NE(first, second);
  for (const fs::path& made : {first, second}) {
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(made.filename().string().rfind("tessaly-", 0), 0u) << made;
    EXPECT_GT(made.filename().string().size(), std::string("tessaly-").size());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(made)));
#ifndef _WIN32  // a Windows folder inherits the access list of its parent (the user's own)
    // The mask 07777 covers the set-id and sticky bits too, so 0700 also says that none of these
    // is set.
    EXPECT_EQ(Mode(made) & 07777, 0700u) << made;
#endif
  }
}

// The system's temporary folder is open to everyone, but its sticky bit keeps others
// from renaming or removing what is made in it.
TEST(ScratchFolderTest, AStickyFolderOpenToAllIsTrustedAsParent) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no sticky bit nor mode bits";
#else
  ScratchDir dir;
  // chmod is not subject to the umask, so the parent really gets 01777: writable by all, with the
  // sticky bit.
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  const fs::path made = MakeScratchFolder(dir.path(), "x-");
  EXPECT_EQ(Mode(made) & 07777, 0700u);
#endif
}

// A way to build one parent that MakeScratchFolder must refuse. Each case runs in its own
// ScratchDir, and `target` has to be empty afterwards, whether it is the parent itself or a folder
// the parent links to.
struct UntrustedParent {
  const char* name;
  // Makes the parent inside `dir` from the folder `target`, and gives its path.
  std::function<fs::path(const fs::path& dir, const fs::path& target)> make;
};

TEST(ScratchFolderTest, AParentThatIsALinkOrOpenToOthersIsRefused) {
  {
    // Links are tried once up front, in a folder of their own, so a system without them skips the
    // test before the table starts.
    ScratchDir probe;
    TESSALY_LINK_OR_SKIP(probe.path(), probe.path() / "link");
  }
  const std::vector<UntrustedParent> cases = {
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
#ifndef _WIN32  // Windows folders have access lists, not mode bits
      {"writable by all",
       [](const fs::path&, const fs::path& target) {
         // This is 0777 without the sticky bit; with that bit, the same permissions are accepted
         // in the test above.
         fs::permissions(target, fs::perms::all);
         return target;
       }},
      {"writable by its group",
       [](const fs::path&, const fs::path& target) {
         // Mode 0770 gives others nothing, so write access for the group is reason enough to
         // refuse.
         fs::permissions(target, fs::perms::owner_all | fs::perms::group_all);
         return target;
       }},
#endif
  };
  for (const UntrustedParent& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path target = dir.path() / "elsewhere";
    fs::create_directory(target);
    const fs::path parent = c.make(dir.path(), target);
    try {
      MakeScratchFolder(parent, "tessaly-");
      // Reached only if MakeScratchFolder did not throw.
      ADD_FAILURE() << "a folder was made in " << parent;
    } catch (const std::runtime_error& e) {
      // Only the start of the message is fixed, up to the parent's path in UTF-8 and a colon; the
      // reason after it differs from case to case.
      EXPECT_EQ(std::string(e.what()).rfind("cannot create a scratch folder in " + Utf8OfPath(parent) + ": ", 0), 0u)
          << e.what();
    }
    // A folder made through the link, or made before the parent was checked, would be found here.
    EXPECT_TRUE(fs::is_empty(target));
  }
}

TEST(ScratchFolderTest, AParentOfAnotherUserIsRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows folders have access lists, not an owner's id to change";
#else
  ScratchDir dir;
  const fs::path parent = dir.path() / "theirs";
  fs::create_directory(parent);
  // With mode 0700 the permissions give no cause for refusal, which leaves the owner as the only
  // one.
  fs::permissions(parent, fs::perms::owner_all);
  if (::chown(parent.c_str(), 4242, 4242) != 0) GTEST_SKIP() << "only root can give a folder away";
  EXPECT_THROW(MakeScratchFolder(parent, "tessaly-"), std::runtime_error);
  // The two functions report refusal differently: MakeScratchFolder throws, MakeOwnFolder returns
  // false.
  EXPECT_FALSE(MakeOwnFolder(parent));
#endif
}

TEST(ScratchFolderTest, OwnFolderIsMadeWhenMissingAndRefusedWhenNotPrivate) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& target)> prepare;
    bool usable;
    unsigned mode_after;  // of a usable folder: made for this user only, or left as it was
  };
  ScratchDir probe;
  // The answer is kept rather than skipping the test, because the other cases do not need links.
  const bool links = MakeLink(probe.path(), probe.path() / "link");
  std::vector<Case> cases = {
      {"missing", [](const fs::path&, const fs::path&) {}, true, 0700},
#ifndef _WIN32  // Windows folders have access lists, not mode bits
      {"an own folder closed to others",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         // Mode 0750 lets the group look but not write. The folder is accepted and must still be
         // 0750 afterwards, so MakeOwnFolder may not tighten an existing folder to 0700.
         fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
       },
       true, 0750},
#endif
      {"a link to an own folder",
       [](const fs::path& folder, const fs::path& target) { fs::create_directory_symlink(target, folder); },
       false, 0},
      {"a plain file", [](const fs::path& folder, const fs::path&) { WriteText(folder, "x"); }, false, 0},
#ifndef _WIN32
      {"open to all",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms::all);
       },
       false, 0},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases are picked by the word "link" in their name, so a new case that needs links must have
    // it there.
    if (!links && std::string(c.name).find("link") != std::string::npos) continue;
    ScratchDir dir;
    const fs::path folder = dir.path() / "TEMP";
    const fs::path target = dir.path() / "elsewhere";
    // The target has to exist before `prepare` runs, since the link case points to it.
    fs::create_directory(target);
    c.prepare(folder, target);
    EXPECT_EQ(MakeOwnFolder(folder), c.usable);
#ifndef _WIN32
    if (c.usable) {
      EXPECT_EQ(Mode(folder) & 07777, c.mode_after);
    }
#else
    (void)c.mode_after;
    if (c.usable) {
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
    }
#endif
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
  // Both kinds of link lead out of the folder. Removal must delete the links themselves; following
  // either would destroy keep.bmp or empty `outside`.
  TESSALY_LINK_OR_SKIP(outside / "keep.bmp", folder / "file-link.bmp");
  fs::create_directory_symlink(outside, folder / "folder-link");

  EXPECT_TRUE(RemoveScratchFolder(folder));

  // Without symlink_status, a dangling link left at this path would pass for a removed folder.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_EQ(Text(outside / "keep.bmp"), "precious");
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(RemoveScratchFolder(folder));  // already gone: nothing is left
}

#ifndef _WIN32  // POSIX signals; Ctrl-C reaches the console handler on Windows
// A process ended by a signal takes its scratch folder with it, images and all, and
// still ends by that signal.
TEST(ScratchFolderTest, ASignalRemovesTheProcesssScratchFolder) {
  // A signal ends the process that receives it, so each one gets a child and a ScratchDir of its
  // own.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(signal_number);
    ScratchDir dir;
    // Through this pipe the child reports that its folder is filled; without it the signal could
    // arrive before there was anything to remove.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(report[0]);
      // The cleanup is installed before the folder is made, so the folder exists at no time
      // without it.
      InstallTemporaryFileCleanup();
      const fs::path folder = MakeScratchFolder(dir.path(), "tessaly-cli-");
      WriteText(folder / "pic.bmp", "image");
      // These bytes are not valid UTF-8, so the cleanup has to cope with names that cannot be read
      // as such.
      WriteText(folder / "\x82\xa0.bmp", "image");  // a Shift-JIS name, as on POSIX
      const char ready = 'r';
      (void)::write(report[1], &ready, 1);
      // pause returns after a handled signal, so the loop keeps the child here until a signal ends
      // it, and it never runs on into the parent's part of the test.
      for (;;) ::pause();
    }
    ::close(report[1]);
    char ready = 0;
    // read blocks until the child is ready. As the parent has closed its own writing end, a child
    // that dies early makes read return 0, and the test fails instead of hanging.
    ASSERT_EQ(::read(report[0], &ready, 1), 1);
    ::close(report[0]);
    // Exactly one entry shows that the folder was there; otherwise the check for an empty folder
    // at the end would prove nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);

    // A handler that cleaned up and then called exit would fail here, since the parent must see
    // death by signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    // Death by a signal runs no destructors, so the child's ScratchDir cannot have done this
    // removal.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}
#endif

TEST(ScratchFolderTest, AFolderThatIsALinkIsNotRemovedNorEmptied) {
  ScratchDir dir;
  const fs::path target = dir.path() / "elsewhere";
  fs::create_directory(target);
  WriteText(target / "keep.bmp", "precious");
  const fs::path link = dir.path() / "tessaly-link";
  TESSALY_LINK_OR_SKIP(target, link);

  // The link is refused as a whole: it stays in place, and the file behind it is untouched.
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
  TESSALY_LINK_OR_SKIP(empty, link);

  // The link is tried while its target is still empty, so the refusal can only come from the link.
  // Removing `empty` first would leave the link dangling and weaken this check.
  EXPECT_FALSE(RemoveFolderIfEmpty(link));
  EXPECT_TRUE(IsLink(link));
  EXPECT_FALSE(RemoveFolderIfEmpty(full));
  EXPECT_TRUE(fs::exists(full / "other.bmp"));
  EXPECT_TRUE(RemoveFolderIfEmpty(empty));
  EXPECT_FALSE(fs::exists(empty));
}

TEST(ScratchFolderTest, NothingCanBeCreatedBelowTheNoFolderPlace) {
  // The name is appended without a separator, so the string from NoScratchFolder must end in '/',
  // as checked next.
  const std::string path = NoScratchFolder() + "pic.bmp";
  EXPECT_EQ(NoScratchFolder().back(), '/');
  // Mode "wb" creates a missing file, so a null result means that the place itself does not allow
  // one.
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(file, nullptr);
  if (file) std::fclose(file);
}

#ifdef _WIN32
// GetTempPath reads TMP first; the folder comes without its trailing backslash.
TEST(ScratchFolderTest, TheSystemTemporaryFolderFollowsTmp) {
  const char* saved = std::getenv("TMP");
  // Copied because changing the variable may invalidate the pointer from getenv.
  const std::string before = saved ? saved : "";
  ASSERT_EQ(::_putenv_s("TMP", "C:\\some\\where"), 0);
  EXPECT_EQ(SystemTempFolder(), fs::path(L"C:\\some\\where"));
  ::_putenv_s("TMP", before.c_str());
}
#else
TEST(ScratchFolderTest, TheSystemTemporaryFolderFollowsTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  // The value is copied before setenv can invalidate the pointer; later `saved` is only tested for
  // null.
  const std::string before = saved ? saved : "";
  ::setenv("TMPDIR", "/some/where", 1);
  EXPECT_EQ(SystemTempFolder(), fs::path("/some/where"));
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(SystemTempFolder(), fs::path("/tmp"));
  // A variable that was not set before is removed again, not left behind with an empty value.
  if (saved) {
    ::setenv("TMPDIR", before.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}
#endif

}  // namespace
}  // namespace tessaly::test
