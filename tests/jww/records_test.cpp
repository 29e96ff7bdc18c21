// The attribute block and the record bodies of lines, arcs, points, solids, texts and
// block inserts, read from fixtures laid out by hand and written back.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "entitybytes.h"

namespace tessaly::test {
namespace {

// Every field a different value, all accepted by every target, so that a swapped or
// shifted field shows and a write reproduces the bytes.
const Attr kAttr{0x89ABCDEF, 7, 8, 30000, 12, 3, 0xA55A};

// Builds the expected record from kAttr. Files below 3.51 have no width field, so the reader must
// leave PenWidth at 0 there instead of the 30000 in kAttr. The whole attribute block is compared
// at once, so a field that slips into its neighbour fails here too.
void ExpectAttr(const TEntJwwAttr& got, int32_t version) {
  TEntJwwAttr want = MakeAttr(kAttr);
  if (version < 351) want.PenWidth = 0;
  EXPECT_EQ(got, want) << "attribute block read for version " << version;
}

// The parameter is the file version, used both to lay out the fixture and as the write target.
// Reading and writing at the same version is what lets most tests expect the fixture's own bytes
// back.
class RecordBodies : public ::testing::TestWithParam<int32_t> {
 protected:
  int32_t V() const { return GetParam(); }
};

// 3.50 has the 13-byte attribute block, 3.51 the 15-byte one; 4.20 and 6.00 add nothing.
INSTANTIATE_TEST_SUITE_P(Versions, RecordBodies, ::testing::Values(350, 351, 420, 600));

// The sizes add up as group 4, style 1, colour 2, width 2, layer 2, layer group 2 and flags 2,
// which makes 15. Without the width it is 13. Later tests rely on this layout when they patch byte
// 4 (style) or byte 5 (low byte of the colour).
TEST_P(RecordBodies, AttributeBlockHasPenWidthFrom351) {
  Bytes fixture;
  fixture.attr(V(), kAttr);
  EXPECT_EQ(fixture.size(), V() >= 351 ? 15u : 13u);
  auto attr = ReadWhole<TEntJwwAttr>(
      fixture, V(), [](ArchiveReader& in, int32_t v, TEntJwwAttr& a) { ReadAttr(in, v, a); });
  ExpectAttr(attr, V());
  EXPECT_EQ(Written([&](ArchiveWriter& out) {
              // The block insert kind has its style and colour written untranslated and unchecked,
              // so this compares the layout alone. The rules that depend on the kind are tested in
              // the WriteAttr table below.
              WriteAttr(out, V(), MakeAttr(kAttr), kKindBlockInsert);
            }),
            fixture.data());
}

TEST_P(RecordBodies, Line) {
  // The coordinates are values that a careless conversion would change: negative zero, a NaN with
  // payload bits and a denormal. They are compared through Bits because == treats -0.0 as 0.0 and
  // a NaN as unequal even to itself.
  Bytes fixture = LineBody(V(), kAttr, 1.5, kNegZero, kNanWithPayload, kDenormal);
  auto rec = ReadWhole<TEntJwwLine>(fixture, V(), ReadLine);
  ExpectAttr(rec.Attr, V());
  EXPECT_EQ(Bits(rec.StartX), Bits(1.5));
  EXPECT_EQ(Bits(rec.StartY), Bits(kNegZero));
  EXPECT_EQ(Bits(rec.EndX), Bits(kNanWithPayload));
  EXPECT_EQ(Bits(rec.EndY), Bits(kDenormal));
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteLine(out, V(), rec); }), fixture.data());
}

