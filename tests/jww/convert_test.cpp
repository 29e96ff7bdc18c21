#include "jww/convert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "jww/loadsave.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::SlotDrawing;
using test::SlotHeaderValues;
using test::WriteFile;

// File times are kept to the nanosecond on Linux, in 100-nanosecond ticks on Windows.
#ifdef _WIN32
constexpr std::chrono::nanoseconds kSmallestTimeStep{100};
#else
constexpr std::chrono::nanoseconds kSmallestTimeStep{1};
#endif

TEST(BackupPathForTest, ReplacesTheExtensionOfTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"plan.jww", "plan.BAK"},
      {"/home/a/plan.JWW", "/home/a/plan.BAK"},
      {"/home/a/plan.jww.bak", "/home/a/plan.jww.BAK"},
      {"/home/a.b/plan", "/home/a.b/plan.BAK"},  // a dot in a folder name is no extension
      {"plan", "plan.BAK"},
      {"/home/a/.jww", "/home/a/.BAK"},
#ifdef _WIN32  // backslashes and drive letters split a path as '/' does
      {"C:\\a.b\\plan", "C:\\a.b\\plan.BAK"},
      {"C:\\a.b/plan", "C:\\a.b/plan.BAK"},
      {"C:\\図面.v2\\平面図.jww", "C:\\図面.v2\\平面図.BAK"},
      {"D:plan.jww", "D:plan.BAK"},
      {"D:.jww", "D:.BAK"},
      {"\\\\server\\share.x\\plan", "\\\\server\\share.x\\plan.BAK"},
#endif
  };
  for (const auto& [path, backup] : cases) EXPECT_EQ(BackupPathFor(path), backup) << path;
}

bool SameColor(const TEntJwwColorExNo& a, const TEntJwwColorExNo& b) {
  return a.ScreenColor == b.ScreenColor && a.ScreenWidth == b.ScreenWidth && a.Name == b.Name &&
         a.PrintColor == b.PrintColor && a.PrintWidth == b.PrintWidth &&
         a.PrintPointRadius == b.PrintPointRadius;
}

bool SameLineType(const TEntJwwLineTypeExNo& a, const TEntJwwLineTypeExNo& b) {
  return a.Pattern == b.Pattern && a.DotsPerUnit == b.DotsPerUnit && a.Pitch == b.Pitch &&
         a.PrintPitch == b.PrintPitch && a.Name == b.Name && a.SegmentCount == b.SegmentCount &&
         a.Segments == b.Segments;
}

TEST(CopySlotsTest, CopiesTheSelectedSlotsWholeAndNothingElse) {
  const TJwwData source = SlotHeaderValues("s", 1, StringForm::ShiftJis);
  const TJwwData original = SlotHeaderValues("d", 2, StringForm::ShiftJis);
  TJwwData destination = original;
  SlotSelection selection;
  selection.ColorSlots = {17, 100, 256};
  selection.LineTypeSlots = {17, 32};

  CopySlots(source, destination, selection);

  for (int n = 0; n < 257; ++n) {
    const bool copied = n == 17 || n == 100 || n == 256;
    EXPECT_TRUE(SameColor(destination.SxfColors[n], (copied ? source : original).SxfColors[n])) << n;
  }
  for (int n = 0; n < 33; ++n) {
    const bool copied = n == 17 || n == 32;
    EXPECT_TRUE(SameLineType(destination.SxfLineTypes[n], (copied ? source : original).SxfLineTypes[n]))
        << n;
  }
}

TEST(CopySlotsTest, IgnoresSlotsOutsideTheUserRange) {
  const TJwwData source = SlotHeaderValues("s", 1, StringForm::ShiftJis);
  const TJwwData original = SlotHeaderValues("d", 2, StringForm::ShiftJis);
  TJwwData destination = original;
  SlotSelection selection;
  selection.ColorSlots = {0, 16, 257, -1};
  selection.LineTypeSlots = {16, 33};

  CopySlots(source, destination, selection);

  for (int n = 0; n < 257; ++n) EXPECT_TRUE(SameColor(destination.SxfColors[n], original.SxfColors[n]));
  for (int n = 0; n < 33; ++n) {
    EXPECT_TRUE(SameLineType(destination.SxfLineTypes[n], original.SxfLineTypes[n]));
  }
}

class ConvertDestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    destination_.Context.TempFolder = dir_.path().string() + "/";
    SlotDrawing drawing;
    drawing.version = 600;
    drawing.values = SlotHeaderValues("dst", 2, StringForm::ShiftJis);
    drawing.lines = {test::Attr{0, 1, 117}, test::Attr{0, 47, 1}};
    original_bytes_ = test::SlotDrawingBytes(drawing);
    WriteFile(path_, original_bytes_);
    ASSERT_TRUE(destination_.Load(path_)) << destination_.LastError();
    source_ = SlotHeaderValues("src", 1, StringForm::ShiftJis);
    selection_.ColorSlots = {17, 18};
  }

  ScratchDir dir_;
  std::string path_ = dir_.file("plan.jww");
  std::vector<uint8_t> original_bytes_;
  TJwwData source_;
  TJwwData destination_;
  SlotSelection selection_;
};

TEST_F(ConvertDestinationTest, BacksUpCopiesAndSavesAtTheDestinationsVersion) {
  std::vector<ConvertStep> steps;
  std::vector<bool> backup_present_at_step;
  const ConvertResult result =
      ConvertDestination(source_, destination_, path_, selection_, true, [&](ConvertStep step) {
        steps.push_back(step);
        backup_present_at_step.push_back(std::filesystem::exists(dir_.file("plan.BAK")));
      });

  EXPECT_TRUE(result.Saved) << result.Error;
  EXPECT_TRUE(result.BackupMade);
  EXPECT_EQ(result.BackupPath, dir_.file("plan.BAK"));
  // The backup is made once the new file is written, right before it replaces the
  // destination; each step is announced before it runs.
  EXPECT_EQ(steps, (std::vector<ConvertStep>{ConvertStep::Backup, ConvertStep::Save}));
  EXPECT_EQ(backup_present_at_step, (std::vector<bool>{false, false}));
  EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), original_bytes_);
  EXPECT_TRUE(destination_.Context.BindImagesEnabled) << "its images are written back";

  TJwwData reloaded;
  ASSERT_TRUE(reloaded.Load(path_)) << reloaded.LastError();
  EXPECT_EQ(reloaded.Header.Version, 600);
  EXPECT_TRUE(SameColor(reloaded.SxfColors[17], source_.SxfColors[17]));
  EXPECT_TRUE(SameColor(reloaded.SxfColors[18], source_.SxfColors[18]));
  EXPECT_TRUE(SameColor(reloaded.SxfColors[19], SlotHeaderValues("dst", 2, StringForm::ShiftJis).SxfColors[19]));
  EXPECT_EQ(reloaded.Lines().size(), 2u);
}

TEST_F(ConvertDestinationTest, WithoutBackupNoBackupStepAndNoFile) {
  std::vector<ConvertStep> steps;
  const ConvertResult result = ConvertDestination(source_, destination_, path_, selection_, false,
                                                  [&](ConvertStep step) { steps.push_back(step); });
  EXPECT_TRUE(result.Saved);
  EXPECT_FALSE(result.BackupMade);
  EXPECT_EQ(steps, std::vector<ConvertStep>{ConvertStep::Save});
  EXPECT_FALSE(std::filesystem::exists(dir_.file("plan.BAK")));
}

TEST_F(ConvertDestinationTest, AFailedSaveSaysWhyAndLeavesTheFileAsItWas) {
  destination_.Context.SaveFailureAfter = 100;
  const ConvertResult result = ConvertDestination(source_, destination_, path_, selection_);

  EXPECT_FALSE(result.Saved);
  EXPECT_NE(result.Error.find("No space left on device"), std::string::npos) << result.Error;
  EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::DiskFull));
  EXPECT_EQ(result.Reason.Path, path_);
  EXPECT_EQ(result.Reason.Access, FileAccess::Writing);
  // No backup replaces the previous one for a save that did not happen.
  EXPECT_FALSE(result.BackupMade);
  EXPECT_EQ(ReadFile(path_), original_bytes_);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("plan.BAK")));
}

