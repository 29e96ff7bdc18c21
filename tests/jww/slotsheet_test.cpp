// Slot sheets: a round trip through a drawing gives the same sheet, and a bad sheet is
// refused with the line and column of what is wrong.
#include "jww/slotsheet.h"

#include <gtest/gtest.h>

#include <string>

#include "jww/globals.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::SlotDrawing;
using test::SlotHeaderValues;

// Writes the drawing to a real file and loads it back, so the tests run on what the loader makes
// of the bytes. BindImagesEnabled is set on shared global state before the load and is not put
// back. A failed load is recorded with EXPECT because ASSERT needs a void function, so the caller
// still gets a document.
TJwwData LoadBytes(const test::ScratchDir& dir, const std::string& name, const SlotDrawing& d) {
  const std::string path = dir.file(name);
  test::WriteFile(path, test::SlotDrawingBytes(d));
  Globals().BindImagesEnabled = false;
  TJwwData doc;
  EXPECT_TRUE(doc.Load(path)) << doc.LastError();
  return doc;
}

// Saves in the document's own version and loads into a fresh object, so the result holds what the
// file carries and nothing left in memory. The file name is fixed, so each call in one folder
// overwrites the previous save.
TJwwData Reloaded(const test::ScratchDir& dir, TJwwData& doc) {
  const std::string path = dir.file("saved.jww");
  EXPECT_TRUE(doc.Save(path, doc.Header.Version)) << doc.LastError();
  TJwwData again;
  EXPECT_TRUE(again.Load(path)) << again.LastError();
  return again;
}

// Builds a drawing whose slots hold the awkward values: a name that needs CSV quoting, a blank
// name, a colour that is no RGB value and a number near the bottom of the double range. Both the
// round trip and the CSV test depend on these slots.
SlotDrawing Standard(StringForm form) {
  SlotDrawing d;
  d.form = form;
  d.values = SlotHeaderValues("std", 3, form);
  d.values.SxfColors[17].Name = FromUtf8("外壁, \"主\"", form);
  d.values.SxfColors[18].Name = FromUtf8(" ", form);  // written as Color_18
  d.values.SxfColors[19].PrintPointRadius = 0.18;
  d.values.SxfColors[20].ScreenColor = -5;  // no RGB colour
  // The constant is above the largest int32, so it is stored as a negative number. The CSV test
  // expects it back as eight unsigned hex digits.
  d.values.SxfLineTypes[17].Pattern = static_cast<int32_t>(0xC3C3C3C3u);
  d.values.SxfLineTypes[18].SegmentCount = 3;  // written as the default line type
  d.values.SxfLineTypes[19].Segments[9] = 1e-300;
  return d;
}

// The first export already replaces a blank name and an unusable line type with defaults. The
// second export starts from those replacements, so the two texts can be compared whole even though
// the first drawing held other values.
TEST(SlotSheetTest, ExportImportExportGivesTheSameSheet) {
  test::ScratchDir dir;
  for (SheetFormat format : {SheetFormat::Csv, SheetFormat::Json}) {
    for (StringForm form : {StringForm::ShiftJis, StringForm::Unicode}) {
      SCOPED_TRACE(std::string(format == SheetFormat::Csv ? "CSV " : "JSON ") +
                   (form == StringForm::Unicode ? "Unicode" : "Shift-JIS"));
      const TJwwData standard = LoadBytes(dir, "standard.jww", Standard(form));
      const std::string sheet_text = WriteSlotSheet(standard, format);

      const SlotSheet sheet = ReadSlotSheet(sheet_text);
      // All slots are listed: colours 17 to 256 make 240 and line types 17 to 32 make 16.
      EXPECT_EQ(sheet.Listed.ColorSlots.size(), 240u);
      EXPECT_EQ(sheet.Listed.LineTypeSlots.size(), 16u);
      SlotDrawing other;
      // The destination has the opposite string form and different values in its slots. Names must
      // therefore convert in both directions, and a slot that CopySlots missed would show up in
      // the final comparison.
      other.form = form == StringForm::Unicode ? StringForm::ShiftJis : StringForm::Unicode;
      other.values = SlotHeaderValues("other", 9, other.form);
      TJwwData destination = LoadBytes(dir, "other.jww", other);
      ASSERT_EQ(NameThatDoesNotFit(sheet, sheet.Listed, destination.Form), "");
      CopySlots(sheet.Standard, destination, sheet.Listed);

      EXPECT_EQ(WriteSlotSheet(Reloaded(dir, destination), format), sheet_text);
    }
  }
}

TEST(SlotSheetTest, CsvStartsWithAByteOrderMarkAndShowsValuesAsPeopleReadThem) {
  test::ScratchDir dir;
  const std::string csv =
      WriteSlotSheet(LoadBytes(dir, "s.jww", Standard(StringForm::Unicode)), SheetFormat::Csv);
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  // The leading line break pins the match to the start of a row. The name is quoted for its comma,
  // and the quotes inside it are doubled.
  EXPECT_NE(csv.find("\r\ncolor,17,\"外壁, \"\"主\"\"\",\"RGB("), std::string::npos);
  EXPECT_NE(csv.find("\r\ncolor,18,Color_18,"), std::string::npos);
  EXPECT_NE(csv.find(",0.18,"), std::string::npos);
  // Six commas after the name leave five empty fields, the colour columns from screenColor to
  // printPointRadius, before the pattern.
  EXPECT_NE(csv.find("\r\nlinetype,17,stdl17,,,,,,0xC3C3C3C3,"), std::string::npos);
}

struct BadSheet {
  const char* what;
  std::string text;
  const char* error;  // the start of the message
};