TEST_P(RecordBodies, Arc) {
  Attr attr = kAttr;
  attr.style = 33;  // an SXF line type: kept from 4.20 on, standard type 3 before
  Bytes fixture;
  fixture.attr(V(), attr).f64(1).f64(2).f64(3).f64(kNegZero).f64(5).f64(6).f64(kNanWithPayload).u32(0xC0FFEE);
  auto rec = ReadWhole<TEntJwwArc>(fixture, V(), ReadArc);
  EXPECT_EQ(rec.Attr.PenStyle, 33);
  EXPECT_EQ(rec.Attr.Flags, kAttr.flags);
  EXPECT_EQ(Bits(rec.CenterX), Bits(1.0));
  EXPECT_EQ(Bits(rec.CenterY), Bits(2.0));
  EXPECT_EQ(Bits(rec.Radius), Bits(3.0));
  EXPECT_EQ(Bits(rec.StartAngle), Bits(kNegZero));
  EXPECT_EQ(Bits(rec.ArcAngle), Bits(5.0));
  EXPECT_EQ(Bits(rec.TiltAngle), Bits(6.0));
  EXPECT_EQ(Bits(rec.Flatness), Bits(kNanWithPayload));
  // The field is kept as the full 32-bit value read, not reduced to 0 or 1. Otherwise the write
  // below could not give back 0xC0FFEE.
  EXPECT_EQ(rec.FullCircle, 0xC0FFEEu);

  // The record still holds 33 after reading at an old version; the translation to 3 happens on
  // writing. An SXF line type therefore survives in memory and is lost only in a file for a target
  // below 4.20.
  std::vector<uint8_t> written = Written([&](ArchiveWriter& out) { WriteArc(out, V(), rec); });
  if (V() >= 420) {
    EXPECT_EQ(written, fixture.data());
  } else {
    ASSERT_EQ(written.size(), fixture.size());
    // Byte 4 is the style, right after the four-byte group. Putting 33 back there lets the rest be
    // compared with the fixture in one step, which shows that nothing else changed.
    EXPECT_EQ(written[4], 3) << "line type 33 as the standard type of an old target";
    written[4] = 33;  // the rest is as read
    EXPECT_EQ(written, fixture.data());
  }
}

TEST_P(RecordBodies, PointWithCodeCarriesTwentyMoreBytes) {
  Attr attr = kAttr;
  // Style 100 is what announces the code part, a 4-byte code and two doubles. From 3.51 on the
  // record takes 15 + 16 + 4 + 20 = 55 bytes, before that 53.
  attr.style = 100;
  attr.color = 2;
  Bytes fixture = PointBody(V(), attr, -7.5, kDenormal, 1);
  fixture.u32(0x01020304).f64(0.25).f64(kNanWithPayload);
  EXPECT_EQ(fixture.size(), V() >= 351 ? 55u : 53u);
  auto rec = ReadWhole<TEntJwwPoint>(fixture, V(), ReadPoint);
  EXPECT_EQ(rec.Attr.PenStyle, 100);
  EXPECT_EQ(Bits(rec.X), Bits(-7.5));
  EXPECT_EQ(Bits(rec.Y), Bits(kDenormal));
  EXPECT_EQ(rec.Temporary, 1u);
  EXPECT_EQ(rec.Code, 0x01020304u);
  EXPECT_EQ(Bits(rec.Angle), Bits(0.25));
  EXPECT_EQ(Bits(rec.Scale), Bits(kNanWithPayload));
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WritePoint(out, V(), rec); }), fixture.data());
}

TEST_P(RecordBodies, PointWithoutCodeHasNone) {
  Attr attr = kAttr;
  attr.color = 2;
  attr.style = 1;
  Bytes fixture = PointBody(V(), attr, 3, 4, 0);
  // The record is filled in before reading because a caller may reuse one. With no code part in
  // the file, ReadPoint has to reset these fields itself, or values of an earlier point would stay
  // in this one.
  TEntJwwPoint rec;
  rec.Code = 9;  // left over from an earlier use: reading clears it
  rec.Angle = 9;
  {
    ArchiveReader in = ArchiveReader::FromMemory(fixture.data().data(), fixture.size());
    ReadPoint(in, V(), rec);
    // Stopping exactly at the end shows that the code part was not looked for. In a real file
    // those 20 bytes would belong to the next object, and everything after it would be misread.
    EXPECT_EQ(in.Offset(), fixture.size());
  }
  EXPECT_EQ(rec.Code, 0u);
  EXPECT_EQ(rec.Angle, 0.0);
  // The style decides whether the code part is written, not a code other than 0. A file with these
  // extra bytes behind style 1 would be out of step for the reader.
  rec.Code = 77;  // never written without style 100
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WritePoint(out, V(), rec); }), fixture.data());

  // Style 5 is no point style: written as 1, still without the code part.
  rec.Attr.PenStyle = 5;
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WritePoint(out, V(), rec); }), fixture.data());
}

