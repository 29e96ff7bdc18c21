// What a copy of slots changes beyond what a save changes anyway, on drawings read
// from fixture bytes; and that this answer is what a real copy does to the file.
#include "jww/slotchanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jww/slotbytes.h"
#include "jww/vocabulary.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::ScratchDir;
using test::SlotDrawing;
using test::SlotHeaderValues;

struct ExpectedChange {
  SlotKind kind;
  int slot;
  std::vector<std::string> keys;  // the fields that differ
};

struct PairCase {
  const char* what;
  StringForm standard_form;
  StringForm destination_form;
  std::function<void(TJwwData& standard, TJwwData& destination)> edit;
  std::vector<ExpectedChange> expected;
};

std::vector<PairCase> PairCases() {
  const StringForm sjis = StringForm::ShiftJis;
  const StringForm unicode = StringForm::Unicode;
  return {
      {"the same slots in both forms", unicode, sjis, [](TJwwData&, TJwwData&) {}, {}},
      {"one field each", sjis, sjis,
       [](TJwwData&, TJwwData& d) {
         d.SxfColors[20].ScreenColor += 1;
         d.SxfColors[256].PrintPointRadius = 18.0;
         d.SxfLineTypes[18].Segments[1] += 0.5;
         d.SxfLineTypes[32].Pitch += 1;
       },
       {{SlotKind::Color, 20, {"screen-color", "print-color"}},
        {SlotKind::Color, 256, {"print-point-radius"}},
        {SlotKind::LineType, 18, {"segments"}},
        {SlotKind::LineType, 32, {"pitch"}}}},
      // What only the destination's file holds and any save rewrites is no change
      // of the copy: a stored print colour, a blank name against the generated one,
      // a line type that cannot be drawn against the default one.
      {"differences that a save alone removes", sjis, sjis,
       [](TJwwData& s, TJwwData& d) {
         d.SxfColors[40].PrintColor += 7;
         s.SxfColors[50].Name = FromUtf8("Color_50", StringForm::ShiftJis);
         d.SxfColors[50].Name = FromUtf8(" ", StringForm::ShiftJis);
         s.SxfLineTypes[21] = d.SxfLineTypes[21] = {};
         s.SxfLineTypes[21].SegmentCount = 3;
         d.SxfLineTypes[21].SegmentCount = 5;
         s.SxfLineTypes[22].Pattern = 0;
         d.SxfLineTypes[22].Pattern = -1;
       },
       {}},
      {"a name across forms", unicode, sjis,
       [](TJwwData& s, TJwwData&) {
         s.SxfColors[17].Name = FromUtf8("外壁", StringForm::Unicode);
       },
       {{SlotKind::Color, 17, {"name"}}}},
      {"slots that were not chosen", sjis, sjis,
       [](TJwwData&, TJwwData& d) {
         d.SxfColors[100].ScreenWidth += 1;  // not chosen below
         d.SxfColors[5].ScreenWidth += 1;    // no user slot
       },
       {}},
  };
}

class SlotChangesTest : public ::testing::Test {
 protected:
  std::string Write(const TJwwData& values, StringForm form) {
    SlotDrawing d;
    d.form = form;
    d.values = values;
    d.lines = {test::Attr{0, 1, 120}};  // colour 20 used once
    const std::string path = dir_.file("d" + std::to_string(files_++) + ".jww");
    test::WriteFile(path, test::SlotDrawingBytes(d));
    return path;
  }
  static TJwwData Load(const std::string& path) {
    TJwwData doc;
    EXPECT_TRUE(doc.Load(path)) << doc.LastError();
    return doc;
  }
  static SlotSelection AllButColor100() {
    SlotSelection s;
    for (int c = 5; c <= 256; ++c) {
      if (c != 100) s.ColorSlots.push_back(c);
    }
    for (int l = 17; l <= 32; ++l) s.LineTypeSlots.push_back(l);
    return s;
  }
  ScratchDir dir_;
  int files_ = 0;
};

