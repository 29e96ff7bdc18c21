// The header reader and writer against fixtures built byte by byte from the header
// table (support/headerbuilder), for every version threshold and every write rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "jww/jwwunit.h"
#include "support/headerbuilder.h"
#include "text/archive.h"

namespace tessaly {
namespace {

using test::AsciiText;
using test::BlankHeaderValues;
using test::Bytes;
using test::DistinctHeaderValues;
using test::HeaderBytes;
using test::HeaderFixture;
using test::MinimalHeader;

constexpr StringForm kSjis = StringForm::ShiftJis;
constexpr StringForm kUnicode = StringForm::Unicode;

// Parses a header from memory into a fresh document. When `end` is given it receives the reader's
// offset afterwards, which lets a test prove that the reader stopped exactly where the header ends
// and not merely that the values came out right.
TJwwData Read(const std::vector<uint8_t>& bytes, uint64_t* end = nullptr) {
  TJwwData doc;
  ArchiveReader in = ArchiveReader::FromMemory(bytes.data(), bytes.size());
  ReadHeader(doc, in);
  if (end) *end = in.Offset();
  return doc;
}

// The target version is passed separately and need not equal the version the document was read at,
// so the down- and up-conversion rules can be tested. The writer is closed before the sink is
// returned, so the comparison sees the finished output.
std::vector<uint8_t> Written(const TJwwData& doc, int32_t version) {
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  WriteHeader(doc, out, version);
  out.Close();
  return sink;
}

// Equal bytes, or a message naming the first offset where they part.
::testing::AssertionResult SameBytes(const std::vector<uint8_t>& actual, const Bytes& expected) {
  const std::vector<uint8_t>& want = expected.data();
  // The four-iterator form stops at the end of the shorter sequence. Both iterators must therefore
  // have reached their ends: output that is merely a prefix of the expected bytes fails, with the
  // shorter size as the reported offset.
  auto [a, e] = std::mismatch(actual.begin(), actual.end(), want.begin(), want.end());
  if (a == actual.end() && e == want.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "first difference at offset 0x" << std::hex << (a - actual.begin()) << std::dec
         << " (sizes " << actual.size() << " and " << want.size() << ")";
}

// The print option word a writer produces from units 3 and tens 2 (stored word 23).
HeaderFixture Neutral(int32_t version, StringForm form = kSjis) {
  // Below 6.00 the word holds the units alone, so the tens are lost and 3 is written; from 6.00 on
  // it is 2 * 10 + 3 = 23. Tests that write the distinct values need this word in their expected
  // bytes at each target version.
  return {form, version < 600 ? 3 : 23};
}

// ---- layout sizes ----

// Sizes from the header table with every text empty (one length byte each).
constexpr size_t kFixedPart = 8 + 4 + 1           // signature, version, memo
                              + 4 + 4 + 2368      // paper, current group, group block
                              + 56 + 20 + 4 + 4   // reserved, dimensions, reserved, width
                              + 16 + 8 + 4 + 4 + 8 + 16 + 16  // fields 11 to 17
                              + 256 + 16          // layer and group names
                              + 8 + 8 + 4 + 8     // fields 20 to 23
                              + 4 + 8 + 16 + 8 + 16  // fields 25 to 29
                              + 80 + 8 + 80 + 160 + 128 + 100 + 64  // fields 32 to 38
                              + 380;              // fields 54 to 60
// The screen table is 257 slots of 8 bytes and the pattern table 33 slots of 16. The other two
// tables carry the names, hence the leading 1 for an empty name's length byte. Together: 2056 +
// 4369 + 528 + 2805 = 9758 bytes.
constexpr size_t kSxfTables = 2056 + 257 * (1 + 4 + 4 + 8) + 528 + 33 * (1 + 4 + 80);

// Byte counts of the blocks whose size depends on the version; all other header fields are in
// kFixedPart. A version's header with empty texts is the sum of both: 3897 + 44 + 96 = 4037 bytes
// at 2.20, and 3897 + 144 + 224 + 56 + 16 = 4337 at 3.51.
struct Layout {
  int32_t version;
  size_t option_block;  // fields 39 to 49
  // 96 bytes are four jumps of 24. Above 2.30 there are eight, each 4 bytes longer because of its
  // group: 8 * 28 = 224.
  size_t mark_jumps;
  size_t extra_records;
  size_t sky_map;  // read and written for every version above 2.30, 2.31 to 2.99 included
  bool sxf;
};

// The rows stand in pairs on both sides of a threshold: 222/223, 224/225, 229/230, 230/231 and
// 419/420. The pair 599/600 has equal sizes but differs in the print option word. A new threshold
// needs a row on each side, since the read and write tests below loop over this table too.
const Layout kLayouts[] = {
    {220, 44, 96, 0, 0, false},    {222, 44, 96, 0, 0, false},    {223, 104, 96, 0, 0, false},
    {224, 104, 96, 0, 0, false},   {225, 136, 96, 0, 0, false},   {229, 136, 96, 0, 0, false},
    {230, 144, 96, 0, 0, false},   {231, 144, 224, 56, 16, false}, {299, 144, 224, 56, 16, false},
    {300, 144, 224, 56, 16, false}, {351, 144, 224, 56, 16, false}, {419, 144, 224, 56, 16, false},
    {420, 144, 224, 56, 16, true}, {599, 144, 224, 56, 16, true}, {600, 144, 224, 56, 16, true},
    {700, 144, 224, 56, 16, true},
};

TEST(HeaderLayout, BlockSizesFollowTheVersion) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.version);
    const size_t expected = kFixedPart + l.option_block + l.mark_jumps + l.extra_records +
                            l.sky_map + (l.sxf ? kSxfTables : 0);
    Bytes bytes = MinimalHeader(l.version);
    // The builder is checked against the hand-added sizes before the reader is checked against the
    // builder. Otherwise a block missing from both would go unnoticed.
    ASSERT_EQ(bytes.size(), expected);
    uint64_t end = 0;
    Read(bytes.data(), &end);
    EXPECT_EQ(end, expected);
  }
}

