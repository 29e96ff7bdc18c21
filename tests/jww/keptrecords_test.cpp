// A loaded drawing keeps its file and decodes records only when they are asked for.
// Whatever was asked for, it saves to the same bytes and counts the same uses; and
// the scan that finds the records rejects exactly what decoding them would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jww/jwwunit.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"
#include "text/archive.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Every kind of record, some that a save writes as they are stored and some that it
// must write otherwise: a line on layer 20 (replaced by 0), user colours and line
// types (replaced below 4.20), a text holding "^m" and one holding a control
// character (cleaned), an insert of a definition that is renumbered (5 becomes 0), a
// coded point, a coloured solid, a dimension with its SXF parts, and values no target
// takes (a point of style 5, a text of style 12, a solid of colour 400, a pen width of
// 30001).
std::vector<uint8_t> MixedDrawing(int32_t version, StringForm form) {
  DrawingBytes d(version, form);
  d.Header(BlankHeaderValues(form));
  DimensionParts dimension;
  dimension.own.color = 150;
  dimension.text.color = 151;
  dimension.text_kind = 48;
  dimension.sxf_mode = 1;
  dimension.ext_line1.style = 50;
  dimension.ext_points[2].style = 100;
  dimension.ext_codes[2] = 53;
  d.Count(17)
      .Line({.color = 117})
      .Line({.style = 48, .layer = 20})
      .Arc({.color = 130}, 0, 0, 5)
      .Point({.style = 100, .color = 131}, 1, 2, 0, 47)
      .Point({.color = 132}, 3, 4, 1)
      .Solid({.color = 10})
      .Solid({.color = 200})
      .Text({.color = 133}, 52, "plain")
      .Text({}, 105, "a^mb")
      .Text({}, 3, std::string("bell\x07"))
      .Dimension(dimension)
      .Insert({.color = 134}, 0, 0, 5)
      .Line({.style = 31, .color = 101})
      .Point({.style = 5}, 0, 0, 0)
      .Text({.style = 12}, 1, "s")
      .Solid({.color = 400})
      .Line({.width = 30001});
  d.Count(1).Definition({}, 5, "inner", 2).Line({.color = 140}).Arc({.style = 55}, 0, 0, 1);
  if (version >= 700) d.Images({});
  return d.Data();
}

// How much of a loaded drawing is asked for before it is saved or counted.
enum class Touched { Nothing, Decoded, Edited };

const char* NameOf(Touched t) {
  switch (t) {
    case Touched::Nothing: return "untouched";
    case Touched::Decoded: return "decoded";
    default: return "edited";
  }
}

void Touch(TJwwData& doc, Touched how) {
  if (how == Touched::Decoded) {
    doc.DecodeAll();
    for (const TEntJwwBlockDef& def : doc.BlockDefs) def.Lists().DecodeAll();
  } else if (how == Touched::Edited) {
    // Asking to edit hands every record over to the list, changed or not.
    (void)doc.EditLines();
    for (TEntJwwBlockDef& def : doc.BlockDefs) (void)def.Lists().EditLines();
  }
}

class KeptRecords : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(scratch_.file("images")); }

  // The mixed drawing of each version and form, and the shared samples.
  std::vector<std::string> Drawings() {
    std::vector<std::string> paths;
    const std::pair<int32_t, StringForm> kinds[] = {{300, StringForm::ShiftJis},
                                                    {420, StringForm::ShiftJis},
                                                    {600, StringForm::ShiftJis},
                                                    {700, StringForm::Unicode}};
    for (const auto& [version, form] : kinds) {
      paths.push_back(scratch_.file("mixed-" + std::to_string(version) + ".jww"));
      WriteFile(paths.back(), MixedDrawing(version, form));
    }
    for (const fs::path& sample : SampleDrawings()) paths.push_back(Utf8OfPath(sample));
    return paths;
  }

  TJwwData Loaded(const std::string& path, Touched how) {
    TJwwData doc = DocumentWithImagesIn(scratch_.file("images") + "/");
    EXPECT_TRUE(doc.Load(path)) << doc.LastError();
    EXPECT_EQ(doc.UnreadBytes(), 0u);
    Touch(doc, how);
    return doc;
  }

  std::vector<uint8_t> Saved(TJwwData& doc, int32_t version) {
    const std::string out = scratch_.file("saved.jww");
    EXPECT_TRUE(doc.Save(out, version)) << doc.LastError();
    return ReadFile(out);
  }

  ScratchDir scratch_;
};