TEST_P(RecordBodies, SolidColourValueOnlyWithPenColor10) {
  Attr attr = kAttr;
  attr.color = 10;
  Bytes fixture;
  fixture.attr(V(), attr);
  // The corners are multiples of 1.25, so two swapped ones show. The third double, Corner2X, is
  // negative zero instead of 3.75.
  for (int i = 1; i <= 8; ++i) fixture.f64(i == 3 ? kNegZero : i * 1.25);
  // The copy has to be taken before the colour value is appended, since it serves below as the
  // expected form without it. Its size is 4 bytes less: 79 from 3.51 on and 77 before.
  Bytes plain = fixture;  // the same corners without the colour value
  fixture.u32(0x00FF8040);
  EXPECT_EQ(fixture.size(), V() >= 351 ? 83u : 81u);
  auto rec = ReadWhole<TEntJwwSolid>(fixture, V(), ReadSolid);
  EXPECT_EQ(rec.Attr.PenColor, 10);
  EXPECT_EQ(Bits(rec.Corner1X), Bits(1.25));
  EXPECT_EQ(Bits(rec.Corner1Y), Bits(2.5));
  EXPECT_EQ(Bits(rec.Corner2X), Bits(kNegZero));
  EXPECT_EQ(Bits(rec.Corner2Y), Bits(5.0));
  EXPECT_EQ(Bits(rec.Corner3X), Bits(6.25));
  EXPECT_EQ(Bits(rec.Corner3Y), Bits(7.5));
  EXPECT_EQ(Bits(rec.Corner4X), Bits(8.75));
  EXPECT_EQ(Bits(rec.Corner4Y), Bits(10.0));
  EXPECT_EQ(rec.Color, 0x00FF8040u);
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteSolid(out, V(), rec); }), fixture.data());

  // Colour 11 is no solid colour: written as DefaultPenColor, and no colour value.
  TJwwContext pens;
  pens.DefaultPenColor = 4;
  rec.Attr.PenColor = 11;
  // rec.Color still holds the value read earlier. It must be dropped, because the colour value
  // follows the pen colour that is actually written, here 4, and not what the record still
  // contains.
  std::vector<uint8_t> written =
      Written([&](ArchiveWriter& out) { WriteSolid(out, WriteTarget(V(), pens), rec); });
  ASSERT_EQ(written.size(), plain.size());
  // The colour is a 16-bit field with its low byte first, at offset 5. Both 4 and 10 fit in that
  // byte, so changing it alone turns the written colour back into the fixture's.
  EXPECT_EQ(written[5], 4);
  written[5] = 10;
  EXPECT_EQ(written, plain.data());

  // Another colour read: no colour value in the file, Color 0.
  Bytes three = plain;
  // Changes the low byte of colour 10, giving colour 3 and leaving the corners as they are. The
  // reader must then stop after the eighth double and not expect four more bytes.
  three.data()[5] = 3;
  TEntJwwSolid other;
  other.Color = 5;  // left over from an earlier use: reading clears it
  ArchiveReader in = ArchiveReader::FromMemory(three.data().data(), three.size());
  ReadSolid(in, V(), other);
  EXPECT_EQ(in.Offset(), three.size());
  EXPECT_EQ(other.Color, 0u);
}

// The part of a text before its two strings: attributes, start and end, text kind, sizes, spacing
// and angle. Callers append the font name first and the content second, the order in which
// ReadText takes them.
Bytes TextFixedPart(int32_t version, const Attr& attr) {
  Bytes b;
  b.attr(version, attr).f64(1).f64(kNegZero).f64(3).f64(4).u32(0x00000007);
  return b.f64(5.5).f64(6.5).f64(kNanWithPayload).f64(8.5);
}

