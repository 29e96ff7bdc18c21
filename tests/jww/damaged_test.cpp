// Damaged drawings: a load that does not take in its file to the end marks the
// drawing with the bytes it left unread and says where reading stopped; a well-formed
// drawing, every real sample included, has none; a damaged destination is never
// written over by a conversion.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "jww/convert.h"
#include "jww/jwwunit.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"
#include "text/archive.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

class DamagedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "TEMP");
  }

  // Sets `doc` to extract its images into the scratch folder, or to skip them.
  void UseImages(TJwwData& doc, bool images) const {
    doc.Context.TempFolder = dir_.file("TEMP") + "/";
    doc.Context.BindImagesEnabled = images;
  }

  // Loads `bytes` from a file; images extracted or skipped.
  bool LoadBytes(TJwwData& doc, const std::vector<uint8_t>& bytes, bool images) {
    const std::string path = dir_.file("drawing.jww");
    WriteFile(path, bytes);
    UseImages(doc, images);
    return doc.Load(path);
  }

  ScratchDir dir_;
};

std::string Prefix(uint64_t stopped, uint64_t size) {
  char text[96];
  std::snprintf(text, sizeof text, "reading stopped at offset 0x%llx of 0x%llx bytes: ",
                static_cast<unsigned long long>(stopped), static_cast<unsigned long long>(size));
  return text;
}

DrawingBytes Start(int32_t version) {
  DrawingBytes d(version, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  return d;
}

struct DamageCase {
  const char* what;
  std::vector<uint8_t> bytes;
  bool images;
  uint64_t stopped;     // where reading must stop; the file's size when it is whole
  const char* reason;   // part of the message after the offsets
};

// Whole drawings, and the ways in which a load can succeed and still leave bytes
// behind: counts that announce nothing before real objects (what a shifted header
// leaves), a record cut off at the very end, an image section that is cut or followed
// by more bytes, read with images extracted or skipped.
std::vector<DamageCase> DamageCases() {
  std::vector<DamageCase> cases;
  {
    DrawingBytes d = Start(600);
    d.Count(1).Line({}).Count(1).Definition({}, 1, "def", 1).Line({});
    cases.push_back({"a whole 6.00 drawing", d.Data(), true, d.Size(), ""});
  }
  {
    DrawingBytes d = Start(600);
    d.Count(0).Count(0);
    const uint64_t stopped = d.Size();
    d.Line({}).Line({}).Count(0);
    cases.push_back({"empty counts before real objects", d.Data(), true, stopped,
                     "the drawing's last section ends there"});
  }
  {
    DrawingBytes d = Start(600);
    d.Count(0).Count(1).Definition({}, 1, "def", 2).Line({});
    const uint64_t stopped = d.Size();
    d.Line({});
    std::vector<uint8_t> bytes = d.Data();
    bytes.resize(bytes.size() - 10);
    cases.push_back({"the last object of the last definition cut off", bytes, true, stopped,
                     "a record that begins there was cut off and dropped (unexpected end of "
                     "file"});
  }
  for (bool images : {false, true}) {
    DrawingBytes d = Start(700);
    d.Count(0).Count(0).Images({{"a.bmp", "12345"}, {"b.bmp", "678"}});
    cases.push_back({images ? "a whole image section, extracted" : "a whole image section, skipped",
                     d.Data(), images, d.Size(), ""});
  }
  for (bool images : {false, true}) {
    DrawingBytes d = Start(700);
    d.Count(0).Count(0).Raw().i32(2).str("a.bmp").i32(5).chars("12345");
    const uint64_t stopped = d.Size();
    d.Raw().str("b.bmp").i32(300).chars("only this");
    cases.push_back({images ? "the last image cut off, extracted" : "the last image cut off, skipped",
                     d.Data(), images, stopped,
                     images ? "image 2 (b.bmp) is cut off: the file holds 9 of its 300 bytes"
                            : "the image section cannot be read (unexpected end of file"});
  }
  {
    DrawingBytes d = Start(700);
    d.Count(0).Count(0).Images({{"a.bmp", "12345"}});
    const uint64_t stopped = d.Size();
    d.Raw().zeros(33);
    cases.push_back({"bytes after the image section", d.Data(), true, stopped,
                     "the drawing's last section ends there"});
  }
  {
    DrawingBytes d = Start(700);
    d.Count(0).Count(0);
    cases.push_back({"a 7.00 drawing that ends after its definitions, images skipped", d.Data(),
                     false, d.Size(), ""});
  }
  return cases;
}

TEST_F(DamagedTest, ALoadCountsTheBytesItLeftUnreadAndSaysWhereItStopped) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.what);
    TJwwData doc;
    ASSERT_TRUE(LoadBytes(doc, c.bytes, c.images)) << doc.LastError();
    EXPECT_EQ(doc.UnreadBytes(), c.bytes.size() - c.stopped);
    const std::string message = DamageError(doc);
    const Failure damage = DamageFailure(doc, "d.jww");
    if (c.stopped == c.bytes.size()) {
      EXPECT_EQ(message, "");
      EXPECT_FALSE(damage);
    } else {
      EXPECT_EQ(message.rfind(Prefix(c.stopped, c.bytes.size()) + c.reason, 0), 0u) << message;
      EXPECT_EQ(KindName(damage.Kind), KindName(FailureKind::DamagedDrawing));
      EXPECT_EQ(damage.Offset, c.stopped);
      EXPECT_EQ(damage.UnreadBytes, c.bytes.size() - c.stopped);
      EXPECT_EQ(damage.Description(), message);
    }
  }
}