// ---- every field, every threshold ----

// What a file of the version can carry: the fields it lacks keep their initial values.
TJwwData CarriedBy(const TJwwData& values, int32_t version) {
  TJwwData e = values;
  TEntJwwHeader& h = e.Header;
  const TEntJwwHeader init;
  // This threshold includes 2.30 itself, while the solid colour below is lacking only before 2.30.
  // A 2.30 file thus carries the solid colour but still has four mark jumps and no sky map.
  if (version <= 230) {
    h.SkyMapLevel = init.SkyMapLevel;
    h.SkyMapDiameter = init.SkyMapDiameter;
    // Jumps 0 to 3 are in every version's file and keep their values; only the upper four fall
    // back to the initial ones.
    for (int j = 4; j < 8; ++j) {
      h.MarkJumpScale[j] = init.MarkJumpScale[j];
      h.MarkJumpX[j] = init.MarkJumpX[j];
      h.MarkJumpY[j] = init.MarkJumpY[j];
    }
    h.MarkJumpGroup = init.MarkJumpGroup;
    h.ExtraRecords = init.ExtraRecords;
  }
  if (version < 223) {
    h.DrawingTime = init.DrawingTime;
    h.EyeSet = init.EyeSet;
    h.EyeHorizontal = init.EyeHorizontal;
    h.EyeValues = init.EyeValues;
  }
  if (version < 225) {
    h.LastLineLength = init.LastLineLength;
    h.LastBoxWidth = init.LastBoxWidth;
    h.LastBoxHeight = init.LastBoxHeight;
    h.LastCircleRadius = init.LastCircleRadius;
  }
  if (version < 230) {
    h.SolidColorMode = init.SolidColorMode;
    h.SolidColor = init.SolidColor;
  }
  // The tables go back to full length with zero slots, not to empty vectors, because reading an
  // old drawing still leaves 257 colours and 33 line types in the document.
  if (version < 420) {
    e.SxfColors.assign(257, {});
    e.SxfLineTypes.assign(33, {});
  }
  return e;
}

