// What a copy of user slots would change, computed on drawings read from fixture bytes.
#include "jww/slotdiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jww/globals.h"
#include "jww/slotbytes.h"
#include "support/bytebuilder.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::ScratchDir;
using test::SlotDrawing;
using test::SlotHeaderValues;

JwwString Sjis(const char* utf8) { return FromUtf8(utf8, StringForm::ShiftJis); }
JwwString Unicode(const char* utf8) { return FromUtf8(utf8, StringForm::Unicode); }

std::vector<int> MarkedSlots(const std::vector<bool>& rows) {
  std::vector<int> slots;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r]) slots.push_back(static_cast<int>(r) + 17);
  }
  return slots;
}

class SlotDiffTest : public ::testing::Test {
 protected:
  // The drawing as the reader gives it back from its fixture bytes.
  TJwwData Read(const SlotDrawing& drawing) {
    const std::string path = dir_.file("drawing" + std::to_string(files_++) + ".jww");
    test::WriteFile(path, test::SlotDrawingBytes(drawing));
    Globals().BindImagesEnabled = false;
    TJwwData doc;
    EXPECT_TRUE(doc.Load(path)) << doc.LastError();
    return doc;
  }
  // Both drawings hold the same slots, in their own string forms.
  static SlotDrawing Twin(StringForm form) {
    SlotDrawing d;
    d.form = form;
    d.values = SlotHeaderValues("same", 1, form);
    return d;
  }

  ScratchDir dir_;
  int files_ = 0;
};

TEST_F(SlotDiffTest, MarksTheSlotsWhoseWrittenFormDiffers) {
  for (StringForm source_form : {StringForm::ShiftJis, StringForm::Unicode}) {
    SCOPED_TRACE(source_form == StringForm::Unicode ? "Unicode source" : "Shift-JIS source");
    SlotDrawing source = Twin(source_form);
    SlotDrawing destination = Twin(StringForm::ShiftJis);
    destination.values.SxfColors[20].ScreenColor += 1;
    destination.values.SxfColors[30].Name = Sjis("別の名前");
    destination.values.SxfColors[256].PrintWidth += 1;
    destination.values.SxfLineTypes[18].Segments[1] += 0.5;
    destination.values.SxfLineTypes[32].Pitch += 1;
    // The writer prints user colours in their screen colour: the print colour stored
    // in the destination never reaches its file, so it makes no difference.
    destination.values.SxfColors[40].PrintColor += 7;
    // A blank name is written as the generated one, which the source spells out.
    source.values.SxfColors[50].Name = FromUtf8("Color_50", source_form);
    destination.values.SxfColors[50].Name = Sjis("");
    // Standard slots are never copied, so never marked.
    destination.values.SxfColors[3].ScreenColor += 1;

    const SlotDifferences d = DifferingSlots(Read(source), Read(destination));

    EXPECT_EQ(MarkedSlots(d.Colors), (std::vector<int>{20, 30, 256}));
    EXPECT_EQ(MarkedSlots(d.LineTypes), (std::vector<int>{18, 32}));
    EXPECT_EQ(d.Colors.size(), 240u);
    EXPECT_EQ(d.LineTypes.size(), 16u);
  }
}

TEST_F(SlotDiffTest, NothingIsMarkedWhenADrawingHasNoSlotTables) {
  const TJwwData loaded = Read(Twin(StringForm::ShiftJis));
  const TJwwData empty;
  EXPECT_TRUE(DifferingSlots(loaded, empty).Colors.empty());
  EXPECT_TRUE(DifferingSlots(empty, loaded).LineTypes.empty());
}

// Destination: colour 17 "赤" used by three lines, 18 unnamed and unused, 19 unnamed
// but used by one line, 20 named as in the source; line type 17 named and used by one
// line, 18 unnamed. Source: its own slots, with colour 21 unnamed and line type 18
// not drawable (3 segments).
class PreviewTest : public SlotDiffTest {
 protected:
  void SetUp() override {
    SlotDrawing source;
    source.values = SlotHeaderValues("src", 1, StringForm::ShiftJis);
    source.values.SxfColors[20] = SlotHeaderValues("dst", 2, StringForm::ShiftJis).SxfColors[20];
    source.values.SxfColors[21].Name = Sjis(" 　");
    source.values.SxfLineTypes[18].SegmentCount = 3;
    SlotDrawing destination;
    destination.values = SlotHeaderValues("dst", 2, StringForm::ShiftJis);
    destination.values.SxfColors[17].Name = Sjis("赤");
    destination.values.SxfColors[18].Name = Sjis("");
    destination.values.SxfColors[19].Name = Sjis("");
    destination.values.SxfLineTypes[18].Name = Sjis("LType_18");
    destination.lines = {test::Attr{0, 1, 117}, test::Attr{0, 1, 117}, test::Attr{0, 1, 117},
                         test::Attr{0, 1, 119}, test::Attr{0, 47, 1}};
    source_ = Read(source);
    destination_ = Read(destination);
  }
  CopyPreview Preview(std::vector<int> colors, std::vector<int> line_types) {
    SlotSelection selection;
    selection.ColorSlots = std::move(colors);
    selection.LineTypeSlots = std::move(line_types);
    return PreviewCopy(source_, destination_, destination_.AllSlotUsage(), selection);
  }
  TJwwData source_;
  TJwwData destination_;
};