TEST_F(KeptRecords, ASaveGivesTheSameBytesWhateverWasDecodedOrEdited) {
  for (const std::string& path : Drawings()) {
    for (int32_t target : {300, 351, 420, 600, 700}) {
      SCOPED_TRACE(path + " saved at " + std::to_string(target));
      TJwwData edited = Loaded(path, Touched::Edited);
      const std::vector<uint8_t> expected = Saved(edited, target);
      for (Touched how : {Touched::Nothing, Touched::Decoded}) {
        TJwwData doc = Loaded(path, how);
        EXPECT_EQ(FirstDifference(Saved(doc, target), expected), std::string::npos)
            << NameOf(how);
      }
    }
  }
}

// A dimension goes out as it is stored only when every one of its parts does: each
// case holds one part that a target writes otherwise (or none), and the untouched
// drawing saves to the bytes of the same drawing saved from its records.
TEST_F(KeptRecords, ADimensionIsCopiedOnlyWhenEveryPartOfItIsWrittenAsStored) {
  auto dimension = [](auto change) {
    DimensionParts d;
    d.sxf_mode = 1;
    change(d);
    return d;
  };
  const std::pair<const char*, DimensionParts> cases[] = {
      {"nothing to change", dimension([](DimensionParts&) {})},
      {"its own pen width", dimension([](DimensionParts& d) { d.own.width = 30001; })},
      {"its line's layer", dimension([](DimensionParts& d) { d.line.layer = 20; })},
      {"its text's style", dimension([](DimensionParts& d) { d.text.style = 12; })},
      {"its text's content", dimension([](DimensionParts& d) { d.text_content = "1^m0"; })},
      {"its second extension line's layer group",
       dimension([](DimensionParts& d) { d.ext_line2.layer_group = 16; })},
      {"its last point's style", dimension([](DimensionParts& d) { d.ext_points[3].style = 5; })},
      {"a user colour of its first point (below 4.20)",
       dimension([](DimensionParts& d) { d.ext_points[0].color = 200; })},
  };
  const std::pair<int32_t, StringForm> kinds[] = {
      {300, StringForm::ShiftJis}, {420, StringForm::ShiftJis}, {700, StringForm::Unicode}};
  for (const auto& [name, parts] : cases) {
    for (const auto& [version, form] : kinds) {
      DrawingBytes d(version, form);
      d.Header(BlankHeaderValues(form));
      d.Count(3).Line({}).Dimension(parts).Line({.color = 2});
      d.Count(0);
      if (version >= 700) d.Images({});
      const std::string path = scratch_.file("dimension.jww");
      WriteFile(path, d.Data());
      for (int32_t target : {300, 351, 420, 700}) {
        SCOPED_TRACE(std::string(name) + ", drawing " + std::to_string(version) + " saved at " +
                     std::to_string(target));
        TJwwData edited = Loaded(path, Touched::Edited);
        const std::vector<uint8_t> expected = Saved(edited, target);
        TJwwData untouched = Loaded(path, Touched::Nothing);
        EXPECT_EQ(FirstDifference(Saved(untouched, target), expected), std::string::npos);
      }
    }
  }
}

TEST_F(KeptRecords, UseCountsFromTheFileEqualThoseFromDecodedRecords) {
  for (const std::string& path : Drawings()) {
    SCOPED_TRACE(path);
    TJwwData decoded = Loaded(path, Touched::Decoded);
    const SlotUsage expected = decoded.AllSlotUsage();
    TJwwData doc = Loaded(path, Touched::Nothing);
    const SlotUsage usage = doc.AllSlotUsage();
    EXPECT_EQ(usage.Colors, expected.Colors);
    EXPECT_EQ(usage.LineTypes, expected.LineTypes);
    // Some kinds in memory, the others still in the file.
    (void)doc.Texts();
    (void)doc.Points();
    EXPECT_EQ(doc.ColorUsage(133), decoded.ColorUsage(133));
    EXPECT_EQ(doc.LineTypeUsage(48), decoded.LineTypeUsage(48));
    EXPECT_EQ(doc.AllSlotUsage().Colors, expected.Colors);
  }
}