TEST_F(SlotChangesTest, ChangesAreWhatTheCopyWritesBeyondAPlainSave) {
  for (const PairCase& c : PairCases()) {
    SCOPED_TRACE(c.what);
    TJwwData standard_values = SlotHeaderValues("same", 1, c.standard_form);
    TJwwData destination_values = SlotHeaderValues("same", 1, c.destination_form);
    c.edit(standard_values, destination_values);
    const TJwwData standard = Load(Write(standard_values, c.standard_form));
    const std::string destination_path = Write(destination_values, c.destination_form);
    TJwwData destination = Load(destination_path);

    CopyChanges changes = ChangesOfCopy(standard, destination, AllButColor100());
    AddUses(changes.Changes, destination.AllSlotUsage());

    ASSERT_EQ(changes.Changes.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const SlotChange& got = changes.Changes[i];
      EXPECT_EQ(got.Kind, c.expected[i].kind);
      EXPECT_EQ(got.Slot, c.expected[i].slot);
      std::vector<std::string> keys;
      for (const FieldDifference& f : got.Fields) keys.emplace_back(FieldName(f.Field));
      EXPECT_EQ(keys, c.expected[i].keys) << "slot " << got.Slot;
      EXPECT_EQ(got.N, got.Kind == SlotKind::Color && got.Slot == 20 ? 1 : 0);
    }

    // The real thing: the copy saved against the same drawing saved without it.
    const std::string plain = dir_.file("plain.jww");
    const std::string copied = dir_.file("copied.jww");
    ASSERT_TRUE(destination.Save(plain, destination.Header.Version));
    CopySlots(standard, destination, AllButColor100());
    ASSERT_TRUE(destination.Save(copied, destination.Header.Version));
    EXPECT_EQ(test::ReadFile(plain) == test::ReadFile(copied), changes.ChangesNothing());
  }
}

TEST_F(SlotChangesTest, BothValuesAreNamedAsWritten) {
  TJwwData standard_values = SlotHeaderValues("std", 1, StringForm::Unicode);
  standard_values.SxfColors[17].Name = FromUtf8("外壁", StringForm::Unicode);
  standard_values.SxfColors[17].ScreenColor = 0x0000FF;  // red in the lowest byte
  standard_values.SxfColors[17].PrintColor = 0x0000FF;
  standard_values.SxfColors[17].PrintPointRadius = 0.18;
  TJwwData destination_values = standard_values;
  destination_values.SxfColors[17].Name = FromUtf8("", StringForm::Unicode);
  destination_values.SxfColors[17].ScreenColor = 0x00FF00;
  destination_values.SxfColors[17].PrintPointRadius = 18.0;
  destination_values.SxfLineTypes[30].Pattern = static_cast<int32_t>(0xC3C3C3C3u);
  const TJwwData standard = Load(Write(standard_values, StringForm::Unicode));
  const TJwwData destination = Load(Write(destination_values, StringForm::Unicode));
  SlotSelection selection;
  selection.ColorSlots = {17};
  selection.LineTypeSlots = {30};

  const CopyChanges changes = ChangesOfCopy(standard, destination, selection);

  ASSERT_EQ(changes.Changes.size(), 2u);
  const std::vector<FieldDifference>& color = changes.Changes[0].Fields;
  ASSERT_EQ(color.size(), 4u);
  EXPECT_EQ(color[0].Field, SlotField::Name);  // the blank name as the save writes it
  EXPECT_EQ(color[0].Before, "Color_17");
  EXPECT_EQ(color[0].After, "外壁");
  EXPECT_EQ(color[1].Before, "RGB(0, 255, 0)");
  EXPECT_EQ(color[1].After, "RGB(255, 0, 0)");
  EXPECT_EQ(color[2].Field, SlotField::PrintColor);
  EXPECT_EQ(color[3].Before, "18");
  EXPECT_EQ(color[3].After, "0.18");
  const std::vector<FieldDifference>& line_type = changes.Changes[1].Fields;
  ASSERT_EQ(line_type.size(), 1u);
  EXPECT_EQ(line_type[0].Field, SlotField::Pattern);
  EXPECT_EQ(line_type[0].Before, "0xC3C3C3C3");
}