TEST_P(RecordBodies, TextWithBothStrings) {
  Attr attr = kAttr;
  const std::string font = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // ＭＳ 明朝
  const std::string content = "Printer_Orientation = 0";
  Bytes fixture = TextFixedPart(V(), attr);
  fixture.str(font).str(content);
  auto rec = ReadWhole<TEntJwwText>(fixture, V(), ReadText);
  ExpectAttr(rec.Attr, V());
  EXPECT_EQ(Bits(rec.StartX), Bits(1.0));
  EXPECT_EQ(Bits(rec.StartY), Bits(kNegZero));
  EXPECT_EQ(Bits(rec.EndX), Bits(3.0));
  EXPECT_EQ(Bits(rec.EndY), Bits(4.0));
  EXPECT_EQ(rec.TextKind, 7u);
  EXPECT_EQ(Bits(rec.SizeX), Bits(5.5));
  EXPECT_EQ(Bits(rec.SizeY), Bits(6.5));
  EXPECT_EQ(Bits(rec.Spacing), Bits(kNanWithPayload));
  EXPECT_EQ(Bits(rec.Angle), Bits(8.5));
  // The strings are compared as stored bytes, not as decoded text. The two-byte Shift-JIS
  // characters and the space between them must come through reading and writing without
  // conversion.
  EXPECT_EQ(rec.FontName.bytes, font);
  EXPECT_EQ(rec.Content.bytes, content);
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteText(out, V(), StringForm::ShiftJis, rec); }),
            fixture.data());
}

TEST_P(RecordBodies, TextOf300BytesIsKeptWhole) {
  std::string content;
  for (int i = 0; i < 300; ++i) content.push_back(static_cast<char>('A' + i % 26));
  Bytes fixture = TextFixedPart(V(), {});
  fixture.str("font").str(content);
  // Counted from the end: 300 bytes of content, 2 bytes of length and 1 marker byte, so the marker
  // is at size - 303. A length of 300 does not fit in one byte, hence the longer form.
  EXPECT_EQ(fixture.data()[fixture.size() - 303], 0xFF) << "the long string form";
  auto rec = ReadWhole<TEntJwwText>(fixture, V(), ReadText);
  EXPECT_EQ(rec.Content.bytes, content);
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteText(out, V(), StringForm::ShiftJis, rec); }),
            fixture.data());
}

TEST(TextRecord, CleanedOnReadAndOnWrite) {
  Bytes fixture = TextFixedPart(600, {});
  // The literal is split because a hex escape takes as many hex digits as follow: "\x01c" would be
  // the single character 0x1C. Reading must drop the tab and the 0x01 and keep the letters around
  // them.
  fixture.str("font\t").str("ab\x01" "c");
  auto rec = ReadWhole<TEntJwwText>(fixture, 600, ReadText);
  EXPECT_EQ(rec.FontName.bytes, "font");
  EXPECT_EQ(rec.Content.bytes, "abc");

  // Set directly in the record, these strings have not been through the cleaning on read, so
  // WriteText has to remove "^m" itself. That leaves "abcd" of the content and nothing of the font
  // name, which is then written as one space.
  rec.FontName = JwwString::Sjis("^m");
  rec.Content = JwwString::Sjis("ab^mcd");
  Bytes want = TextFixedPart(600, {});
  want.str(" ").str("abcd");
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteText(out, 600, StringForm::ShiftJis, rec); }),
            want.data());
}

TEST(TextRecord, UnicodeStringsStayInTheirForm) {
  Bytes fixture = TextFixedPart(700, {});
  fixture.ustr(u"ＭＳ ゴシック").ustr(u"寸法");
  auto rec = ReadWhole<TEntJwwText>(fixture, 700, ReadText);
  EXPECT_TRUE(rec.Content.IsUnicode());
  EXPECT_EQ(rec.Content.ToU16(), u"寸法");
  // The string form is an argument separate from the version. Passing Unicode here keeps the
  // strings as they were read, while the other text tests pass ShiftJis.
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteText(out, 700, StringForm::Unicode, rec); }),
            fixture.data());
}