TEST_F(KeptRecords, TheMixedDrawingCountsItsUserSlots) {
  // Not all zero: the comparison above compares something.
  TJwwData doc = Loaded(Drawings()[2], Touched::Nothing);
  const SlotUsage usage = doc.AllSlotUsage();
  EXPECT_EQ(usage.Colors[117 - 117][0], 1) << "the first line";
  EXPECT_EQ(usage.Colors[150 - 117][5], 1) << "the dimension";
  EXPECT_EQ(usage.Colors[140 - 117][8], 1) << "the line of the placed definition";
  EXPECT_EQ(usage.LineTypes[47 - 47][2], 1) << "the coded point";
  EXPECT_EQ(usage.LineTypes[52 - 47][4], 1) << "the text of kind 52";
}

// The hook that stands for a decode running out of memory: the drawing loads and
// counts its uses from the file as usual, but every ask for records fails, in the
// drawing and in its definitions, and fails again (a failed decode is not taken for
// done). The next load without the hook decodes, though it reuses the kept memory.
TEST_F(KeptRecords, ADecodeThatRunsOutOfMemoryFailsEachTimeUntilTheNextLoad) {
  const std::string path = Drawings()[2];
  TJwwData expected = Loaded(path, Touched::Nothing);
  TJwwData doc;
  doc.Context.DecodeRunsOutOfMemory = true;
  ASSERT_TRUE(doc.Load(path)) << doc.LastError();
  EXPECT_EQ(doc.AllSlotUsage().Colors, expected.AllSlotUsage().Colors);
  EXPECT_EQ(doc.RecordCount(), expected.RecordCount());
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_THROW((void)doc.Lines(), std::bad_alloc);
    EXPECT_FALSE(doc.IsDecoded(kKindLine));
  }
  ASSERT_FALSE(doc.BlockDefs.empty());
  EXPECT_THROW((void)doc.BlockDefs[0].Lists().Lines(), std::bad_alloc);

  doc.Context.DecodeRunsOutOfMemory = false;
  ASSERT_TRUE(doc.Load(path)) << doc.LastError();
  EXPECT_EQ(doc.Lines().size(), expected.Lines().size());
  EXPECT_EQ(doc.Lines().size(), doc.Count(kKindLine));
}

// Below 4.20 a dimension is written as seven objects, so a class first written after
// it gets another archive index than it has in the file: the references that follow
// must be written anew, though the bodies are copied.
TEST_F(KeptRecords, AClassWrittenAfterASplitDimensionIsReferencedByItsNewIndex) {
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  DimensionParts dimension;
  dimension.sxf_mode = 1;  // only a dimension with SXF parts is split
  d.Count(4).Dimension(dimension).Solid({}).Solid({}).Solid({});
  d.Count(0);
  const std::string path = scratch_.file("split.jww");
  WriteFile(path, d.Data());
  for (int32_t target : {351, 600}) {
    TJwwData untouched = Loaded(path, Touched::Nothing);
    TJwwData edited = Loaded(path, Touched::Edited);
    EXPECT_EQ(Saved(untouched, target), Saved(edited, target)) << "saved as " << target;
  }
}

// ---- damaged drawings: the scan stops where decoding stops ----

struct ReadOutcome {
  std::string error;  // of a failed read; empty after one that stopped by itself
  std::string damage;  // DamageError after such a read
  std::vector<TEntJwwOrder> order;  // the drawing's, then each definition's
  size_t texts = 0;                  // in the drawing and its definitions
};