TEST(HeaderRead, EveryFieldAtEveryVersionThreshold) {
  const TJwwData values = DistinctHeaderValues();
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.version);
    Bytes bytes = HeaderBytes(values, l.version);
    uint64_t end = 0;
    TJwwData doc = Read(bytes.data(), &end);
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(doc.Header.Version, l.version);
    EXPECT_EQ(doc.Header.Signature, "JwwData.");
    // The reserved words are also compared directly, so losing one is reported by its name and not
    // just as a byte offset.
    EXPECT_EQ(doc.Header.Reserved7, values.Header.Reserved7);
    EXPECT_EQ(doc.Header.Reserved9, values.Header.Reserved9);
    // Written out at 7.00, where every field is present, the document shows each field
    // in its place and the absent ones at their initial values.
    EXPECT_TRUE(SameBytes(HeaderBytes(doc, 700).data(), HeaderBytes(CarriedBy(values, l.version), 700)));
  }
}

TEST(HeaderWrite, EveryFieldAtEveryVersionThreshold) {
  // Apart from the signature, the expected bytes hold these values unchanged. The fixture must
  // therefore already obey the write rules, for example with user colours whose print colour
  // equals their screen colour; a value that breaks one would make this test fail at the versions
  // where the rule applies.
  TJwwData values = DistinctHeaderValues();
  values.Header.Signature = "Ignored!";  // the writer always writes "JwwData."
  TJwwData expected = values;
  expected.Header.Signature = "JwwData.";
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.version);
    EXPECT_TRUE(SameBytes(Written(values, l.version), HeaderBytes(expected, l.version, Neutral(l.version))));
  }
}

TEST(HeaderVersion219, OnlySignatureAndVersion) {
  Bytes bytes;
  // Version 2.19 lies just below the first one with a header body. The 64 zero bytes are bait: a
  // reader that went on would find plausible empty fields there, so the end offset must be 8 + 4 =
  // 12.
  bytes.chars("JwwData.").i32(219).zeros(64);
  uint64_t end = 0;
  TJwwData doc = Read(bytes.data(), &end);
  EXPECT_EQ(end, 12u);
  EXPECT_EQ(doc.Header.Version, 219);
  EXPECT_TRUE(doc.Header.Memo.empty());
  // The tables get their full length even though the file supplied nothing for them, so code that
  // indexes layers, SXF slots or text kinds works on such a document.
  EXPECT_EQ(doc.Layers.size(), 256u);
  EXPECT_EQ(doc.SxfColors.size(), 257u);
  EXPECT_EQ(doc.SxfLineTypes.size(), 33u);
  EXPECT_EQ(doc.TextKinds.size(), 10u);

  Bytes expected;
  expected.chars("JwwData.").i32(219);
  // The document is full of values, yet only 12 bytes come out: the target version decides what is
  // written, not what the document holds.
  EXPECT_TRUE(SameBytes(Written(DistinctHeaderValues(), 219), expected));
}

TEST(HeaderRead, ReadingStartsFromZeroedTables) {
  // The document is deliberately filled before reading. A 3.51 header has no SXF tables to
  // overwrite slot 20 with, so its old contents would survive if ReadHeader did not reset the
  // document first.
  TJwwData doc = DistinctHeaderValues();
  doc.Header.Version = 700;
  Bytes bytes = MinimalHeader(351);
  ArchiveReader in = ArchiveReader::FromMemory(bytes.data().data(), bytes.size());
  ReadHeader(doc, in);
  EXPECT_TRUE(doc.SxfColors[20].Name.empty());
  EXPECT_EQ(doc.SxfLineTypes[20].SegmentCount, 0);
  EXPECT_EQ(doc.Header.SolidColor, 0);
  EXPECT_TRUE(SameBytes(HeaderBytes(doc, 700).data(), HeaderBytes(CarriedBy(BlankHeaderValues(), 351), 700)));
}

// ---- names ----

TEST(HeaderRead, NamesAreCleanedAndTheMemoIsNot) {
  TJwwData values = DistinctHeaderValues();
  values.Header.Memo = JwwString::Sjis("line\r\n\x01tab\t");
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01b" would
  // be one character. The same holds for "\x02" before "dash".
  values.Layers[37].Name = JwwString::Sjis("a\x01" "b");
  values.LayerGroups[2].Name = JwwString::Sjis("g\tx");
  values.SxfColors[120].Name = JwwString::Sjis("red\x1f\x82");  // control, lone lead byte
  values.SxfLineTypes[20].Name = JwwString::Sjis("\x02" "dash");
  // Version 4.20 is the lowest that carries the SXF tables, so all four kinds of name pass through
  // the reader here.
  TJwwData doc = Read(HeaderBytes(values, 420).data());
  EXPECT_EQ(doc.Header.Memo, values.Header.Memo);
  EXPECT_EQ(doc.Layers[37].Name, JwwString::Sjis("ab"));
  EXPECT_EQ(doc.LayerGroups[2].Name, JwwString::Sjis("gx"));
  EXPECT_EQ(doc.SxfColors[120].Name, JwwString::Sjis("red"));
  EXPECT_EQ(doc.SxfLineTypes[20].Name, JwwString::Sjis("dash"));
}