std::string Header() {
  return "kind,slot,name,screenColor,screenWidth,printColor,printWidth,printPointRadius,"
         "pattern,dotsPerUnit,pitch,printPitch,segmentCount,segment1,segment2,segment3,"
         "segment4,segment5,segment6,segment7,segment8,segment9,segment10\n";
}
// A colour row that is valid unless an argument spoils it. The default colour carries its own
// quotes because its commas would otherwise split it into three fields.
std::string Color(const std::string& slot, const std::string& color = "\"RGB(1,2,3)\"") {
  return "color," + slot + ",赤," + color + ",1,\"RGB(1,2,3)\",2,0.5,,,,,,,,,,,,,,,\n";
}
const char* kLineType = "linetype,20,点線,,,,,,0xFF00FF00,1,2,3,2,1,1,0,0,0,0,0,0,0,0\n";

TEST(SlotSheetTest, BadSheetsAreRefusedWithTheirPlace) {
  // Six characters go, the comma and the name, which leaves the next comma as separator. Of 23
  // columns 22 remain, and the message points one past them, at column 23.
  std::string no_pitch = Header();
  no_pitch.replace(no_pitch.find(",pitch,"), 6, "");
  const BadSheet cases[] = {
      {"a missing column", no_pitch + kLineType, "line 1, column 23: the column pitch is missing"},
      {"an unknown column", "extra," + Header(), "line 1, column 1: unknown column \"extra\""},
      {"a colour part out of range", Header() + Color("17") + Color("18", "\"RGB(1,300,0)\""),
       "line 3, column 4 (screenColor): \"RGB(1,300,0)\": 300 is out of range"},
      {"no number", Header() + Color("17", "red"), "line 2, column 4 (screenColor): \"red\" is not"},
      {"an unknown slot", Header() + Color("16"), "line 2, column 2 (slot): unknown slot 16"},
      {"a line type beyond 32", Header() + std::string(kLineType).replace(9, 2, "33"),
       "line 2, column 2 (slot): unknown slot 33"},
      {"a slot listed twice", Header() + Color("17") + kLineType + Color("17"),
       "line 4, column 2 (slot): slot 17 is listed twice (first on line 2)"},
      {"a line-type field in a colour row",
       Header() + "color,17,赤,1,1,1,2,0.5,0xFF,,,,,,,,,,,,,,\n",
       "line 2, column 9 (pattern): a colour slot has no such field"},
      {"an empty value", Header() + "color,17,赤,,1,1,2,0.5,,,,,,,,,,,,,,,\n",
       "line 2, column 4 (screenColor): no value"},
      {"a short row", Header() + "color,17,赤\n", "line 2, column 1: 3 fields where"},
      {"an unknown kind", Header() + "colour,17,赤,1,1,1,2,0.5,,,,,,,,,,,,,,,\n",
       "line 2, column 1 (kind): \"colour\" is neither"},
      {"a name that is no UTF-8", Header() + "color,17,\x82\xa0,1,1,1,2,0.5,,,,,,,,,,,,,,,\n",
       "line 2, column 3 (name): the name is not UTF-8"},
      {"an open quote", Header() + "color,17,\"赤,1\n", "line 2, column 3: a quoted field is not closed"},
      {"no header", "", "line 1, column 1: the sheet is empty"},
      {"JSON: a field missing", "{\"colors\": [\n  {\"slot\": 17, \"name\": \"a\"}]}",
       "line 2, column 3 (screenColor): the field is missing"},
      {"JSON: out of range",
       "{\"lineTypes\": [{\"slot\": 17, \"name\": \"a\", \"pattern\": -1,\n"
       " \"dotsPerUnit\": 99999999999, \"pitch\": 1, \"printPitch\": 1, \"segmentCount\": 2,"
       " \"segment1\": 1, \"segment2\": 1, \"segment3\": 0, \"segment4\": 0, \"segment5\": 0,"
       " \"segment6\": 0, \"segment7\": 0, \"segment8\": 0, \"segment9\": 0, \"segment10\": 0}]}",
       "line 2, column 17 (dotsPerUnit): \"99999999999\" is out of range"},
      {"JSON: malformed", "{\"colors\": [\n  {\"slot\": 17,, }]}", "line 2, column 15: a key in quotes"},
      {"JSON: an unknown list", "{\"colours\": []}", "line 1, column 2 (colours): unknown list"},
  };
  for (const BadSheet& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadSlotSheet(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const SheetError& e) {
      // Compares just the start of the message, so the cases need not repeat its full wording. A
      // message shorter than the expected start still fails.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.error).size()), c.error);
    }
  }
}

TEST(SlotSheetTest, ANameThatAShiftJisDrawingCannotHoldIsNamedWithItsCell) {
  const SlotSheet sheet = ReadSlotSheet(Header() + Color("17") + Color("18") +
                                        "color,19,한국,1,1,1,2,0.5,,,,,,,,,,,,,,,\n");
  SlotSelection chosen;
  chosen.ColorSlots = {17, 19};
  EXPECT_EQ(NameThatDoesNotFit(sheet, chosen, StringForm::ShiftJis),
            "line 4, column 3 (name): \"한국\" cannot be written in a Shift-JIS drawing");
  EXPECT_EQ(NameThatDoesNotFit(sheet, chosen, StringForm::Unicode), "");
  // Slot 19 is still in the sheet but no longer chosen, so its name does not stand in the way.
  chosen.ColorSlots = {17, 18};
  EXPECT_EQ(NameThatDoesNotFit(sheet, chosen, StringForm::ShiftJis), "");
}

}  // namespace
}  // namespace tessaly
