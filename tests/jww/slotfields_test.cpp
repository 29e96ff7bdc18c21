// Which fields of a slot a copy changes, with both values: a field is listed exactly
// when the slot's written bytes change.
#include "jww/slotfields.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "jww/slotbytes.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

JwwString Sjis(const char* utf8) { return FromUtf8(utf8, StringForm::ShiftJis); }

// Present and incoming slots both start from this value, so whatever a case lists comes from its
// own change.
TEntJwwColorExNo Colour() {
  TEntJwwColorExNo c;
  c.ScreenColor = 0xFF0000;  // blue
  c.ScreenWidth = 2;
  c.Name = Sjis("外壁");
  c.PrintColor = 0xFF0000;
  c.PrintWidth = 3;
  c.PrintPointRadius = 0.18;
  return c;
}

TEntJwwLineTypeExNo LineType() {
  TEntJwwLineTypeExNo t;
  // The value does not fit a positive int32_t, hence the cast; the bits are kept and the expected
  // text shows them as 0xF0F0F0F0.
  t.Pattern = static_cast<int32_t>(0xF0F0F0F0u);
  t.DotsPerUnit = 8;
  t.Pitch = 1;
  t.PrintPitch = 8;
  t.Name = Sjis("破線");
  t.SegmentCount = 2;
  // Assigning two values leaves the remaining segments at 0, which the case with a segment beyond
  // the count depends on.
  t.Segments = {2.5, 1.0};
  return t;
}

struct Expected {
  SlotField field;
  const char* before;
  const char* after;
};

// Turns a list into one line per field, such as "screen-color: RGB(0, 0, 255) -> RGB(255, 0, 0)",
// so one string comparison checks the fields, their order and both values, and a failure prints
// the whole list.
std::string Listed(const std::vector<FieldDifference>& d) {
  std::string text;
  for (const FieldDifference& f : d) {
    text += std::string(FieldName(f.Field)) + ": " + f.Before + " -> " + f.After + "\n";
  }
  return text;
}

// Must build exactly the same text as the overload above, or every case that lists a field fails.
// An empty list gives an empty string in both.
std::string Listed(const std::vector<Expected>& e) {
  std::string text;
  for (const Expected& f : e) {
    text += std::string(FieldName(f.field)) + ": " + f.before + " -> " + f.after + "\n";
  }
  return text;
}