TEST(HeaderUnicode, TheFileKeepsItsForm) {
  const TJwwData values = DistinctHeaderValues(kUnicode);
  Bytes bytes = HeaderBytes(values, 700, {kUnicode, {}});
  TJwwData doc = Read(bytes.data());
  EXPECT_EQ(doc.Form, kUnicode);
  EXPECT_TRUE(doc.Layers[37].Name.IsUnicode());
  EXPECT_EQ(doc.Layers[37].Name, values.Layers[37].Name);
  // Before any slot is changed, writing the document back must give the original bytes, which
  // shows that no write rule touches these values in Unicode form either.
  EXPECT_TRUE(SameBytes(Written(doc, 700), bytes));

  // A slot copied from a Shift-JIS drawing is converted; a generated name takes the
  // document's form.
  doc.SxfColors[20].Name = JwwString::Sjis("Red");
  doc.SxfColors[21].Name = {};
  TJwwData expected = doc;
  expected.SxfColors[20].Name = AsciiText("Red", kUnicode);
  expected.SxfColors[21].Name = AsciiText("Color_21", kUnicode);
  EXPECT_TRUE(SameBytes(Written(doc, 700), HeaderBytes(expected, 700, {kUnicode, {}})));
}

TEST(HeaderRead, AnEmptyUnicodeMemoSetsTheForm) {
  Bytes bytes = MinimalHeader(700, /*unicode=*/true);
  // Offset 12 follows the 8-byte signature and the 4-byte version, so it is where the memo's
  // length prefix starts. A Shift-JIS empty memo has the plain length 0 there; 0xFF introduces the
  // Unicode form, and so even a memo without characters tells the form.
  ASSERT_EQ(bytes.data()[12], 0xFF);
  TJwwData doc = Read(bytes.data());
  EXPECT_EQ(doc.Form, kUnicode);
  EXPECT_TRUE(doc.Header.Memo.empty());
  EXPECT_EQ(Read(MinimalHeader(700).data()).Form, kSjis);
}

// ---- write rules ----

struct PrintWordCase {
  int32_t stored;
  int32_t units, tens;
  int32_t target;
  int32_t written;
};

TEST(HeaderPrintOptionWord, SplitOnReadingAndRebuiltByTarget) {
  // Reading splits the word with truncating division, so both parts keep the sign: -23 gives -3
  // and -2. Writing for 6.00 and later adds the units to ten times the tens, with tens below 1
  // raised to 1: 3 and 0 give 13, -7 and 0 give 3, -3 and -2 give 7. Before 6.00 the units are
  // written as they are, so -7 stays -7 at 5.99.
  const PrintWordCase cases[] = {
      {23, 3, 2, 600, 23},  {23, 3, 2, 420, 3},   {3, 3, 0, 600, 13},  {-7, -7, 0, 600, 3},
      {-7, -7, 0, 599, -7}, {-23, -3, -2, 600, 7}, {45, 5, 4, 700, 45}, {10, 0, 1, 600, 10},
  };
  for (const PrintWordCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "word " << c.stored << " target " << c.target);
    TJwwData doc = Read(HeaderBytes(DistinctHeaderValues(), 600, {kSjis, c.stored}).data());
    EXPECT_EQ(doc.Header.PrintOptionUnits, c.units);
    EXPECT_EQ(doc.Header.PrintOptionTens, c.tens);
    // The expected header is built from the document just read, with the word given explicitly, so
    // a failure can only come from the word or from a field lost in between.
    EXPECT_TRUE(SameBytes(Written(doc, c.target), HeaderBytes(doc, c.target, {kSjis, c.written})));
  }
}

