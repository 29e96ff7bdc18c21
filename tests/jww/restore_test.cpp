#include "jww/restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "support/testfiles.h"
#include "text/platform.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

const std::vector<uint8_t> kConverted = {'c', 'o', 'n', 'v', 0x1A, 0};
const std::vector<uint8_t> kOriginal = {'o', 'r', 'i', 'g', 'i', 'n', 'a', 'l'};
const std::vector<uint8_t> kEarlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};

// The names in a folder, sorted.
std::vector<std::string> Listing(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(Utf8OfPath(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files that hold a drawing set aside by a restore.
std::vector<std::string> AsideFiles(const ScratchDir& dir) {
  std::vector<std::string> found;
  for (const std::string& name : Listing(dir)) {
    if (name.starts_with(kAsidePrefix)) found.push_back(dir.file(name));
  }
  return found;
}

// Files that an earlier restore may have left: one under the name older versions used,
// one under the name this one uses.
void LeaveEarlierAsideFiles(const ScratchDir& dir) {
  WriteFile(dir.file(".plan.jww.tessaly-current"), kEarlier);
  WriteFile(dir.file(std::string(kAsidePrefix) + "0123456789abcdef"), kEarlier);
}

void ExpectEarlierAsideFilesUntouched(const ScratchDir& dir) {
  EXPECT_EQ(ReadFile(dir.file(".plan.jww.tessaly-current")), kEarlier);
  EXPECT_EQ(ReadFile(dir.file(std::string(kAsidePrefix) + "0123456789abcdef")), kEarlier);
}

TEST(RestoreFromBackupTest, SwapsTheDrawingAndItsBackupAndLeavesNothingAside) {
  ScratchDir dir;
  const std::string drawing = dir.file("plan.jww");
  WriteFile(drawing, kConverted);
  WriteFile(dir.file("plan.BAK"), kOriginal);

  const RestoreResult result = RestoreFromBackup(drawing);

  EXPECT_TRUE(result.Restored) << result.Error;
  EXPECT_EQ(result.Error, "");
  EXPECT_EQ(ReadFile(drawing), kOriginal);
  EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kConverted);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u) << "a copy set aside was left in the folder";
}

// Refusals change neither file.
TEST(RestoreFromBackupTest, RefusesAMissingBackupOrOneThatIsTheDrawingItself) {
  ScratchDir dir;
  const std::string drawing = dir.file("plan.jww");
  WriteFile(drawing, kConverted);

  RestoreResult result = RestoreFromBackup(drawing);
  EXPECT_FALSE(result.Restored);
  EXPECT_NE(result.Error.find("plan.BAK"), std::string::npos) << result.Error;
  EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::NotFound));
  EXPECT_EQ(result.Reason.Path, dir.file("plan.BAK"));
  EXPECT_EQ(result.FailedStep, RestoreResult::Step::FindBackup);
  EXPECT_EQ(ReadFile(drawing), kConverted);

  std::filesystem::create_hard_link(drawing, dir.file("plan.BAK"));
  result = RestoreFromBackup(drawing);
  EXPECT_FALSE(result.Restored);
  EXPECT_NE(result.Error.find("the drawing itself"), std::string::npos) << result.Error;
  EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::SameFile));
  EXPECT_EQ(ReadFile(drawing), kConverted);
}

// Files left by an earlier restore that could not finish hold drawings: a new
// restore sets the current drawing aside under a name of its own.
TEST(RestoreFromBackupTest, FilesLeftAsideByAnEarlierRestoreAreNeverTouched) {
  ScratchDir dir;
  WriteFile(dir.file("plan.jww"), kConverted);
  WriteFile(dir.file("plan.BAK"), kOriginal);
  LeaveEarlierAsideFiles(dir);

  const RestoreResult result = RestoreFromBackup(dir.file("plan.jww"));

  EXPECT_TRUE(result.Restored) << result.Error;
  EXPECT_EQ(ReadFile(dir.file("plan.jww")), kOriginal);
  EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kConverted);
  ExpectEarlierAsideFilesUntouched(dir);
  EXPECT_EQ(Listing(dir).size(), 4u);
}

