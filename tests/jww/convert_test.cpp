#include "jww/convert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "jww/globals.h"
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

TEST(BackupPathForTest, ReplacesTheExtensionOfTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"plan.jww", "plan.BAK"},
      {"/home/a/plan.JWW", "/home/a/plan.BAK"},
      {"/home/a/plan.jww.bak", "/home/a/plan.jww.BAK"},
      {"/home/a.b/plan", "/home/a.b/plan.BAK"},  // a dot in a folder name is no extension
      {"plan", "plan.BAK"},
      {"/home/a/.jww", "/home/a/.BAK"},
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
    ResetGlobals();
    Globals().TempFolder = dir_.path().string() + "/";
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
  void TearDown() override { ResetGlobals(); }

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
  EXPECT_EQ(steps, (std::vector<ConvertStep>{ConvertStep::Backup, ConvertStep::Save}));
  // Each step is announced before it runs.
  EXPECT_EQ(backup_present_at_step, (std::vector<bool>{false, true}));
  EXPECT_EQ(ReadFile(dir_.file("plan.BAK")), original_bytes_);
  EXPECT_TRUE(Globals().BindImagesEnabled);

  TJwwData reloaded;
  ASSERT_TRUE(reloaded.Load(path_)) << reloaded.LastError();
  EXPECT_EQ(reloaded.Header.Version, 600);
  EXPECT_TRUE(SameColor(reloaded.SxfColors[17], source_.SxfColors[17]));
  EXPECT_TRUE(SameColor(reloaded.SxfColors[18], source_.SxfColors[18]));
  EXPECT_TRUE(SameColor(reloaded.SxfColors[19], SlotHeaderValues("dst", 2, StringForm::ShiftJis).SxfColors[19]));
  EXPECT_EQ(reloaded.Lines.size(), 2u);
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

TEST_F(ConvertDestinationTest, AFailedSaveSaysWhyAndLeavesNoFileBehind) {
  // The destination path has become a folder: neither the backup nor the save works.
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);

  const ConvertResult result = ConvertDestination(source_, destination_, path_, selection_);

  EXPECT_FALSE(result.Saved);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_FALSE(result.BackupMade);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("plan.BAK")));
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

}  // namespace
}  // namespace tessaly