TEST(DifferingFieldsTest, ColourFieldsWithBothValues) {
  struct Case {
    const char* name;
    std::function<void(TEntJwwColorExNo&)> change;  // of the incoming slot
    // The order counts, because the lists are compared as text. Changing ScreenColor alone lists
    // two fields, since the print colour is written from it.
    std::vector<Expected> expected;
  } const cases[] = {
      {"same", [](TEntJwwColorExNo&) {}, {}},
      {"name", [](TEntJwwColorExNo& c) { c.Name = Sjis("内壁"); },
       {{SlotField::Name, "外壁", "内壁"}}},
      {"colour (printed as shown)",
       [](TEntJwwColorExNo& c) { c.ScreenColor = 0x0000FF; },
       {{SlotField::ScreenColor, "RGB(0, 0, 255)", "RGB(255, 0, 0)"},
        {SlotField::PrintColor, "RGB(0, 0, 255)", "RGB(255, 0, 0)"}}},
      {"widths", [](TEntJwwColorExNo& c) { c.ScreenWidth = 5; c.PrintWidth = 30; },
       {{SlotField::ScreenWidth, "2", "5"}, {SlotField::PrintWidth, "3", "30"}}},
      {"print point radius", [](TEntJwwColorExNo& c) { c.PrintPointRadius = 18.0; },
       {{SlotField::PrintPointRadius, "0.18", "18"}}},
      // A user colour prints in its screen colour: a print colour of its own is not
      // written, so it changes nothing.
      {"print colour alone", [](TEntJwwColorExNo& c) { c.PrintColor = 0x123456; }, {}},
      {"blank name against the generated one",
       [](TEntJwwColorExNo& c) { c.Name = Sjis(" 　"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntJwwColorExNo present = Colour();
    TEntJwwColorExNo incoming = Colour();
    // The case is picked by the start of its name, so renaming it would drop this step. Slot 20 is
    // passed below, so a blank name is written as "Color_20" and equals the present one.
    if (std::string(c.name).starts_with("blank")) present.Name = Sjis("Color_20");
    c.change(incoming);
    EXPECT_EQ(Listed(DifferingFields(present, incoming, 20, StringForm::ShiftJis)),
              Listed(c.expected));
  }
}

TEST(DifferingFieldsTest, LineTypeFieldsWithBothValues) {
  struct Case {
    const char* name;
    std::function<void(TEntJwwLineTypeExNo&)> change;
    // A segment past SegmentCount still counts as a change: with a count of 2 and Segments[9] = 7,
    // the expected text runs through all ten values, while the unchanged side stays "2.5 1".
    std::vector<Expected> expected;
  } const cases[] = {
      {"same", [](TEntJwwLineTypeExNo&) {}, {}},
      {"pattern", [](TEntJwwLineTypeExNo& t) { t.Pattern = static_cast<int32_t>(0xC3C3C3C3u); },
       {{SlotField::Pattern, "0xF0F0F0F0", "0xC3C3C3C3"}}},
      {"pitches", [](TEntJwwLineTypeExNo& t) { t.DotsPerUnit = 4; t.Pitch = 2; t.PrintPitch = 6; },
       {{SlotField::DotsPerUnit, "8", "4"},
        {SlotField::Pitch, "1", "2"},
        {SlotField::PrintPitch, "8", "6"}}},
      {"segments", [](TEntJwwLineTypeExNo& t) { t.SegmentCount = 4; t.Segments = {3, 1, 0.5, 1}; },
       {{SlotField::SegmentCount, "2", "4"}, {SlotField::Segments, "2.5 1", "3 1 0.5 1"}}},
      {"a segment beyond the count",
       [](TEntJwwLineTypeExNo& t) { t.Segments[9] = 7; },
       {{SlotField::Segments, "2.5 1", "2.5 1 0 0 0 0 0 0 0 7"}}},
      // Pattern 0 would draw nothing and is written as solid (-1).
      {"pattern 0 against solid", [](TEntJwwLineTypeExNo& t) { t.Pattern = 0; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntJwwLineTypeExNo present = LineType();
    TEntJwwLineTypeExNo incoming = LineType();
    // Makes the present slot solid, so that the incoming 0, written as -1, leaves nothing to list.
    // This too hangs on the start of the case name.
    if (std::string(c.name).starts_with("pattern 0")) present.Pattern = -1;
    c.change(incoming);
    EXPECT_EQ(Listed(DifferingFields(present, incoming, 20, StringForm::ShiftJis)),
              Listed(c.expected));
  }
  // A line type that cannot be drawn (3 segments) is written as the default one: two
  // such slots differ in nothing the file holds.
  TEntJwwLineTypeExNo a = LineType(), b = LineType();
  a.SegmentCount = b.SegmentCount = 3;
  b.Name = Sjis("別名");
  b.Pattern = 77;
  EXPECT_EQ(Listed(DifferingFields(a, b, 20, StringForm::ShiftJis)), "");
}

// Over many slot pairs made of a few values each (so that most pairs share some
// fields and many are equal as written): fields are listed exactly when the written
// bytes differ.
TEST(DifferingFieldsTest, ListedExactlyWhenTheWrittenSlotChanges) {
  // The fixed seed gives the same sequence on each run, so the index printed by a failure leads
  // back to the same pair.
  std::mt19937 random(18);
  // Returns one of its arguments at random. The options take the type of the first argument, so
  // all of them should be of that type.
  auto pick = [&](auto first, auto... rest) {
    const decltype(first) options[] = {first, rest...};
    return options[random() % (1 + sizeof...(rest))];
  };
  const JwwString names[] = {Sjis("外壁"), Sjis(""), Sjis("Color_20"), Sjis("LType_20")};
  int differing = 0, equal = 0;
  for (int i = 0; i < 4000; ++i) {
    for (StringForm form : {StringForm::ShiftJis, StringForm::Unicode}) {
      TEntJwwColorExNo c[2];
      TEntJwwLineTypeExNo t[2];
      for (int k = 0; k < 2; ++k) {
        c[k].ScreenColor = pick(0, 255, 0xFF0000);
        c[k].ScreenWidth = pick(1, 2);
        // Colours draw from the first three names and line types from the last three, so each kind
        // meets a plain name, a blank one and its own generated one for slot 20.
        c[k].Name = names[random() % 3];
        c[k].PrintColor = pick(0, 255);
        c[k].PrintWidth = pick(1, 2);
        // -0.0 and 0.0 compare equal as numbers but differ in their bytes, so a field comparison
        // by value would miss this change.
        c[k].PrintPointRadius = pick(0.18, 18.0, -0.0, 0.0);
        t[k].Pattern = pick(0, -1, 0x33);
        t[k].DotsPerUnit = pick(4, 8);
        t[k].Pitch = pick(1, 2);
        t[k].PrintPitch = pick(1, 8);
        t[k].Name = names[pick(1, 2, 3)];
        // A count of 3 cannot be drawn, so the slot is written as the default and its other fields
        // stop mattering.
        t[k].SegmentCount = pick(2, 3, 4);
        // Index 5 lies beyond every count picked above, so segments outside the count are tried
        // too.
        t[k].Segments[static_cast<size_t>(pick(0, 1, 5))] = pick(1.0, 2.0);
      }
      // At slot 20 a blank colour name equals "Color_20" as written; at slot 17 it becomes
      // "Color_17" and the two differ.
      const int slot = pick(17, 20);
      const bool colour_bytes = WrittenSlotBytes(c[0], slot, form, 700) !=
                                WrittenSlotBytes(c[1], slot, form, 700);
      const bool line_bytes = WrittenSlotBytes(t[0], slot, form, 700) !=
                              WrittenSlotBytes(t[1], slot, form, 700);
      // Stops at the first mismatch instead of reporting up to 16000 of them: 4000 rounds, two
      // forms, two kinds of slot. The index is shared by both forms of a round.
      ASSERT_EQ(!DifferingFields(c[0], c[1], slot, form).empty(), colour_bytes) << i;
      ASSERT_EQ(!DifferingFields(t[0], t[1], slot, form).empty(), line_bytes) << i;
      (colour_bytes ? differing : equal) += 1;
      (line_bytes ? differing : equal) += 1;
    }
  }
  // If one outcome hardly occurred, the equivalence above would be checked in one direction only.
  EXPECT_GT(differing, 500);  // both outcomes were really tried
  EXPECT_GT(equal, 500);
}

TEST(RgbTextTest, RedIsTheLowestByte) {
  // The bytes from the lowest up are 0x01, 0x80 and 0xFF, giving 1, 128 and 255. In -1 all bits
  // are set, and the highest byte does not show in the text.
  EXPECT_EQ(RgbText(0x00FF8001), "RGB(1, 128, 255)");
  EXPECT_EQ(RgbText(-1), "RGB(255, 255, 255)");
}

}  // namespace
}  // namespace tessaly