// Reads the entity part of `bytes` as Load does (`keep`: scanned, records decoded when
// asked for) or decoding every record as it goes.
ReadOutcome ReadEntityPart(const std::vector<uint8_t>& bytes, bool keep) {
  auto kept = std::make_shared<KeptFile>();
  kept->Size = bytes.size();
  kept->Bytes.reset(new uint8_t[bytes.size()]);
  std::memcpy(kept->Bytes.get(), bytes.data(), bytes.size());
  TJwwData doc;
  ArchiveReader in = ArchiveReader::FromMemory(kept->Bytes.get(), kept->Size);
  ReadOutcome out;
  try {
    ReadHeader(doc, in);
    kept->Version = doc.Header.Version;
    ReadEntities(doc, in, keep ? kept : nullptr);
  } catch (const IoError& e) {
    out.error = e.what();
  }
  out.damage = DamageError(doc);
  out.order = doc.EntityOrder();
  out.texts = doc.Texts().size();
  for (const TEntJwwBlockDef& def : doc.BlockDefs) {
    const auto& order = def.Lists().EntityOrder();
    out.order.insert(out.order.end(), order.begin(), order.end());
    out.texts += def.Lists().Texts().size();
  }
  return out;
}

TEST(KeptRecordsDamage, ATextWhoseStringRunsPastTheEndIsDroppedAsDecodingDropsIt) {
  // The text is the last object of the file (a drawing before 7.00 holds no images),
  // so that the load goes on without it.
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  d.Count(1).Line({});
  d.Count(1).Definition({}, 0, "d", 2).Line({}).Text({}, 1, std::string(200, 'x'));
  std::vector<uint8_t> bytes = d.Data();
  // Cut in the text's content: its length claims 200 bytes where 100 are left.
  bytes.resize(bytes.size() - 100);
  const ReadOutcome decoded = ReadEntityPart(bytes, false);
  const ReadOutcome scanned = ReadEntityPart(bytes, true);
  EXPECT_EQ(decoded.error, "");
  EXPECT_NE(decoded.damage, "") << "the text was dropped";
  EXPECT_EQ(scanned.damage, decoded.damage);
  EXPECT_EQ(scanned.order, decoded.order);
  EXPECT_EQ(scanned.order.size(), 2u) << "the two lines";
  EXPECT_EQ(scanned.texts, 0u);
}

TEST(KeptRecordsDamage, EveryCutStopsTheScanWhereItStopsDecoding) {
  const std::vector<uint8_t> whole = MixedDrawing(600, StringForm::ShiftJis);
  size_t header_end = 0;
  {
    TJwwData doc;
    ArchiveReader in = ArchiveReader::FromMemory(whole.data(), whole.size());
    ReadHeader(doc, in);
    header_end = static_cast<size_t>(in.Offset());
  }
  for (size_t size = header_end; size <= whole.size(); ++size) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const ReadOutcome decoded = ReadEntityPart(cut, false);
    const ReadOutcome scanned = ReadEntityPart(cut, true);
    ASSERT_EQ(scanned.error, decoded.error) << "cut at " << size;
    ASSERT_EQ(scanned.damage, decoded.damage) << "cut at " << size;
    ASSERT_EQ(scanned.order, decoded.order) << "cut at " << size;
    ASSERT_EQ(scanned.texts, decoded.texts) << "cut at " << size;
  }
}

// ---- drawings larger than what a load reads ahead ----

// About 3 MB: 40,000 lines and texts, so that objects straddle every stretch a load
// reads at once, and a text of 1.5 MB, longer than one stretch.
std::vector<uint8_t> LargeDrawing() {
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  constexpr uint32_t kPairs = 20000;
  d.Count(2 * kPairs + 2);
  for (uint32_t i = 0; i < kPairs; ++i) {
    d.Line({}, i, 0, i, 1).Text({}, 1, std::string(1 + i % 37, 'a'));
  }
  d.Text({}, 1, std::string(1500000, 'b')).Line({}, -1, -2, -3, -4);
  d.Count(0);
  return d.Data();
}

