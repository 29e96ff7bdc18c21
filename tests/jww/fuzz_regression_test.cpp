// Every file in tests/fixtures/fuzz, loaded as the fuzzer loads its inputs: the seed
// drawings and the inputs of past findings (crashes, leaks, timeouts, memory blow-ups),
// kept so that the causes stay fixed. Under the sanitizer build this is where such a
// fault shows up again. A drawing that loads must also count, save and load again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "jww/format.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FuzzFixtures() {
  std::vector<fs::path> files;
  const fs::path folder = fs::path(TESSALY_SOURCE_DIR) / "tests" / "fixtures" / "fuzz";
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzRegression : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Images()); }
  // The scratch folder of every document's images.
  std::string Images() const { return scratch_.path().string() + "/images/"; }
  // Saves and reloads a drawing that loaded. A sound drawing then saves to the same
  // bytes again; a damaged one need not (the cleanings of texts are not idempotent:
  // "^^mm" is written as "^m", which the next save removes).
  void SaveAndReload(TJwwData& doc, const std::string& name, bool sound) {
    const std::string first = scratch_.file(name + ".saved");
    const std::string second = scratch_.file(name + ".again");
    EXPECT_TRUE(doc.Save(first, doc.Header.Version)) << doc.LastError();
    TJwwData again = DocumentWithImagesIn(Images());
    EXPECT_TRUE(again.Load(first)) << again.LastError();
    EXPECT_EQ(again.EntityOrder().size(), doc.EntityOrder().size());
    EXPECT_EQ(again.UsedBlockDefCount, doc.UsedBlockDefCount);
    EXPECT_TRUE(again.Save(second, again.Header.Version)) << again.LastError();
    if (sound) {
      EXPECT_EQ(FirstDifference(ReadFile(first), ReadFile(second)), std::string::npos)
          << "a saved drawing saves differently after loading it again";
    }
    ReleaseBindImages(again.Context);
  }

  ScratchDir scratch_;
};

TEST_F(FuzzRegression, EveryFixtureLoadsOrFailsCleanly) {
  const std::vector<fs::path> files = FuzzFixtures();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    TJwwData doc = DocumentWithImagesIn(Images());
    const bool loaded = doc.Load(file.string());
    // The seeds are sound drawings; a finding may be refused, but with a reason.
    const bool seed = name.starts_with("seed-");
    if (seed) {
      EXPECT_TRUE(loaded) << doc.LastError();
    }
    if (!loaded) {
      EXPECT_FALSE(doc.LastError().empty());
    } else {
      // The one walk agrees with the walks for each number, whatever the drawing holds.
      const SlotUsage usage = doc.AllSlotUsage();
      for (uint32_t c = 117; c <= 356; ++c) EXPECT_EQ(usage.Colors[c - 117], doc.ColorUsage(c));
      for (uint32_t t = 47; t <= 62; ++t) EXPECT_EQ(usage.LineTypes[t - 47], doc.LineTypeUsage(t));
      SaveAndReload(doc, name, seed);
    }
    ReleaseBindImages(doc.Context);
  }
}

}  // namespace
}  // namespace tessaly::test