// Without its backup the destination is not touched, and the document keeps its own
// slots; the caller may go on without a backup.
TEST_F(ConvertDestinationTest, ABackupThatCannotBeMadeStopsBeforeTheCopy) {
  std::filesystem::create_directory(dir_.file("plan.BAK"));
  const TJwwData loaded = destination_;

  const ConvertResult result = ConvertDestination(source_, destination_, path_, selection_);

  EXPECT_TRUE(result.BackupFailed);
  EXPECT_FALSE(result.BackupMade);
  EXPECT_FALSE(result.Saved);
  EXPECT_NE(result.Error.find("cannot back up to " + dir_.file("plan.BAK")), std::string::npos)
      << result.Error;
  EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::IsFolder));
  EXPECT_EQ(result.Reason.Path, dir_.file("plan.BAK"));
  EXPECT_EQ(result.Error, result.Reason.Description());
  EXPECT_EQ(ReadFile(path_), original_bytes_);
  EXPECT_TRUE(SameColor(destination_.SxfColors[17], loaded.SxfColors[17]));

  const ConvertResult without = ConvertDestination(source_, destination_, path_, selection_, false);
  EXPECT_TRUE(without.Saved) << without.Error;
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("plan.BAK")));
}

// Restoring slots from the backup: the backup of the destination would be written
// over the source drawing. Nothing is done, also when the backup is reached through
// a link.
TEST_F(ConvertDestinationTest, ABackupThatWouldReplaceTheSourceIsNotMade) {
  for (bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "link" : "same name");
    const std::string source_file = through_link ? dir_.file("elsewhere.jww") : dir_.file("plan.BAK");
    std::filesystem::remove(dir_.file("plan.BAK"));
    WriteFile(source_file, original_bytes_);
    if (through_link && !test::MakeLink(source_file, dir_.file("plan.BAK"))) continue;
    TJwwData source;
    ASSERT_TRUE(source.Load(dir_.file("plan.BAK"))) << source.LastError();

    const ConvertResult result = ConvertDestination(source, destination_, path_, selection_);

    EXPECT_TRUE(result.BackupWouldReplaceSource);
    EXPECT_TRUE(result.BackupFailed);
    EXPECT_FALSE(result.Saved);
    EXPECT_EQ(result.Error, "the backup " + dir_.file("plan.BAK") + " would replace the source drawing");
    EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::SameFile));
    EXPECT_EQ(result.Reason.Path, dir_.file("plan.BAK"));
    EXPECT_EQ(ReadFile(source_file), original_bytes_);
    EXPECT_EQ(ReadFile(path_), original_bytes_);
  }
}

// Another program wrote the file after the load: the stale drawing is not written
// over it, and no backup replaces the previous one.
TEST_F(ConvertDestinationTest, AFileChangedOnDiskSinceTheLoadIsNotOverwritten) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
  };
  const std::vector<uint8_t> other(original_bytes_.rbegin(), original_bytes_.rend());
  const Case cases[] = {
      {"rewritten in place, same size",
       [&](const std::string& p) {
         WriteFile(p, other);
         std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::hours(24));
       }},
      {"only its time changed, by the smallest step the system keeps",
       [&](const std::string& p) {
         std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + kSmallestTimeStep);
       }},
      {"replaced by another file",
       [&](const std::string& p) {
         WriteFile(p + ".new", other);
         std::filesystem::rename(p + ".new", p);
       }},
      {"removed", [&](const std::string& p) { std::filesystem::remove(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path_, original_bytes_);
    ASSERT_TRUE(destination_.Load(path_)) << destination_.LastError();
    std::filesystem::remove(dir_.file("plan.BAK"));
    c.change(path_);
    const bool exists = std::filesystem::exists(path_);
    const std::vector<uint8_t> on_disk = exists ? ReadFile(path_) : std::vector<uint8_t>{};

    const ConvertResult result = ConvertDestination(source_, destination_, path_, selection_);

    EXPECT_TRUE(result.ChangedOnDisk);
    EXPECT_FALSE(result.Saved);
    EXPECT_EQ(result.Error, "the file has changed on disk since it was loaded");
    EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::ChangedOnDisk));
    EXPECT_EQ(result.Reason.Path, path_);
    EXPECT_EQ(std::filesystem::exists(path_), exists);
    if (exists) {
      EXPECT_EQ(ReadFile(path_), on_disk);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("plan.BAK")));
  }
}

