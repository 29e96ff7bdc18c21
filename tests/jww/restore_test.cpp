#include "jww/restore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/testfiles.h"

namespace tessaly {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

const std::vector<uint8_t> kConverted = {'c', 'o', 'n', 'v', 0x1A, 0};
const std::vector<uint8_t> kOriginal = {'o', 'r', 'i', 'g', 'i', 'n', 'a', 'l'};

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

}  // namespace
}  // namespace tessaly