TEST_F(PreviewTest, ListsTheNamedOrUsedSlotsThatChange) {
  const CopyPreview p = Preview({17, 18, 19, 20, 21}, {17, 18});

  EXPECT_EQ(p.ColorSlots, 5);
  EXPECT_EQ(p.LineTypeSlots, 2);
  EXPECT_EQ(p.ChangedColorSlots, 4);  // 20 is the same in both
  EXPECT_EQ(p.ChangedLineTypeSlots, 2);
  EXPECT_EQ(p.BlankNames, 2);  // colour 21, and line type 18 that cannot be drawn
  EXPECT_EQ(p.DestinationForm, StringForm::ShiftJis);
  struct Expected {
    SlotKind kind;
    int slot;
    const char* old_name;
    const char* new_name;
    int64_t uses;
  };
  const Expected expected[] = {
      {SlotKind::Color, 17, "赤", "srcc17", 3},
      {SlotKind::Color, 19, "Color_19", "srcc19", 1},
      {SlotKind::Color, 21, "dstc21", "Color_21", 0},
      {SlotKind::LineType, 17, "dstl17", "srcl17", 1},
  };
  ASSERT_EQ(p.Overwritten.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].slot);
    EXPECT_EQ(p.Overwritten[i].Kind, expected[i].kind);
    EXPECT_EQ(p.Overwritten[i].Slot, expected[i].slot);
    EXPECT_EQ(p.Overwritten[i].OldName, expected[i].old_name);
    EXPECT_EQ(p.Overwritten[i].NewName, expected[i].new_name);
    EXPECT_EQ(p.Overwritten[i].Uses, expected[i].uses);
    // What the confirmation shows beside the name: every field that changes.
    const std::vector<FieldDifference> fields =
        ChangedFields(source_, destination_, expected[i].kind, expected[i].slot);
    ASSERT_FALSE(fields.empty());
    ASSERT_EQ(p.Overwritten[i].Changes.size(), fields.size());
    EXPECT_EQ(p.Overwritten[i].Changes[0].Field, SlotField::Name);
    EXPECT_EQ(p.Overwritten[i].Changes[0].Before, expected[i].old_name);
    EXPECT_EQ(p.Overwritten[i].Changes[0].After, expected[i].new_name);
  }
  // Slot 20 is the same in both drawings; no user slot beyond the tables.
  EXPECT_TRUE(ChangedFields(source_, destination_, SlotKind::Color, 20).empty());
  EXPECT_TRUE(ChangedFields(source_, destination_, SlotKind::LineType, 33).empty());
  EXPECT_FALSE(ChangedFields(source_, destination_, SlotKind::LineType, 32).empty());
  EXPECT_TRUE(p.LossyNames.empty());
}

TEST_F(PreviewTest, OnlyTheTickedSlotsCount) {
  const CopyPreview p = Preview({18, 300, 5}, {});
  EXPECT_EQ(p.ColorSlots, 1);  // 300 and 5 are no user slots
  EXPECT_EQ(p.ChangedColorSlots, 1);
  EXPECT_EQ(p.LineTypeSlots, 0);
  EXPECT_TRUE(p.Overwritten.empty());  // 18 is neither named nor used
  EXPECT_EQ(p.BlankNames, 0);
}