// Another program saves the destination while the new file is written, before it
// replaces the destination: its save is kept and the conversion fails, never the
// other way round, and no backup is made. On Windows the lock keeps it from writing
// at all, and the conversion goes on.
TEST_F(ConvertDestinationTest, AWriterBetweenTheBackupAndTheReplaceIsNotOverwritten) {
  const std::vector<uint8_t> theirs(original_bytes_.rbegin(), original_bytes_.rend());
  bool written = false;
  const ConvertResult result =
      ConvertDestination(source_, destination_, path_, selection_, true, [&](ConvertStep step) {
        if (step != ConvertStep::Save) return;
        try {
          WriteFile(path_, theirs);
          written = true;
        } catch (const std::runtime_error&) {
          return;  // kept out
        }
        std::filesystem::last_write_time(path_, std::filesystem::last_write_time(path_) +
                                                    std::chrono::hours(1));
      });

#ifdef _WIN32
  EXPECT_FALSE(written);
  EXPECT_TRUE(result.Saved) << result.Error;
  EXPECT_NE(ReadFile(path_), original_bytes_);
#else
  EXPECT_TRUE(written);
  EXPECT_TRUE(result.ChangedOnDisk);
  EXPECT_FALSE(result.Saved);
  EXPECT_EQ(result.Error, "the file has changed on disk since it was loaded");
  EXPECT_EQ(ReadFile(path_), theirs);
#endif
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(Utf8OfPath(e.path().filename()));
  }
  std::sort(names.begin(), names.end());
  if (result.Saved) {
    EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), original_bytes_);
    EXPECT_EQ(names, (std::vector<std::string>{"plan.BAK", "plan.jww"}));
  } else {
    EXPECT_EQ(names, (std::vector<std::string>{"plan.jww"}));
  }
}

// However the backup is made (the destination's own file under the backup's name, or
// a copy when the file has a second name that must keep its content), the backup is
// a file of its own with the drawing as loaded, and its date is the drawing's rounded
// down to an even second.
TEST_F(ConvertDestinationTest, TheBackupIsAFileOfItsOwnWithTheDrawingsDate) {
  for (bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "the drawing has a second name" : "one name");
    std::filesystem::remove(dir_.file("plan.BAK"));
    std::filesystem::remove(dir_.file("other.jww"));
    WriteFile(path_, original_bytes_);
    if (second_name) std::filesystem::create_hard_link(path_, dir_.file("other.jww"));
    const std::optional<FileStamp> before = StampOfPath(path_);
    ASSERT_TRUE(before);
    TJwwData destination;
    destination.Context.TempFolder = destination_.Context.TempFolder;
    ASSERT_TRUE(destination.Load(path_)) << destination.LastError();

    const ConvertResult result = ConvertDestination(source_, destination, path_, selection_);

    ASSERT_TRUE(result.Saved) << result.Error;
    EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), original_bytes_);
    EXPECT_FALSE(SameFile(dir_.file("plan.BAK"), path_));
    const std::optional<FileStamp> backup = StampOfPath(dir_.file("plan.BAK"));
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->ModifiedSeconds, DosRoundedTime(before->ModifiedSeconds));
    EXPECT_EQ(backup->ModifiedNanoseconds, 0);
    if (second_name) {
      EXPECT_EQ(ReadFile(dir_.file("other.jww")), original_bytes_);
      EXPECT_FALSE(SameFile(dir_.file("plan.BAK"), dir_.file("other.jww")));
      EXPECT_EQ(StampOfPath(dir_.file("other.jww")), before) << "the second name is untouched";
    }
  }
}

// Holds the lock on `path` for `hold` from now on: in another process where there are
// processes to fork (the lock is meant for them), else on a thread. Wait() joins it.
class LockHolder {
 public:
  LockHolder(const std::string& path, std::chrono::milliseconds hold) {
#ifdef _WIN32
    held_.Acquire(path, 0);
    thread_ = std::thread([this, hold] {
      std::this_thread::sleep_for(hold);
      held_.Release();
    });
#else
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      FileLock lock;
      const char answer = lock.Acquire(path, 0) == 0 ? 'y' : 'n';
      (void)::write(ready[1], &answer, 1);
      std::this_thread::sleep_for(hold);
      ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 'n';
    (void)::read(ready[0], &answer, 1);
    ::close(ready[0]);
    locked_ = answer == 'y';
#endif
  }
  bool Locked() const {
#ifdef _WIN32
    return held_.Held() || thread_.joinable();
#else
    return locked_;
#endif
  }
  void Wait() {
#ifdef _WIN32
    if (thread_.joinable()) thread_.join();
#else
    int status = 0;
    if (child_ > 0) ::waitpid(child_, &status, 0);
#endif
  }

 private:
#ifdef _WIN32
  FileLock held_;
  std::thread thread_;
#else
  pid_t child_ = -1;
  bool locked_ = false;
#endif
};