TEST(HeaderMaxDrawWidth, ClampedUpTo420) {
  struct Case {
    int32_t stored, target, written;
  } const cases[] = {
      {-300, 420, -101}, {-300, 600, -300}, {-300, 419, -101}, {-300, 421, -300},
      {-102, 420, -101}, {-101, 420, -101}, {-100, 220, -100}, {INT32_MIN, 300, -101},
      {7, 420, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " at " << c.target);
    TJwwData doc = DistinctHeaderValues();
    doc.Header.MaxDrawWidth = c.stored;
    TJwwData expected = doc;
    expected.Header.MaxDrawWidth = c.written;
    EXPECT_TRUE(SameBytes(Written(doc, c.target), HeaderBytes(expected, c.target, Neutral(c.target))));
  }
}

void SetDefaultUserLineType(TEntJwwLineTypeExNo& t, int slot) {
  // The literal does not fit a signed 32-bit value; the cast keeps its bits, which makes the
  // stored number negative.
  t.Pattern = static_cast<int32_t>(0xC3C3C3C3u);
  t.DotsPerUnit = 8;
  t.Pitch = 1;
  t.PrintPitch = 8;
  // The name is Shift-JIS whatever the document's form. For a Unicode document the caller has to
  // replace it afterwards.
  t.Name = AsciiText("LType_" + std::to_string(slot), kSjis);
  // Two is one of the accepted counts (2, 4, 6, 8), so a slot written as the default is not
  // replaced again when the drawing is read and saved once more.
  t.SegmentCount = 2;
  t.Segments = {1.0, 1.0};
}

// One write rule as two edits. The second is applied to a copy that already has the first, so it
// states only what the writer changes, and it can use values of the document such as the slot's
// own screen colour. A rule that leaves the value alone simply sets it again.
struct RuleCase {
  const char* rule;
  std::function<void(TJwwData&)> stored;    // what the document holds
  std::function<void(TJwwData&)> expected;  // what the file then holds
};

