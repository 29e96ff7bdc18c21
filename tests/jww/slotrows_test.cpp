// The rows of the slot lists: N and M, and the row texts shown for colours and line
// types.
#include <gtest/gtest.h>

#include <limits>

#include "jww/slotrows.h"

namespace tessaly {
namespace {

JwwString Sjis(const char* bytes) { return JwwString::Sjis(bytes); }

UsageCounters Counters(std::initializer_list<std::pair<int, int32_t>> values) {
  UsageCounters c{};
  for (auto [k, v] : values) c[k] = v;
  return c;
}

TEST(SlotRows, NAndMAddTheirOwnCounters) {
  // Counter k holds 2^k, so each sum names exactly the counters it took.
  UsageCounters c{};
  for (int k = 0; k < 31; ++k) c[k] = int32_t{1} << k;
  int32_t n_bits = 0, m_bits = 0;
  for (int k : {0, 1, 2, 3, 4, 6, 15, 16, 17, 18, 19, 20, 21, 22}) n_bits |= int32_t{1} << k;
  for (int k : {8, 9, 10, 11, 12, 14, 23, 24, 25, 26, 27, 28, 29, 30}) m_bits |= int32_t{1} << k;
  EXPECT_EQ(UsageN(c), n_bits);
  EXPECT_EQ(UsageM(c), m_bits);
}

TEST(SlotRows, SumsStopAtTheLargestInt32) {
  const int32_t max = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(UsageN(Counters({{0, max}, {1, max}})), max);
  EXPECT_EQ(UsageM(Counters({{8, max}, {30, 5}})), max);
}

TEST(SlotRows, ColorRowTexts) {
  struct Case {
    const char* name_sjis;
    int32_t screen_color;
    UsageCounters counters;
    const char* row;
  };
  const Case cases[] = {
      // 赤 (0x90 0xD4), three lines in the drawing, two texts placed twice.
      {"\x90\xd4", 255, Counters({{0, 3}, {12, 4}}), "赤：RGB=(255,0,0)　N=3(4)"},
      {"", 0x00FFEEDD, {}, "：RGB=(221,238,255)　N=0(0)"},
      {"blue", 0x00FF0000, Counters({{5, 9}, {7, 9}, {13, 9}}), "blue：RGB=(0,0,255)　N=0(0)"},
      // A negative colour: division toward zero, remainders with the colour's sign.
      {"x", -1, {}, "x：RGB=(-1,0,0)　N=0(0)"},
      {"x", -257, {}, "x：RGB=(-1,-1,0)　N=0(0)"},
      {"x", std::numeric_limits<int32_t>::min(), {}, "x：RGB=(0,0,0)　N=0(0)"},
      {"x", 0x7F010203, Counters({{16, 1}, {24, 2}}), "x：RGB=(3,2,1)　N=1(2)"},
  };
  for (const Case& c : cases) {
    TEntJwwColorExNo slot;
    slot.Name = Sjis(c.name_sjis);
    slot.ScreenColor = c.screen_color;
    slot.PrintColor = 12345;  // the row shows the screen colour
    EXPECT_EQ(ColorRowText(slot, c.counters), c.row);
  }
}

TEST(SlotRows, LineTypeRowTexts) {
  struct Case {
    int32_t segment_count;
    const char* row;
  };
  const Case cases[] = {
      {2, "点線：(1.00,0.50)　N=0(0)"},
      {0, "点線：()　N=0(0)"},
      {-4, "点線：()　N=0(0)"},
      {3, "点線：(1.00,0.50,-2.25)　N=0(0)"},
      {12, "点線：(1.00,0.50,-2.25,0.01,1234.57,0.00,0.00,0.00,0.00,9.00)　N=0(0)"},
  };
  for (const Case& c : cases) {
    TEntJwwLineTypeExNo slot;
    slot.Name = JwwString::Utf16(u"点線");
    slot.SegmentCount = c.segment_count;
    slot.Segments = {1, 0.5, -2.25, 0.005, 1234.567, 0, 0, 0, 0, 9};
    EXPECT_EQ(LineTypeRowText(slot, {}), c.row) << c.segment_count;
  }
}

TEST(SlotRows, RowsOfADrawingTakeTheirSlotsCounters) {
  TJwwData doc;
  doc.SizeTables();
  doc.SxfColors[17].Name = Sjis("first");
  doc.SxfColors[256].Name = Sjis("last");
  doc.SxfColors[16].Name = Sjis("not listed");
  doc.SxfLineTypes[32].Name = Sjis("last type");
  SlotUsage usage;
  usage.Colors[0][0] = 1;      // pen colour 117: slot 17
  usage.Colors[239][8] = 2;    // pen colour 356: slot 256
  usage.LineTypes[15][4] = 3;  // line type 62: slot 32

  std::vector<SlotRow> colors = ColorRows(doc, usage);
  ASSERT_EQ(colors.size(), 240u);
  EXPECT_EQ(colors.front().Slot, 17);
  EXPECT_EQ(colors.front().Text, "first：RGB=(0,0,0)　N=1(0)");
  EXPECT_EQ(colors.back().Slot, 256);
  EXPECT_EQ(colors.back().M, 2);
  EXPECT_EQ(colors.back().Text, "last：RGB=(0,0,0)　N=0(2)");

  std::vector<SlotRow> types = LineTypeRows(doc, usage);
  ASSERT_EQ(types.size(), 16u);
  EXPECT_EQ(types.front().Slot, 17);
  EXPECT_EQ(types.back().Slot, 32);
  EXPECT_EQ(types.back().N, 3);
  EXPECT_EQ(types.back().Text, "last type：()　N=3(0)");
}

TEST(SlotRows, DrawingWithoutTablesHasNoRows) {
  TJwwData doc;
  EXPECT_TRUE(ColorRows(doc, SlotUsage{}).empty());
  EXPECT_TRUE(LineTypeRows(doc, SlotUsage{}).empty());
}

// A row is unused when its text shows N=0(0) anywhere, as the list shows it: the
// front ends decide by the text, so a name that reads "N=0(0)" counts too.
TEST(SlotRows, UnusedRowsShowNoUseAtAll) {
  struct Case {
    const char* text;
    bool unused;
  } cases[] = {
      {"赤：RGB=(255,0,0)　N=0(0)", true},
      {"点線：(1.00,0.50)　N=0(0)", true},
      {"赤：RGB=(255,0,0)　N=0(1)", false},
      {"赤：RGB=(255,0,0)　N=1(0)", false},
      {"赤：RGB=(255,0,0)　N=10(0)", false},
      {"赤：RGB=(255,0,0)　N=0(10)", false},
      {"N=0(0)：RGB=(0,0,0)　N=3(0)", true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUnusedRowText(c.text), c.unused) << c.text;
}

}  // namespace
}  // namespace tessaly