TEST_P(RecordBodies, BlockInsertWritesTheMappedNumber) {
  Bytes head;
  head.attr(V(), kAttr).f64(1).f64(2).f64(kNegZero).f64(4).f64(kNanWithPayload);
  Bytes fixture = head;
  fixture.u32(7);
  auto rec = ReadWhole<TEntJwwBlockInsert>(fixture, V(), ReadBlockInsert);
  ExpectAttr(rec.Attr, V());
  EXPECT_EQ(Bits(rec.X), Bits(1.0));
  EXPECT_EQ(Bits(rec.Y), Bits(2.0));
  EXPECT_EQ(Bits(rec.ScaleX), Bits(kNegZero));
  EXPECT_EQ(Bits(rec.ScaleY), Bits(4.0));
  EXPECT_EQ(Bits(rec.Angle), Bits(kNanWithPayload));
  EXPECT_EQ(rec.BlockNumber, 7u);

  TJwwData doc;
  doc.BlockDefs.resize(1);
  // Sets up by hand the numbering a save works with: definition 7 is in use and is to be written
  // as number 2. WriteBlockInsert needs the document to find this, since the record holds only the
  // number from the file it was read from.
  doc.BlockDefs[0].Number = 7;
  doc.BlockDefs[0].Used = 1;
  doc.BlockDefs[0].NewNumber = 2;
  Bytes mapped = head;
  mapped.u32(2);
  EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteBlockInsert(out, doc, V(), rec); }),
            mapped.data());
}

