// The drawings in tests/fixtures/cli, which the command-line cases run the real
// program on, are built here byte by byte from the format tables; this test checks
// that the files in the tree are exactly these bytes. To write them again after a
// deliberate change: TESSALY_WRITE_FIXTURES=1 cli_tests --gtest_filter='CliFixtures.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/drawingbytes.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

void SetColor(TJwwData& v, int slot, int32_t rgb, const JwwString& name) {
  v.SxfColors[slot].ScreenColor = rgb;
  v.SxfColors[slot].PrintColor = rgb;  // user colours print in their screen colour
  v.SxfColors[slot].Name = name;
}

void SetLineType(TJwwData& v, int slot, std::vector<double> segments, const JwwString& name) {
  TEntJwwLineTypeExNo& t = v.SxfLineTypes[slot];
  t.Pattern = -1;
  t.SegmentCount = static_cast<int32_t>(segments.size());
  std::copy(segments.begin(), segments.end(), t.Segments.begin());
  t.Name = name;
}

// Slots every drawing names (the writer would name empty ones "Color_17" ...).
void NameAllSlots(TJwwData& v) {
  for (int s = 0; s <= 256; ++s) {
    v.SxfColors[s].Name = AsciiText("Color_" + std::to_string(s), v.Form);
  }
  for (int s = 0; s <= 32; ++s) {
    v.SxfLineTypes[s].Name = AsciiText("LType_" + std::to_string(s), v.Form);
    v.SxfLineTypes[s].Pattern = -1;
    if (s > 16) SetLineType(v, s, {1, 1}, v.SxfLineTypes[s].Name);
  }
}

// Version 7.00, Unicode. Colour slots 17 (赤, red), 18 (青, blue) and 20 (named
// "N=0(0)"), line-type slots 17 (点線) and 18. A line in colour 117 and line type 47,
// a line in colour 120, a text that shows the embedded image pic.bmp, two placements
// of a definition whose line has colour 118 and line type 48.
DrawingBytes Source(size_t* second_line_body = nullptr) {
  TJwwData v = BlankHeaderValues(StringForm::Unicode);
  v.Header.PrintOptionTens = 1;  // the word a save at 6.00 or later writes back
  NameAllSlots(v);
  SetColor(v, 17, 0x0000FF, JwwString::Utf16(u"赤"));
  SetColor(v, 18, 0xFF0000, JwwString::Utf16(u"青"));
  SetColor(v, 20, 0x00FF00, JwwString::Utf16(u"N=0(0)"));
  SetLineType(v, 17, {1, 0.5}, JwwString::Utf16(u"点線"));
  SetLineType(v, 18, {2, 1, 0.5, 1}, JwwString::Utf16(u"一点鎖線"));
  DrawingBytes d(700, StringForm::Unicode);
  d.Header(v).Count(5);
  d.Line({.style = 47, .color = 117});
  if (second_line_body) *second_line_body = d.Size() + 2;  // after its class reference
  d.Line({.color = 120});
  d.Text({}, 1, "^@BM%temp%pic.bmp,100,50,0,0,1,0");
  d.Insert({}, 0, 0, 0).Insert({}, 50, 0, 0);
  d.Count(1).Definition({}, 0, "box", 1).Line({.style = 48, .color = 118});
  d.Images({{"pic.bmp", "BM fake picture data"}});
  return d;
}

// Version 4.20, Shift-JIS: colour slot 17 named "old" in 0x123456, line-type slot 17
// with three segments (written as the default user line type), one line in colour 117.
DrawingBytes Destination() {
  TJwwData v = BlankHeaderValues(StringForm::ShiftJis);
  NameAllSlots(v);
  SetColor(v, 17, 0x123456, JwwString::Sjis("old"));
  SetLineType(v, 18, {2, 1, 0.5, 1}, JwwString::Sjis("\x88\xea\x93\x5f\x8d\xbd\x90\xfc"));
  DrawingBytes d(420, StringForm::ShiftJis);
  d.Header(v).Count(1).Line({.color = 117}).Count(0);
  return d;
}

DrawingBytes OldDrawing() {
  DrawingBytes d(410, StringForm::ShiftJis);
  d.Header(BlankHeaderValues()).Count(0).Count(0);
  return d;
}

// The source cut inside its entity list: the second line's body is incomplete.
std::vector<uint8_t> Truncated() {
  size_t body = 0;
  std::vector<uint8_t> bytes = Source(&body).Data();
  bytes.resize(body + 20);
  return bytes;
}

// The destination as a shifted header leaves it: counts that announce no objects and
// no definitions, and after them a line and a definition count that nothing reads.
std::vector<uint8_t> Damaged() {
  TJwwData v = BlankHeaderValues(StringForm::ShiftJis);
  NameAllSlots(v);
  DrawingBytes d(420, StringForm::ShiftJis);
  d.Header(v).Count(0).Count(0).Line({.color = 117}).Count(0);
  return d.Data();
}

struct Fixture {
  const char* name;
  std::vector<uint8_t> bytes;
};

// A file of version 2.19: the signature and the version, nothing else.
std::vector<uint8_t> Version219() {
  Bytes b;
  b.chars("JwwData.").i32(219);
  return b.data();
}

std::vector<Fixture> Fixtures() {
  return {{"source.jww", Source().Data()},
          {"dest.jww", Destination().Data()},
          {"old.jww", OldDrawing().Data()},
          {"truncated.jww", Truncated()},
          {"v219.jww", Version219()},
          {"damaged.jww", Damaged()}};
}

TEST(CliFixtures, FilesInTheTreeAreTheBuiltBytes) {
  const fs::path folder = fs::path(TESSALY_SOURCE_DIR) / "tests" / "fixtures" / "cli";
  const char* write = std::getenv("TESSALY_WRITE_FIXTURES");
  for (const Fixture& f : Fixtures()) {
    const std::string path = (folder / f.name).string();
    if (write && std::string(write) == "1") {
      fs::create_directories(folder);
      WriteFile(path, f.bytes);
    }
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(FirstDifference(ReadFile(path), f.bytes), std::string::npos) << f.name;
  }
}

}  // namespace
}  // namespace tessaly::test
