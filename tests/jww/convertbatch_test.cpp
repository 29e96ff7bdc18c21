// Conversions of a set made durable together: each destination ends as a conversion
// of one destination leaves it, also when another program writes it meanwhile, its
// backup cannot be made or the batch is given up before its commit.
#include "jww/convertbatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/slotdrawing.h"
#include "support/testfiles.h"

namespace tessaly {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::SlotDrawing;
using test::SlotHeaderValues;
using test::WriteFile;

std::vector<uint8_t> DrawingBytes(int32_t seed) {
  SlotDrawing drawing;
  drawing.version = 600;
  drawing.values = SlotHeaderValues("dst", seed, StringForm::ShiftJis);
  drawing.lines = {test::Attr{0, 1, 117}};
  return test::SlotDrawingBytes(drawing);
}

// What is left in the folder besides the drawings and their backups: nothing, once a
// batch is done with.
std::vector<std::string> LeftOverFiles(const std::filesystem::path& folder) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".jww" && ext != ".BAK") left.push_back(entry.path().filename().string());
  }
  return left;
}

class ConvertBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = SlotHeaderValues("src", 1, StringForm::ShiftJis);
    selection_.ColorSlots = {17, 20};
  }

  std::string AddDrawing(const std::string& name, int32_t seed) {
    const std::string path = dir_.file(name);
    WriteFile(path, DrawingBytes(seed));
    original_[path] = DrawingBytes(seed);
    return path;
  }

  // Loads and prepares `path` as tessaly-cli does: the lock first, then the load.
  // `before_adding` sees the prepared conversion before it joins the batch.
  ConvertResult Prepare(ConvertBatch& batch, const std::string& path, bool make_backup = true,
                        const std::function<void(PreparedConversion&)>& before_adding = {}) {
    auto lock = std::make_unique<FileLock>();
    EXPECT_EQ(lock->Acquire(path, 0), 0);
    TJwwData destination;
    destination.Context.TempFolder = dir_.path().string() + "/";
    EXPECT_TRUE(destination.Load(path)) << destination.LastError();
    std::unique_ptr<PreparedConversion> prepared;
    ConvertResult result = batch.Prepare(source_, destination, path, selection_, make_backup,
                                         std::move(lock), prepared);
    if (prepared && before_adding) before_adding(*prepared);
    if (prepared) batch.Add(std::move(prepared));
    return result;
  }

  void ExpectConverted(const std::string& path, const ConvertResult& result) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(result.Saved) << result.Error;
    EXPECT_TRUE(result.BackupMade);
    EXPECT_EQ(ReadFile(result.BackupPath), original_[path]);
    TJwwData reloaded;
    ASSERT_TRUE(reloaded.Load(path)) << reloaded.LastError();
    EXPECT_EQ(reloaded.SxfColors[17].Name, source_.SxfColors[17].Name);
    EXPECT_EQ(reloaded.SxfColors[20].ScreenColor, source_.SxfColors[20].ScreenColor);
    EXPECT_EQ(reloaded.Lines().size(), 1u);
    // The backup has the date a copy gets: rounded down to an even second.
    const std::optional<FileStamp> backup = StampOfPath(result.BackupPath);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->ModifiedNanoseconds, 0);
    EXPECT_EQ(backup->ModifiedSeconds, DosRoundedTime(backup->ModifiedSeconds));
    // The lock went with the batch: another conversion takes it at once.
    FileLock again;
    EXPECT_EQ(again.Acquire(path, 0), 0);
  }

  ScratchDir dir_;
  TJwwData source_;
  SlotSelection selection_;
  std::map<std::string, std::vector<uint8_t>> original_;
};