TEST(HeaderWriteRules, NamesAndSxfSlotSubstitutions) {
  auto sjis = [](const char* s) { return JwwString::Sjis(s); };
  // The slots sit on the borders of the rules: 16 is the last standard line type and 17 the first
  // user one, while colours 0 and 256 and line type 32 are table ends. The case with -2 segments
  // and pattern 0 fixes the precedence: the whole slot becomes the default, so its pattern is not
  // turned into -1.
  const RuleCase cases[] = {
      {"layer name of ^m alone becomes a blank",
       [&](TJwwData& d) { d.Layers[37].Name = sjis("^m"); },
       [&](TJwwData& d) { d.Layers[37].Name = sjis(" "); }},
      {"group names lose ^m and control characters",
       [&](TJwwData& d) { d.LayerGroups[3].Name = sjis("a^mb\x01"); },
       [&](TJwwData& d) { d.LayerGroups[3].Name = sjis("ab"); }},
      {"an empty layer name stays empty",
       [&](TJwwData& d) { d.Layers[0].Name = {}; },
       [&](TJwwData& d) { d.Layers[0].Name = {}; }},
      {"a user colour prints in its screen colour",
       [&](TJwwData& d) { d.SxfColors[17].PrintColor = 0x123456; },
       [&](TJwwData& d) { d.SxfColors[17].PrintColor = d.SxfColors[17].ScreenColor; }},
      {"a standard colour keeps its print colour",
       [&](TJwwData& d) { d.SxfColors[5].PrintColor = 0x123456; },
       [&](TJwwData& d) { d.SxfColors[5].PrintColor = 0x123456; }},
      {"a double-byte blank colour name gets a generated name",
       [&](TJwwData& d) { d.SxfColors[256].Name = sjis("\x81\x40"); },
       [&](TJwwData& d) { d.SxfColors[256].Name = sjis("Color_256"); }},
      {"two blanks as a colour name",
       [&](TJwwData& d) { d.SxfColors[18].Name = sjis("  "); },
       [&](TJwwData& d) { d.SxfColors[18].Name = sjis("Color_18"); }},
      {"an empty standard colour name",
       [&](TJwwData& d) { d.SxfColors[0].Name = {}; },
       [&](TJwwData& d) { d.SxfColors[0].Name = sjis("Color_0"); }},
      {"a colour name of ^m alone is blank after cleaning",
       [&](TJwwData& d) { d.SxfColors[30].Name = sjis("^m"); },
       [&](TJwwData& d) { d.SxfColors[30].Name = sjis("Color_30"); }},
      {"a colour name is cleaned",
       [&](TJwwData& d) { d.SxfColors[40].Name = sjis("A^mB\t"); },
       [&](TJwwData& d) { d.SxfColors[40].Name = sjis("AB"); }},
      {"pattern 0 of a standard line type is solid",
       [&](TJwwData& d) { d.SxfLineTypes[3].Pattern = 0; },
       [&](TJwwData& d) { d.SxfLineTypes[3].Pattern = -1; }},
      {"pattern 0 of a well-formed user line type is solid",
       [&](TJwwData& d) { d.SxfLineTypes[20].Pattern = 0; },
       [&](TJwwData& d) { d.SxfLineTypes[20].Pattern = -1; }},
      {"a standard line type keeps an odd segment count",
       [&](TJwwData& d) { d.SxfLineTypes[16].SegmentCount = 3; },
       [&](TJwwData& d) { d.SxfLineTypes[16].SegmentCount = 3; }},
      {"a user line type with 3 segments becomes the default, name included",
       [&](TJwwData& d) { d.SxfLineTypes[17].SegmentCount = 3; },
       [&](TJwwData& d) { SetDefaultUserLineType(d.SxfLineTypes[17], 17); }},
      {"a user line type with no segment",
       [&](TJwwData& d) { d.SxfLineTypes[32].SegmentCount = 0; },
       [&](TJwwData& d) { SetDefaultUserLineType(d.SxfLineTypes[32], 32); }},
      {"a user line type with 10 segments",
       [&](TJwwData& d) { d.SxfLineTypes[25].SegmentCount = 10; },
       [&](TJwwData& d) { SetDefaultUserLineType(d.SxfLineTypes[25], 25); }},
      {"a user line type with -2 segments and pattern 0",
       [&](TJwwData& d) { d.SxfLineTypes[26].SegmentCount = -2; d.SxfLineTypes[26].Pattern = 0; },
       [&](TJwwData& d) { SetDefaultUserLineType(d.SxfLineTypes[26], 26); }},
      {"a blank line-type name gets a generated name",
       [&](TJwwData& d) { d.SxfLineTypes[5].Name = sjis(" \t"); },
       [&](TJwwData& d) { d.SxfLineTypes[5].Name = sjis("LType_5"); }},
      {"a double-byte blank user line-type name",
       [&](TJwwData& d) { d.SxfLineTypes[20].Name = sjis("\x81\x40"); },
       [&](TJwwData& d) { d.SxfLineTypes[20].Name = sjis("LType_20"); }},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.rule);
    TJwwData doc = DistinctHeaderValues();
    c.stored(doc);
    // The copy must be taken after `stored` has run; taken earlier, it would lack the edit that
    // the rule leaves in place.
    TJwwData expected = doc;
    c.expected(expected);
    EXPECT_TRUE(SameBytes(Written(doc, 420), HeaderBytes(expected, 420, Neutral(420))));
  }
}

// A 3.51 drawing has no SXF tables; written as 4.20 it gains them from zero slots.
TEST(HeaderWriteRules, Version351GainsZeroSlotsAt420) {
  for (StringForm form : {kSjis, kUnicode}) {
    SCOPED_TRACE(form == kSjis ? "Shift-JIS" : "Unicode");
    TJwwData doc = Read(HeaderBytes(DistinctHeaderValues(form), 351, {form, {}}).data());
    // At its own version the drawing gains no SXF bytes. The print word is 3 because 3.51 stores
    // only the units.
    EXPECT_TRUE(SameBytes(Written(doc, 351), HeaderBytes(doc, 351, {form, 3})));

    TJwwData expected = doc;
    for (int n = 0; n <= 256; ++n) {
      // Zero slots have screen and print colour 0, so the rule for user colours changes nothing
      // and only the generated name differs.
      expected.SxfColors[n] = {};
      expected.SxfColors[n].Name = AsciiText("Color_" + std::to_string(n), form);
    }
    for (int n = 0; n <= 32; ++n) {
      TEntJwwLineTypeExNo& t = expected.SxfLineTypes[n];
      t = {};
      // A zero slot has pattern 0 and no segments. Up to 16 the segment count is not checked, so
      // only the pattern becomes -1 and the name is generated; from 17 on the count 0 makes the
      // slot the default user line type.
      if (n <= 16) {
        t.Pattern = -1;
        t.Name = AsciiText("LType_" + std::to_string(n), form);
      } else {
        SetDefaultUserLineType(t, n);
        // Replaces the Shift-JIS name set by the helper with one in the form of this pass, which
        // matters for the Unicode run.
        t.Name = AsciiText("LType_" + std::to_string(n), form);
      }
    }
    EXPECT_TRUE(SameBytes(Written(doc, 420), HeaderBytes(expected, 420, {form, 3})));
  }
}