TEST_F(SlotDiffTest, NamesThatLoseCharactersInTheDestinationsForm) {
  SlotDrawing source = Twin(StringForm::Unicode);
  source.values.SxfColors[17].Name = Unicode("𠮷野家の色");
  source.values.SxfColors[18].Name = Unicode("野家の色");
  source.values.SxfLineTypes[32].Name = Unicode("한국선");
  const TJwwData unicode_source = Read(source);
  SlotSelection all;
  all.ColorSlots = {17, 18};
  all.LineTypeSlots = {32};

  const TJwwData sjis_destination = Read(Twin(StringForm::ShiftJis));
  const CopyPreview p =
      PreviewCopy(unicode_source, sjis_destination, sjis_destination.AllSlotUsage(), all);
  ASSERT_EQ(p.LossyNames.size(), 2u);
  EXPECT_EQ(p.LossyNames[0].Kind, SlotKind::Color);
  EXPECT_EQ(p.LossyNames[0].Slot, 17);
  EXPECT_EQ(p.LossyNames[0].Name, "𠮷野家の色");
  EXPECT_EQ(p.LossyNames[0].Written, "?野家の色");
  EXPECT_EQ(p.LossyNames[1].Kind, SlotKind::LineType);
  EXPECT_EQ(p.LossyNames[1].Slot, 32);
  EXPECT_EQ(p.LossyNames[1].Written, "???");

  const TJwwData unicode_destination = Read(Twin(StringForm::Unicode));
  EXPECT_TRUE(PreviewCopy(unicode_source, unicode_destination,
                          unicode_destination.AllSlotUsage(), all)
                  .LossyNames.empty());
}

TEST(LosesCharactersTest, WhatEachFormCannotHold) {
  struct Case {
    const char* what;
    JwwString text;
    StringForm form;
    bool loses;
  };
  const Case cases[] = {
      {"kanji into Shift-JIS", Unicode("野家の色"), StringForm::ShiftJis, false},
      {"half-width katakana into Shift-JIS", Unicode("ｱｲｳ"), StringForm::ShiftJis, false},
      {"a character outside the BMP", Unicode("𠮷"), StringForm::ShiftJis, true},
      {"hangul", Unicode("한"), StringForm::ShiftJis, true},
      {"Shift-JIS into Unicode", Sjis("赤い線"), StringForm::Unicode, false},
      {"bytes that are no character", JwwString::Sjis("\x85\x40"), StringForm::Unicode, true},
      {"the same form", Unicode("𠮷"), StringForm::Unicode, false},
      {"empty", Unicode(""), StringForm::ShiftJis, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LosesCharacters(c.text, c.form), c.loses) << c.what;
}

// The archive string that a name takes in a file of the given form.
std::vector<uint8_t> ArchiveForm(const JwwString& name) {
  test::Bytes b;
  if (name.IsUnicode()) {
    b.ustr(name.ToU16());
  } else {
    b.str(name.bytes);
  }
  return b.data();
}

bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

// The names shown in the confirmation are the names the header writer stores.
TEST(WrittenNameTest, IsTheNameTheWriterStores) {
  struct Case {
    const char* what;
    JwwString name;
    int segment_count;  // for the line-type slot
    StringForm form;
    const char* color_name;
    const char* line_type_name;
  };
  const Case cases[] = {
      {"plain", Sjis("赤"), 2, StringForm::ShiftJis, "赤", "赤"},
      {"empty", Sjis(""), 2, StringForm::ShiftJis, "Color_25", "LType_25"},
      {"blanks only", Unicode(" 　 "), 4, StringForm::Unicode, "Color_25", "LType_25"},
      {"control characters and ^m removed", JwwString::Sjis("a\tb^mc"), 2, StringForm::ShiftJis,
       "abc", "abc"},
      {"converted to Shift-JIS", Unicode("𠮷野"), 2, StringForm::ShiftJis, "?野", "?野"},
      {"a line type that cannot be drawn", Sjis("点線"), 3, StringForm::ShiftJis, "点線",
       "LType_25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEntJwwColorExNo color;
    color.Name = c.name;
    TEntJwwLineTypeExNo line_type;
    line_type.Name = c.name;
    line_type.SegmentCount = c.segment_count;
    const JwwString color_name = WrittenName(color, 25, c.form);
    const JwwString line_type_name = WrittenName(line_type, 25, c.form);
    EXPECT_EQ(ToUtf8(color_name), c.color_name);
    EXPECT_EQ(ToUtf8(line_type_name), c.line_type_name);
    EXPECT_EQ(color_name.form, c.form);
    EXPECT_TRUE(Contains(WrittenSlotBytes(color, 25, c.form, 700), ArchiveForm(color_name)));
    EXPECT_TRUE(
        Contains(WrittenSlotBytes(line_type, 25, c.form, 700), ArchiveForm(line_type_name)));
  }
}

}  // namespace
}  // namespace tessaly