TEST_F(ConvertBatchTest, EveryDrawingIsBackedUpAndConvertedAtTheCommit) {
  const std::string fresh = AddDrawing("a.jww", 2);
  const std::string with_old_backup = AddDrawing("b.jww", 3);
  WriteFile(dir_.file("b.BAK"), {'o', 'l', 'd'});
  const std::string third = AddDrawing("c.jww", 4);

  ConvertBatch batch;
  for (const std::string& path : {fresh, with_old_backup, third}) {
    EXPECT_EQ(Prepare(batch, path).Error, "");
    // Nothing is in place before the commit.
    EXPECT_EQ(ReadFile(path), original_[path]);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("a.BAK")));
  EXPECT_EQ(batch.Queued(), 3u);
  // What the new files take on disk meanwhile, as large as the files they replace.
  EXPECT_EQ(batch.QueuedBytes(),
            original_[fresh].size() + original_[with_old_backup].size() + original_[third].size());

  const std::vector<ConvertResult> results = batch.Commit();
  EXPECT_EQ(batch.QueuedBytes(), 0u);

  ASSERT_EQ(results.size(), 3u);
  ExpectConverted(fresh, results[0]);
  ExpectConverted(with_old_backup, results[1]);  // the old backup is replaced
  ExpectConverted(third, results[2]);
  EXPECT_EQ(batch.Queued(), 0u);
  EXPECT_EQ(LeftOverFiles(dir_.path()), std::vector<std::string>{});
}

// What happens to one destination never stops the others.
TEST_F(ConvertBatchTest, ADrawingWrittenMeanwhileOrWithoutABackupIsLeftAsItIs) {
  const std::string changed = AddDrawing("changed.jww", 2);
  const std::string no_backup = AddDrawing("nobackup.jww", 3);
  const std::string fine = AddDrawing("fine.jww", 4);

  ConvertBatch batch;
  for (const std::string& path : {changed, no_backup, fine}) ASSERT_EQ(Prepare(batch, path).Error, "");
  // Another program, which ignores the lock, writes one drawing after it was prepared
  // (on Windows the lock keeps it out, and the conversion goes on); a folder takes the
  // place of another's backup.
  const std::vector<uint8_t> theirs = DrawingBytes(9);
  bool written = false;
  try {
    WriteFile(changed, theirs);
    written = true;
  } catch (const std::runtime_error&) {
  }
  std::filesystem::create_directory(dir_.file("nobackup.BAK"));

  const std::vector<ConvertResult> results = batch.Commit();

  ASSERT_EQ(results.size(), 3u);
#ifdef _WIN32
  EXPECT_FALSE(written);
  ExpectConverted(changed, results[0]);
#else
  ASSERT_TRUE(written);
  EXPECT_FALSE(results[0].Saved);
  EXPECT_TRUE(results[0].ChangedOnDisk);
  EXPECT_EQ(KindName(results[0].Reason.Kind), KindName(FailureKind::ChangedOnDisk));
  EXPECT_EQ(ReadFile(changed), theirs);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("changed.BAK")));
#endif

  EXPECT_FALSE(results[1].Saved);
  EXPECT_TRUE(results[1].BackupFailed);
  EXPECT_NE(results[1].Error.find("cannot back up to " + dir_.file("nobackup.BAK")), std::string::npos)
      << results[1].Error;
  EXPECT_EQ(ReadFile(no_backup), original_[no_backup]);

  ExpectConverted(fine, results[2]);
  std::filesystem::remove(dir_.file("nobackup.BAK"));
  EXPECT_EQ(LeftOverFiles(dir_.path()), std::vector<std::string>{});
}

#ifndef _WIN32
// Set by the test below for its hook, which takes no context.
std::string g_backup_taken_over;