// ---- failures say where ----

size_t Find(const Bytes& bytes, std::string_view marker) {
  // Where char is signed, the marker's 0x82 would be compared as -126 with the byte value 130 and
  // never match.
  const std::vector<uint8_t> wanted(marker.begin(), marker.end());  // bytes, not signed chars
  auto it = std::search(bytes.data().begin(), bytes.data().end(), wanted.begin(), wanted.end());
  // A marker that is not found gives the size of the bytes. A cut computed from it lies beyond the
  // end, which the ASSERT_LT on the cut reports.
  return static_cast<size_t>(it - bytes.data().begin());
}

TEST(HeaderFailures, ATruncatedHeaderNamesWhatWasBeingRead) {
  const Bytes bytes = HeaderBytes(DistinctHeaderValues(), 420);
  // `at`: where the field that the cut falls into begins, also inside a run of
  // fields that is read in one piece when the file holds it whole.
  struct Case {
    // The number of bytes kept. A cut at 10 leaves two of the version's four bytes, and the
    // failure must name offset 8, not 10. For a name, the field begins at its characters, after
    // the length prefix. In the last case the cut is 3 bytes into the 8-byte value that starts 24
    // before the end.
    size_t cut;
    size_t at;
    const char* what;
  } const cases[] = {
      {4, 0, "while reading the signature"},
      {10, 8, "while reading the version"},
      {Find(bytes, "drawing memo") + 3, Find(bytes, "drawing memo"), "while reading the memo"},
      {Find(bytes, "Layer 37\x82") + 3, Find(bytes, "Layer 37\x82"),
       "while reading the name of layer 37"},
      {Find(bytes, "Colour 120\x82") + 3, Find(bytes, "Colour 120\x82"),
       "while reading the SXF colour print table (slot 120)"},
      {Find(bytes, "Type 20\x82") + 3, Find(bytes, "Type 20\x82"),
       "while reading the SXF line-type segment table (slot 20)"},
      {bytes.size() - 1, bytes.size() - 8, "while reading the text reference-point offsets"},
      {bytes.size() - 21, bytes.size() - 24, "while reading the text reference-point offsets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.cut, bytes.size());
    std::vector<uint8_t> cut(bytes.data().begin(), bytes.data().begin() + c.cut);
    try {
      Read(cut);
      // Reached only when the truncated header was accepted. ADD_FAILURE does not leave the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "no failure";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("unexpected end of file at offset 0x"), std::string::npos);
      // The offset carried by the exception is checked as well as the text, since callers may use
      // either.
      EXPECT_EQ(e.Offset(), c.at);
    }
  }
}

TEST(HeaderFailures, AFailedWriteNamesWhatWasBeingWritten) {
  const TJwwData doc = DistinctHeaderValues();
  // Needed only to find the offset at which the write has to fail, so version and print word must
  // be those of the write below; a different layout would put the failure into another field.
  const Bytes expected = HeaderBytes(doc, 420, Neutral(420));
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  // Two bytes into the characters of the name, so the failure falls in the middle of a field and
  // the message must name layer 37, not a neighbour.
  out.FailAfter(Find(expected, "Layer 37\x82") + 2);
  try {
    WriteHeader(doc, out, 420);
    ADD_FAILURE() << "no failure";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("while writing the name of layer 37"), std::string::npos)
        << e.what();
  }
}

TEST(HeaderFailures, ADocumentWithoutTablesIsNotWritten) {
  // A default-constructed document has not had its tables sized, unlike one that ReadHeader has
  // filled, even from a 2.19 file. The writer must refuse it with an IoError instead of indexing
  // slots that are not there.
  TJwwData cleared;
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  EXPECT_THROW(WriteHeader(cleared, out, 700), IoError);
}

}  // namespace
}  // namespace tessaly