TEST_F(DamagedTest, ALoadAfterADamagedOneStartsClean) {
  const DamageCase damaged = DamageCases()[1];
  TJwwData doc;
  ASSERT_TRUE(LoadBytes(doc, damaged.bytes, true));
  ASSERT_GT(doc.UnreadBytes(), 0u);
  ASSERT_TRUE(LoadBytes(doc, DamageCases()[0].bytes, true));
  EXPECT_EQ(doc.UnreadBytes(), 0u);
  EXPECT_EQ(DamageError(doc), "");
}

// Every real drawing is read to its last byte, with its images extracted or skipped.
TEST_F(DamagedTest, EverySampleIsReadToItsEnd) {
  const auto samples = SampleDrawings();
  if (samples.empty()) GTEST_SKIP() << "no samples beside the project";
  for (const fs::path& sample : samples) {
    for (bool images : {false, true}) {
      SCOPED_TRACE(sample.filename().string() + (images ? ", images extracted" : ", skipped"));
      TJwwData doc;
      UseImages(doc, images);
      ASSERT_TRUE(doc.Load(sample.string())) << doc.LastError();
      EXPECT_EQ(doc.UnreadBytes(), 0u) << DamageError(doc);
    }
  }
}

// One flipped bit in the header of a real drawing: at 0xdb4 of unicode-2blocks.jww the
// first byte of a string's length marker (0xFF, "a 16-bit length or a Unicode string
// follows") becomes 0xBF, a one-byte length. Everything after it is read shifted, and
// the load used to end as a whole drawing of 0 objects. Now it is marked damaged.
// Around it (64 bytes, every bit) no flip may give a drawing that claims to be whole
// while it holds other objects than the file.
TEST_F(DamagedTest, AFlippedBitInAHeaderStringLengthOfARealDrawingMarksItDamaged) {
  const fs::path sample = SamplesDir() / "unicode-2blocks.jww";
  if (!fs::exists(sample)) GTEST_SKIP() << "no samples beside the project";
  const std::vector<uint8_t> good = ReadFile(sample.string());
  constexpr size_t kLengthMarker = 0xdb4;
  ASSERT_EQ(good.at(kLengthMarker), 0xFF);
  TJwwData original;
  ASSERT_TRUE(LoadBytes(original, good, false));
  ASSERT_GT(original.EntityOrder().size(), 0u);

  std::vector<uint8_t> flipped = good;
  flipped[kLengthMarker] ^= 0x40;
  TJwwData doc;
  ASSERT_TRUE(LoadBytes(doc, flipped, false)) << doc.LastError();
  EXPECT_EQ(doc.EntityCount, 0);
  EXPECT_GT(doc.UnreadBytes(), 1000u);
  EXPECT_EQ(DamageError(doc).rfind("reading stopped at offset 0x", 0), 0u) << DamageError(doc);

  for (size_t offset = kLengthMarker - 4; offset < kLengthMarker + 60; ++offset) {
    for (int bit = 0; bit < 8; ++bit) {
      SCOPED_TRACE("offset " + std::to_string(offset) + ", bit " + std::to_string(bit));
      flipped = good;
      flipped[offset] ^= static_cast<uint8_t>(1u << bit);
      TJwwData any;
      if (!LoadBytes(any, flipped, false) || any.UnreadBytes() > 0) continue;
      EXPECT_EQ(any.EntityOrder(), original.EntityOrder());
      EXPECT_EQ(any.BlockDefs.size(), original.BlockDefs.size());
    }
  }
}

TEST_F(DamagedTest, AConversionDoesNotTouchADamagedDestination) {
  const std::vector<uint8_t> bytes = DamageCases()[1].bytes;
  const std::string path = dir_.file("dest.jww");
  WriteFile(path, bytes);
  TJwwData destination;
  ASSERT_TRUE(destination.Load(path));
  TJwwData source = destination;
  SlotSelection selection;
  selection.ColorSlots = {17};

  const ConvertResult result = ConvertDestination(source, destination, path, selection, true);

  EXPECT_FALSE(result.Saved);
  EXPECT_EQ(result.Error, DamageError(destination));
  EXPECT_EQ(KindName(result.Reason.Kind), KindName(FailureKind::DamagedDrawing));
  EXPECT_EQ(result.Reason.Path, path);
  EXPECT_EQ(result.Error.rfind("reading stopped at offset 0x", 0), 0u) << result.Error;
  EXPECT_FALSE(result.BackupMade);
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_FALSE(fs::exists(dir_.file("dest.BAK")));
}

}  // namespace
}  // namespace tessaly::test