// The attribute block as written for each kind and target: the translation of SXF
// line types and colours for targets below 4.20, then the validity rules of each kind.
TEST(WriteAttr, TranslationAndValidity) {
  // Distinct from the literal 1 that some rules write.
  TJwwContext pens;
  pens.DefaultPenStyle = 5;
  pens.DefaultPenColor = 6;
  const uint8_t kDs = 5;
  const uint16_t kDc = 6;

  // Style and colour as stored in the record, then as expected in the file. {kKindPoint, 351, 100,
  // 105, 100, 4}, for example, keeps style 100 and translates colour 105 to 4.
  struct Case {
    int32_t kind, target;
    uint8_t style;
    uint16_t color;
    uint8_t want_style;
    uint16_t want_color;
  };
  std::vector<Case> cases = {
      // lines and arcs: SXF types kept from 4.20 on; invalid types take the default
      {kKindLine, 420, 31, 1, 31, 1},       {kKindLine, 420, 62, 9, 62, 9},
      {kKindLine, 600, 63, 1, kDs, 1},      {kKindLine, 600, 10, 1, kDs, 1},
      {kKindLine, 600, 20, 1, kDs, 1},      {kKindLine, 600, 0, 1, kDs, 1},
      {kKindLine, 600, 11, 1, 11, 1},       {kKindLine, 600, 19, 1, 19, 1},
      {kKindArc, 351, 46, 1, kDs, 1},       {kKindArc, 351, 62, 1, kDs, 1},
      {kKindArc, 351, 30, 1, kDs, 1},       {kKindArc, 350, 33, 1, 3, 1},
      {kKindArc, 420, 33, 1, 33, 1},        {kKindLine, 351, 9, 9, 9, 9},
      // colours of lines: SXF colours kept from 4.20 on, 10 and others invalid
      {kKindLine, 420, 1, 101, 1, 101},     {kKindLine, 420, 1, 356, 1, 356},
      {kKindLine, 420, 1, 357, 1, kDc},     {kKindLine, 600, 1, 10, 1, kDc},
      {kKindLine, 600, 1, 0, 1, kDc},       {kKindLine, 600, 1, 100, 1, kDc},
      {kKindLine, 351, 1, 117, 1, kDc},     {kKindLine, 351, 1, 200, 1, kDc},
      {kKindLine, 351, 1, 356, 1, kDc},     {kKindLine, 351, 1, 357, 1, kDc},
      // points: style 1 or 100, anything else 1; no line-type translation
      {kKindPoint, 600, 1, 1, 1, 1},        {kKindPoint, 600, 100, 1, 100, 1},
      {kKindPoint, 600, 5, 1, 1, 1},        {kKindPoint, 351, 31, 1, 1, 1},
      {kKindPoint, 351, 100, 105, 100, 4},  {kKindPoint, 600, 1, 10, 1, kDc},
      // texts: style 1..9, anything else 1
      {kKindText, 600, 12, 1, 1, 1},        {kKindText, 351, 12, 1, 1, 1},
      {kKindText, 600, 9, 105, 9, 105},     {kKindText, 351, 9, 105, 9, 4},
      {kKindText, 600, 0, 1, 1, 1},
      // dimensions: any style
      {kKindDimension, 600, 200, 1, 200, 1}, {kKindDimension, 351, 45, 10, 45, kDc},
      {kKindDimension, 351, 1, 116, 1, 2},
      // solids: colour 10 is valid
      {kKindSolid, 600, 0, 10, 0, 10},      {kKindSolid, 600, 0, 11, 0, kDc},
      {kKindSolid, 351, 0, 105, 0, 4},      {kKindSolid, 351, 0, 117, 0, kDc},
      {kKindSolid, 420, 77, 356, 77, 356},
      // block inserts and definitions: anything, never translated
      {kKindBlockInsert, 351, 250, 999, 250, 999}, {kKindBlockDef, 351, 33, 105, 33, 105},
      {kKindBlockDef, 600, 0, 0, 0, 0},
  };
  // The full translation tables for targets below 4.20.
  const uint8_t old_styles[15] = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};
  // Style s is found at index s - 31, so 35 takes entry 4 and becomes 8. Styles 44 and 45 become
  // 17, which the validity rule for lines accepts, so a translated style is not replaced by the
  // default.
  for (uint8_t s = 31; s <= 45; ++s) {
    for (int32_t kind : {kKindLine, kKindArc})
      cases.push_back({kind, 351, s, 1, old_styles[s - 31], 1});
  }
  const uint16_t old_colors[16] = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2};
  for (uint16_t c = 101; c <= 116; ++c) {
    // Colours are translated for the kinds from line to solid, whereas line types are translated
    // for lines and arcs only. Block inserts and definitions stay out of this loop because their
    // colours are written as stored. Style 1 is valid for all kinds here, so only the colour can
    // differ.
    for (int32_t kind = kKindLine; kind <= kKindSolid; ++kind)
      cases.push_back({kind, 351, 1, c, 1, old_colors[c - 101]});
  }

  for (const Case& c : cases) {
    // The remaining fields are within range, with layer and layer group at their highest value of
    // 15. They must come out unchanged whatever happens to style and colour.
    Attr a{0x01020304, c.style, c.color, 300, 15, 15, 0xBEEF};
    Attr want = a;
    want.style = c.want_style;
    want.color = c.want_color;
    Bytes expected;
    expected.attr(c.target, want);
    TEntJwwAttr stored = MakeAttr(a);
    EXPECT_EQ(Written([&](ArchiveWriter& out) {
                WriteAttr(out, WriteTarget(c.target, pens), stored, c.kind);
              }),
              expected.data())
        << "kind " << c.kind << " target " << c.target << " style " << int{c.style}
        << " colour " << c.color;
  }

  // Layer, layer group and pen width out of range become 0 for every kind.
  for (int32_t kind = kKindLine; kind <= kKindBlockDef; ++kind) {
    // The first set is one above each limit, the second exactly at the limits and so kept, the
    // third the largest 16-bit value with a valid layer group of 0. Unlike the style and colour
    // rules, these also apply to block inserts and definitions.
    for (auto [layer, group, width, want_layer, want_group, want_width] :
         {std::tuple{16, 16, 30001, 0, 0, 0}, std::tuple{15, 15, 30000, 15, 15, 30000},
          std::tuple{0xFFFF, 0, 0xFFFF, 0, 0, 0}}) {
      // Style 1 and colour 1 are accepted for all kinds, so a difference in the bytes can only
      // come from the three fields tested.
      Attr a{7, 1, 1, static_cast<uint16_t>(width), static_cast<uint16_t>(layer),
                   static_cast<uint16_t>(group), 1};
      Attr want = a;
      want.layer = static_cast<uint16_t>(want_layer);
      want.layer_group = static_cast<uint16_t>(want_group);
      want.width = static_cast<uint16_t>(want_width);
      Bytes expected;
      expected.attr(600, want);
      EXPECT_EQ(Written([&](ArchiveWriter& out) {
                  WriteAttr(out, WriteTarget(600, pens), MakeAttr(a), kind);
                }),
                expected.data())
          << "kind " << kind << " layer " << layer << " width " << width;
    }
  }
}

}  // namespace
}  // namespace tessaly::test