#ifndef _WIN32
// A full disk at the first step (a file size limit stands in for it: the copy aside
// is cut short): nothing is restored, nothing is lost, the half copy goes.
TEST(RestoreFromBackupTest, AFullDiskAtTheFirstStepChangesNothing) {
  ScratchDir dir;
  const std::vector<uint8_t> big(5000, 'c');
  WriteFile(dir.file("plan.jww"), big);
  WriteFile(dir.file("plan.BAK"), kOriginal);
  LeaveEarlierAsideFiles(dir);
  const std::vector<std::string> before = Listing(dir);
  RestoreResult result;
  test::WithFileSizeLimit(3000, [&] { result = RestoreFromBackup(dir.file("plan.jww")); });

  EXPECT_FALSE(result.Restored);
  EXPECT_NE(result.Error.find("the current drawing could not be copied aside"), std::string::npos)
      << result.Error;
  EXPECT_EQ(result.KeptAt, "");
  EXPECT_EQ(ReadFile(dir.file("plan.jww")), big);
  EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kOriginal);
  ExpectEarlierAsideFilesUntouched(dir);
  EXPECT_EQ(Listing(dir), before);
}

int g_report_fd = -1;
int g_commits_to_pass = 0;

// Lets `g_commits_to_pass` replacements through, then tells the parent and waits to
// be killed right before the next one.
void StopBeforeACommit(const char*) {
  if (g_commits_to_pass-- > 0) return;
  const char ready = 'r';
  (void)::write(g_report_fd, &ready, 1);
  for (;;) ::pause();
}

// Runs the restore in a child killed by SIGTERM right before its replacement number
// `commits_passed` + 1: 0 is the backup about to be copied over the drawing, 1 the
// drawing set aside about to become the backup.
bool KillRestoreBeforeCommit(const std::string& drawing, int commits_passed) {
  int report[2];
  if (::pipe(report) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    g_report_fd = report[1];
    g_commits_to_pass = commits_passed;
    InstallTemporaryFileCleanup();
    SetBeforeCommitHook(StopBeforeACommit);
    RestoreFromBackup(drawing);
    ::_exit(3);  // the hook never returns the last time: reaching this is a failure
  }
  ::close(report[1]);
  char ready = 0;
  const bool reported = ::read(report[0], &ready, 1) == 1;
  ::close(report[0]);
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  return reported && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
}