// Another program puts a file of its own at a backup's name after the backup was made
// and before the drawing is replaced: giving the backup what a copy has (its owner may
// write it, its date rounded) must not change that file instead.
TEST_F(ConvertBatchTest, AFileThatTakesTheBackupsNameMeanwhileIsLeftAsItIs) {
  const std::string path = AddDrawing("a.jww", 2);
  ConvertBatch batch;
  ASSERT_EQ(Prepare(batch, path).Error, "");
  g_backup_taken_over = dir_.file("a.BAK");
  SetBeforeCommitHook([](const char*) {
    const std::string theirs = g_backup_taken_over + ".theirs";
    WriteFile(theirs, {'t', 'h', 'e', 'i', 'r', 's'});
    std::filesystem::permissions(theirs, std::filesystem::perms::owner_read);
    // An odd second, which a copy's date is never.
    std::filesystem::last_write_time(
        theirs, std::filesystem::file_time_type(std::chrono::seconds(1000000001)));
    std::filesystem::rename(theirs, g_backup_taken_over);
  });
  const std::vector<ConvertResult> results = batch.Commit();
  SetBeforeCommitHook(nullptr);

  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Saved) << results[0].Error;
  EXPECT_EQ(ReadFile(g_backup_taken_over), (std::vector<uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
  EXPECT_EQ(std::filesystem::status(g_backup_taken_over).permissions(),
            std::filesystem::perms::owner_read);
  EXPECT_EQ(std::filesystem::last_write_time(g_backup_taken_over).time_since_epoch(),
            std::filesystem::file_time_type(std::chrono::seconds(1000000001)).time_since_epoch());
}
#endif

// The sync of a file system reports a disk error once, to whoever syncs first: a new
// file that did not reach the disk must not replace its drawing, even when the sync
// of its own batch reported nothing.
TEST_F(ConvertBatchTest, ANewFileThatDidNotReachTheDiskReplacesNothing) {
  const std::string lost = AddDrawing("lost.jww", 2);
  const std::string fine = AddDrawing("fine.jww", 3);
  ConvertBatch batch;
  ASSERT_EQ(Prepare(batch, lost, true,
                    [](PreparedConversion& c) { c.File.File.SimulateWriteBackFailure(EIO); })
                .Error,
            "");
  ASSERT_EQ(Prepare(batch, fine).Error, "");
  const std::vector<ConvertResult> results = batch.Commit();
  ASSERT_EQ(results.size(), 2u);
  const bool checked = FileSystemSync::Available();  // elsewhere each file is flushed itself
  EXPECT_EQ(results[0].Saved, !checked) << results[0].Error;
  if (checked) {
    EXPECT_NE(results[0].Error.find(std::strerror(EIO)), std::string::npos) << results[0].Error;
    EXPECT_EQ(ReadFile(lost), original_[lost]);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("lost.BAK")));
  }
  ExpectConverted(fine, results[1]);
  EXPECT_EQ(LeftOverFiles(dir_.path()), std::vector<std::string>{});
}

TEST_F(ConvertBatchTest, RefusalsAreFinalAtOnceAndNoBackupMeansNone) {
  const std::string plain = AddDrawing("plain.jww", 2);
  const std::string damaged = dir_.file("damaged.jww");
  // Bytes after the last section: a drawing that was not read to its end.
  std::vector<uint8_t> longer = DrawingBytes(3);
  longer.insert(longer.end(), {1, 2, 3});
  WriteFile(damaged, longer);

  ConvertBatch batch;
  const ConvertResult refused = Prepare(batch, damaged);
  EXPECT_EQ(KindName(refused.Reason.Kind), KindName(FailureKind::DamagedDrawing)) << refused.Error;
  EXPECT_EQ(Prepare(batch, plain, false).Error, "");
  EXPECT_EQ(batch.Queued(), 1u);

  const std::vector<ConvertResult> results = batch.Commit();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Saved) << results[0].Error;
  EXPECT_FALSE(results[0].BackupMade);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("plain.BAK")));
  EXPECT_EQ(ReadFile(damaged), longer);
}

TEST_F(ConvertBatchTest, ABatchGivenUpBeforeItsCommitLeavesEveryDrawingAndNoFile) {
  const std::string a = AddDrawing("a.jww", 2);
  const std::string b = AddDrawing("b.jww", 3);
  {
    ConvertBatch batch;
    ASSERT_EQ(Prepare(batch, a).Error, "");
    ASSERT_EQ(Prepare(batch, b).Error, "");
  }
  EXPECT_EQ(ReadFile(a), original_[a]);
  EXPECT_EQ(ReadFile(b), original_[b]);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("a.BAK")));
  EXPECT_EQ(LeftOverFiles(dir_.path()), std::vector<std::string>{});
  FileLock again;
  EXPECT_EQ(again.Acquire(a, 0), 0);
}

}  // namespace
}  // namespace tessaly