// A conversion waits while another holds the destination's lock, then goes on; the
// destination is locked while the backup and the save run.
TEST_F(ConvertDestinationTest, WaitsForTheLockAndHoldsItWhileItWrites) {
  const auto start = std::chrono::steady_clock::now();
  LockHolder other(path_, std::chrono::milliseconds(300));
  ASSERT_TRUE(other.Locked());
  std::vector<int> probes;
  const ConvertResult result =
      ConvertDestination(source_, destination_, path_, selection_, true, [&](ConvertStep) {
        FileLock probe;
        probes.push_back(probe.Acquire(path_, 0));
      });
  const auto waited = std::chrono::steady_clock::now() - start;
  other.Wait();

  EXPECT_TRUE(result.Saved) << result.Error;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_EQ(probes, (std::vector<int>{EWOULDBLOCK, EWOULDBLOCK}));
}

// What must stop a conversion is found before the backup replaces anything.
TEST_F(ConvertDestinationTest, AReadOnlyDestinationOrBackupIsRefusedBeforeTheBackup) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
#endif
  const std::vector<uint8_t> old_backup = {'o', 'l', 'd'};
  struct Case {
    const char* read_only;
    bool backup_failed;
    std::string error;
  };
  const Case cases[] = {
      {"plan.jww", false, "cannot create: Permission denied"},
      {"plan.BAK", true,
       "cannot back up to " + dir_.file("plan.BAK") + ": " + dir_.file("plan.BAK") +
           ": Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read_only);
    WriteFile(dir_.file("plan.BAK"), old_backup);
    const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                           std::filesystem::perms::others_read;
    std::filesystem::permissions(PathOfUtf8(dir_.file(c.read_only)), read_only);

    const ConvertResult result = ConvertDestination(source_, destination_, path_, selection_);

    EXPECT_FALSE(result.Saved);
    EXPECT_FALSE(result.BackupMade);
    EXPECT_EQ(result.BackupFailed, c.backup_failed);
    EXPECT_EQ(result.Error, c.error);
    EXPECT_EQ(ReadFile(path_), original_bytes_);
    EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), old_backup);
    std::filesystem::permissions(PathOfUtf8(dir_.file(c.read_only)),
                                 read_only | std::filesystem::perms::owner_write);
  }
  // Going on without a backup leaves a read-only backup alone.
  std::filesystem::permissions(PathOfUtf8(dir_.file("plan.BAK")),
                               std::filesystem::perms::owner_read);
  EXPECT_TRUE(ConvertDestination(source_, destination_, path_, selection_, false).Saved);
  EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), old_backup);
}

#ifndef _WIN32  // Windows files have access lists, not owners and mode bits
// A backup is as private as its drawing, whatever the umask and the old backup's mode.
TEST_F(ConvertDestinationTest, TheBackupKeepsTheDrawingsPermissionsAndOwner) {
  const mode_t old_umask = ::umask(0);
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
    SCOPED_TRACE(mode);
    WriteFile(path_, original_bytes_);
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
    WriteFile(dir_.file("plan.BAK"), {'o', 'l', 'd'});
    ASSERT_EQ(::chmod(dir_.file("plan.BAK").c_str(), 0666), 0);
    ASSERT_TRUE(destination_.Load(path_));
    ASSERT_TRUE(ConvertDestination(source_, destination_, path_, selection_).BackupMade);
    struct stat st {};
    ASSERT_EQ(::stat(dir_.file("plan.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  ::umask(old_umask);
  if (::geteuid() != 0) return;  // only the superuser can give a file away
  WriteFile(path_, original_bytes_);
  ASSERT_EQ(::chown(path_.c_str(), 4321, 8765), 0);
  ASSERT_TRUE(destination_.Load(path_));
  ASSERT_TRUE(ConvertDestination(source_, destination_, path_, selection_).BackupMade);
  struct stat st {};
  ASSERT_EQ(::stat(dir_.file("plan.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
}
#endif

// The save leaves the document matching the file it wrote: converting again without
// reloading backs up the result of the first run.
TEST_F(ConvertDestinationTest, ASecondRunWithoutReloadingBacksUpTheFirstResult) {
  ASSERT_TRUE(ConvertDestination(source_, destination_, path_, selection_).Saved);
  const std::vector<uint8_t> first = ReadFile(path_);
  selection_.ColorSlots = {19};

  const ConvertResult second = ConvertDestination(source_, destination_, path_, selection_);

  EXPECT_TRUE(second.Saved) << second.Error;
  EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), first);
}

}  // namespace
}  // namespace tessaly