TEST_F(SlotChangesTest, SavingAloneListsWhatAnySaveRewrites) {
  TJwwData values = SlotHeaderValues("d", 1, StringForm::ShiftJis);
  values.SxfColors[40].PrintColor += 7;
  values.SxfColors[41].Name = FromUtf8("", StringForm::ShiftJis);
  values.SxfColors[42].ScreenWidth += 1;  // kept by a save
  values.SxfLineTypes[17].Pattern = 0;
  const TJwwData destination = Load(Write(values, StringForm::ShiftJis));

  const SlotSelection saved = ChangedBySavingAlone(destination);

  EXPECT_EQ(saved.ColorSlots, (std::vector<int>{40, 41}));
  EXPECT_EQ(saved.LineTypeSlots, (std::vector<int>{17}));
}

// WritesAs is WrittenSlot compared field by field, without building the slot: held to
// the bytes a save writes for every pair of a table of slots, in both forms and for a
// system slot and user slots, with and without the written name's kind given.
TEST(WritesAs, AgreesWithTheBytesASaveWrites) {
  const StringForm forms[] = {StringForm::ShiftJis, StringForm::Unicode};
  const int numbers[] = {5, 17, 200};
  std::vector<TEntJwwColorExNo> colors(10);
  colors[0].Name = FromUtf8("外壁", StringForm::ShiftJis);
  colors[1].Name = FromUtf8("外壁", StringForm::Unicode);
  colors[2].Name = FromUtf8(" ", StringForm::ShiftJis);
  colors[3].Name = FromUtf8("Color_17", StringForm::Unicode);
  colors[4].Name = FromUtf8("a\tb", StringForm::ShiftJis);
  colors[5] = colors[0];
  colors[5].PrintColor = 0x112233;
  colors[6] = colors[0];
  colors[6].PrintPointRadius = -0.0;
  // Near the name made for a blank one: a leading zero, a digit short, a digit more.
  colors[7].Name = FromUtf8("Color_017", StringForm::ShiftJis);
  colors[8].Name = FromUtf8("Color_1", StringForm::Unicode);
  colors[9].Name = FromUtf8("Color_170", StringForm::ShiftJis);
  std::vector<TEntJwwLineTypeExNo> types(5);
  for (TEntJwwLineTypeExNo& t : types) {
    t.Pattern = 0x0F0F0F0F;
    t.SegmentCount = 2;
    t.Segments[0] = t.Segments[1] = 1;
  }
  types[1].Pattern = 0;
  types[2].SegmentCount = 3;  // cannot be drawn: written as the default line type
  types[3].Name = FromUtf8("LType_17", StringForm::ShiftJis);
  types[4].Segments[1] = -0.0;
  const auto check = [&](const auto& table) {
    for (StringForm form : forms) {
      for (int n : numbers) {
        for (size_t a = 0; a < table.size(); ++a) {
          for (size_t b = 0; b < table.size(); ++b) {
            SCOPED_TRACE(testing::Message() << "slot " << n << ", " << a << " as " << b);
            const auto written = WrittenSlot(table[b], n, form);
            const bool same = WrittenSlotBytes(table[a], n, form, kSlotTablesVersion) ==
                              StoredSlotBytes(written, n, form, kSlotTablesVersion);
            EXPECT_EQ(WritesAs(table[a], n, form, written), same);
            // The same with the written name's kind worked out beforehand, as a
            // standard compared with a whole set does.
            EXPECT_EQ(WritesAs(table[a], n, form, written, WrittenNameOf(written, n)), same);
          }
        }
      }
    }
  };
  check(colors);
  check(types);
}

}  // namespace
}  // namespace tessaly