// A kill between the steps leaves every drawing in a complete file, the one set
// aside included, and a later restore neither overwrites nor deletes that file.
TEST(RestoreFromBackupTest, AKillBetweenTheStepsLosesNoDrawing) {
  struct Case {
    const char* name;
    int commits_passed;
    std::vector<uint8_t> drawing_after_kill;
  };
  const Case cases[] = {
      {"set aside, the backup not yet over the drawing", 0, kConverted},
      {"the backup over the drawing, the drawing set aside not yet the backup", 1, kOriginal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteFile(dir.file("plan.jww"), kConverted);
    WriteFile(dir.file("plan.BAK"), kOriginal);

    ASSERT_TRUE(KillRestoreBeforeCommit(dir.file("plan.jww"), c.commits_passed));

    EXPECT_EQ(ReadFile(dir.file("plan.jww")), c.drawing_after_kill);
    EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kOriginal);
    const std::vector<std::string> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u) << "the converted drawing must be kept aside";
    EXPECT_EQ(ReadFile(aside[0]), kConverted);
    EXPECT_EQ(Listing(dir).size(), 3u) << "a temporary file was left";

    // Run again: the backup returns once more, and the file aside stays as it was.
    const RestoreResult again = RestoreFromBackup(dir.file("plan.jww"));
    EXPECT_TRUE(again.Restored) << again.Error;
    EXPECT_EQ(ReadFile(dir.file("plan.jww")), kOriginal);
    EXPECT_EQ(ReadFile(aside[0]), kConverted);
    EXPECT_EQ(AsideFiles(dir), aside);
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// The restored drawing keeps its own permissions whatever the backup's; the drawing
// it replaces becomes a backup as private as it was.
TEST(RestoreFromBackupTest, TheDrawingKeepsItsPermissionsAndTheBackupTakesThem) {
  struct Case {
    mode_t drawing, backup;
  };
  for (const Case& c : {Case{0600, 0644}, Case{0640, 0600}, Case{0664, 0644}}) {
    SCOPED_TRACE(std::to_string(c.drawing) + " " + std::to_string(c.backup));
    ScratchDir dir;
    WriteFile(dir.file("plan.jww"), kConverted);
    WriteFile(dir.file("plan.BAK"), kOriginal);
    ASSERT_EQ(::chmod(dir.file("plan.jww").c_str(), c.drawing), 0);
    ASSERT_EQ(::chmod(dir.file("plan.BAK").c_str(), c.backup), 0);

    ASSERT_TRUE(RestoreFromBackup(dir.file("plan.jww")).Restored);

    EXPECT_EQ(ModeOf(dir.file("plan.jww")), c.drawing);
    EXPECT_EQ(ModeOf(dir.file("plan.BAK")), c.drawing);
    EXPECT_EQ(ReadFile(dir.file("plan.jww")), kOriginal);
  }
}

// A drawing of 250 bytes has a backup name of 250 bytes; the name aside is short.
TEST(RestoreFromBackupTest, ADrawingWithALongNameIsRestored) {
  ScratchDir dir;
  const std::string stem(246, 'n');
  WriteFile(dir.file(stem + ".jww"), kConverted);
  WriteFile(dir.file(stem + ".BAK"), kOriginal);

  const RestoreResult result = RestoreFromBackup(dir.file(stem + ".jww"));

  EXPECT_TRUE(result.Restored) << result.Error;
  EXPECT_EQ(ReadFile(dir.file(stem + ".jww")), kOriginal);
  EXPECT_EQ(ReadFile(dir.file(stem + ".BAK")), kConverted);
}
#endif  // _WIN32

// A destination that is a link: the file behind it is restored and the link stays,
// as a save writes through it. The backup is beside the link, where the save made it.
TEST(RestoreFromBackupTest, ALinkAtTheDestinationIsFollowed) {
  ScratchDir dir;
  fs::create_directory(dir.path() / "real");
  WriteFile(dir.file("real/drawing.jww"), kConverted);
  WriteFile(dir.file("plan.BAK"), kOriginal);
  TESSALY_LINK_OR_SKIP(dir.path() / "real" / "drawing.jww", dir.path() / "plan.jww");

  const RestoreResult result = RestoreFromBackup(dir.file("plan.jww"));

  EXPECT_TRUE(result.Restored) << result.Error;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "plan.jww"));
  EXPECT_EQ(ReadFile(dir.file("real/drawing.jww")), kOriginal);
  EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kConverted);
  EXPECT_TRUE(AsideFiles(dir).empty());
  EXPECT_EQ(fs::directory_entry(dir.path() / "real").exists(), true);
  size_t in_real = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "real")) ++in_real;
  EXPECT_EQ(in_real, 1u) << "a copy set aside was left beside the drawing";
}

// The destination is gone but its backup is there: the backup makes it again and stays.
TEST(RestoreFromBackupTest, AMissingDestinationIsMadeFromItsBackup) {
  ScratchDir dir;
  WriteFile(dir.file("plan.BAK"), kOriginal);

  const RestoreResult result = RestoreFromBackup(dir.file("plan.jww"));

  EXPECT_TRUE(result.Restored) << result.Error;
  EXPECT_EQ(ReadFile(dir.file("plan.jww")), kOriginal);
  EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kOriginal);
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"plan.BAK", "plan.jww"}));
}

// A read-only drawing or backup is refused as a save refuses a read-only drawing,
// before anything is written.
TEST(RestoreFromBackupTest, AReadOnlyDrawingOrBackupIsRefused) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
#endif
  for (const char* read_only : {"plan.jww", "plan.BAK"}) {
    SCOPED_TRACE(read_only);
    ScratchDir dir;
    WriteFile(dir.file("plan.jww"), kConverted);
    WriteFile(dir.file("plan.BAK"), kOriginal);
    fs::permissions(PathOfUtf8(dir.file(read_only)),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const RestoreResult result = RestoreFromBackup(dir.file("plan.jww"));

    EXPECT_FALSE(result.Restored);
    EXPECT_EQ(result.Error, dir.file(read_only) + ": Permission denied");
    EXPECT_EQ(ReadFile(dir.file("plan.jww")), kConverted);
    EXPECT_EQ(ReadFile(dir.file("plan.BAK")), kOriginal);
    EXPECT_EQ(Listing(dir).size(), 2u);
  }
}

}  // namespace
}  // namespace tessaly