TEST(KeptRecordsLarge, ALargeDrawingLoadsWholeAndSavesItsObjectsAsTheyWere) {
  ScratchDir scratch;
  const std::vector<uint8_t> bytes = LargeDrawing();
  const std::string path = scratch.file("large.jww");
  WriteFile(path, bytes);
  TJwwData doc;
  ASSERT_TRUE(doc.Load(path)) << doc.LastError();
  EXPECT_EQ(doc.UnreadBytes(), 0u);
  ASSERT_EQ(doc.Lines().size(), 20001u);
  ASSERT_EQ(doc.Texts().size(), 20001u);
  for (size_t i = 0; i < 20000; ++i) {
    ASSERT_EQ(doc.Lines()[i].StartX, static_cast<double>(i)) << "line " << i;
    ASSERT_EQ(doc.Texts()[i].Content.bytes, std::string(1 + i % 37, 'a')) << "text " << i;
  }
  EXPECT_EQ(doc.Texts().back().Content.bytes, std::string(1500000, 'b'));
  EXPECT_EQ(doc.Lines().back().EndY, -4.0);

  // The header's blank values are written as a save writes them; the objects that
  // follow it come out byte for byte.
  const std::string out = scratch.file("saved.jww");
  ASSERT_TRUE(doc.Save(out, 600)) << doc.LastError();
  const std::vector<uint8_t> saved = ReadFile(out);
  TJwwData header_only;
  ArchiveReader in = ArchiveReader::FromMemory(bytes.data(), bytes.size());
  ReadHeader(header_only, in);
  const auto objects = static_cast<std::ptrdiff_t>(bytes.size() - in.Offset());
  ASSERT_GE(saved.size(), static_cast<size_t>(objects));
  EXPECT_TRUE(std::equal(saved.end() - objects, saved.end(), bytes.end() - objects));
}

// About 16 MB of lines in runs of about 5 MB, each ended by a line on layer 20 that a
// save writes otherwise (as layer 0): runs long enough that they go out in pieces of
// every size up to the largest, and a file that its writer thread writes in many.
TEST(KeptRecordsLarge, LongRunsSaveAsTheSameDrawingSavedFromItsRecords) {
  ScratchDir scratch;
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues());
  constexpr uint32_t kLines = 330000;
  constexpr uint32_t kRunLines = 110000;
  d.Count(kLines);
  for (uint32_t i = 0; i < kLines; ++i) {
    const uint16_t layer = i % kRunLines == kRunLines - 1 ? 20 : i % 16;
    d.Line({.layer = layer}, i, 0, i, -static_cast<double>(i));
  }
  d.Count(0);
  const std::string path = scratch.file("long-runs.jww");
  WriteFile(path, d.Data());

  auto saved = [&](bool edited) {
    TJwwData doc;
    EXPECT_TRUE(doc.Load(path)) << doc.LastError();
    if (edited) (void)doc.EditLines();
    const std::string out = scratch.file(edited ? "edited.jww" : "kept.jww");
    EXPECT_TRUE(doc.Save(out, 600)) << doc.LastError();
    return ReadFile(out);
  };
  const std::vector<uint8_t> kept = saved(false);
  ASSERT_GT(kept.size(), size_t{15} << 20);
  EXPECT_TRUE(kept == saved(true));

  TJwwData reloaded;
  ASSERT_TRUE(reloaded.Load(scratch.file("kept.jww"))) << reloaded.LastError();
  ASSERT_EQ(reloaded.Lines().size(), kLines);
  EXPECT_EQ(reloaded.Lines()[kRunLines - 1].Attr.Layer, 0);
  EXPECT_EQ(reloaded.Lines()[kLines - 1].EndY, -static_cast<double>(kLines - 1));
}

// A large drawing cut short, loaded from its file, keeps what decoding keeps.
TEST(KeptRecordsLarge, ACutLargeDrawingKeepsWhatDecodingKeeps) {
  ScratchDir scratch;
  const std::vector<uint8_t> whole = LargeDrawing();
  // In the long text, in a line near the middle, and a byte before the end.
  for (size_t size : {whole.size() - 1000000, whole.size() / 3 + 17, whole.size() - 1}) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const std::string path = scratch.file("cut.jww");
    WriteFile(path, cut);
    TJwwData doc;
    EXPECT_FALSE(doc.Load(path));
    const ReadOutcome decoded = ReadEntityPart(cut, false);
    EXPECT_NE(decoded.error, "") << "cut at " << size;
    EXPECT_EQ(doc.LastError(), decoded.error) << "cut at " << size;
    EXPECT_EQ(DamageError(doc), decoded.damage) << "cut at " << size;
    EXPECT_TRUE(doc.EntityOrder() == decoded.order) << "cut at " << size;
    EXPECT_EQ(doc.Texts().size(), decoded.texts) << "cut at " << size;
  }
}

}  // namespace
}  // namespace tessaly::test
