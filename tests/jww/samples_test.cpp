// Real drawings saved by Jw_cad: they load with the counts an independent reader
// found, a save at their own version gives back their entity part byte for byte, and
// the saved file loads as the same drawing.
#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "jww/jwwunit.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"
#include "text/archive.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// lines, arcs, points, texts, dimensions, solids, block inserts; definitions; and the
// seven lists summed over all definitions.
struct Counts {
  std::array<size_t, 7> top;
  size_t definitions;
  std::array<size_t, 7> inside;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  for (size_t n : c.top) os << n << ' ';
  os << "| " << c.definitions << " |";
  for (size_t n : c.inside) os << ' ' << n;
  return os;
}

// The table of the samples' README.
const std::map<std::string, Counts>& ExpectedCounts() {
  static const std::map<std::string, Counts> table = {
      {"ansi-template-a.jww", {{0, 0, 0, 6, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0}}},
      {"ansi-template-b.jww", {{0, 0, 0, 6, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0}}},
      {"unicode-2-circles-blocks.jww", {{4, 0, 0, 6, 0, 0, 1}, 1, {0, 2, 0, 0, 0, 0, 0}}},
      {"unicode-2blocks.jww", {{0, 0, 0, 6, 0, 0, 2}, 2, {2, 2, 0, 0, 0, 0, 0}}},
      {"unicode-3blocks.jww", {{0, 0, 0, 6, 0, 0, 1}, 1, {4, 2, 0, 0, 0, 0, 0}}},
      {"unicode-copy-block.jww", {{0, 0, 0, 6, 0, 0, 1}, 1, {8, 0, 0, 0, 0, 0, 0}}},
      {"unicode-non_block.jww", {{4, 2, 0, 6, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0}}},
      {"unicode-out1_in2.jww", {{1, 0, 0, 6, 0, 0, 1}, 1, {2, 0, 0, 0, 0, 0, 0}}},
      {"unicode-sqr-circle-blocks.jww", {{0, 1, 0, 6, 0, 0, 1}, 1, {4, 1, 0, 0, 0, 0, 0}}},
  };
  return table;
}

std::array<size_t, 7> ListSizes(const TEntJwwEntityLists& l) {
  return {l.Lines().size(),      l.Arcs().size(),   l.Points().size(),      l.Texts().size(),
          l.Dimensions().size(), l.Solids().size(), l.BlockInserts().size()};
}

Counts CountsOf(const TJwwData& doc) {
  Counts c{ListSizes(doc), doc.BlockDefs.size(), {}};
  for (const TEntJwwBlockDef& def : doc.BlockDefs) {
    std::array<size_t, 7> sizes = ListSizes(def.Lists());
    for (size_t i = 0; i < 7; ++i) c.inside[i] += sizes[i];
  }
  return c;
}

// Where the entity part of a file begins: the offset after its header.
size_t HeaderEnd(const std::string& path) {
  TJwwData doc;
  ArchiveReader in = ArchiveReader::OpenFile(path);
  ReadHeader(doc, in);
  return static_cast<size_t>(in.Offset());
}

std::vector<uint8_t> EntityPart(const std::string& path) {
  std::vector<uint8_t> bytes = ReadFile(path);
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(HeaderEnd(path)));
  return bytes;
}

// ---- field by field comparison of two documents ----

bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

void ExpectSameLists(const TEntJwwEntityLists& a, const TEntJwwEntityLists& b,
                     const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(a.EntityCount, b.EntityCount);
  EXPECT_EQ(a.EntityOrder(), b.EntityOrder());
  ASSERT_EQ(ListSizes(a), ListSizes(b));
  for (size_t i = 0; i < a.Lines().size(); ++i) {
    const TEntJwwLine &x = a.Lines()[i], &y = b.Lines()[i];
    EXPECT_EQ(x.Attr, y.Attr);
    EXPECT_TRUE(Same(x.StartX, y.StartX) && Same(x.StartY, y.StartY) && Same(x.EndX, y.EndX) &&
                Same(x.EndY, y.EndY));
  }
  for (size_t i = 0; i < a.Arcs().size(); ++i) {
    const TEntJwwArc &x = a.Arcs()[i], &y = b.Arcs()[i];
    EXPECT_EQ(x.Attr, y.Attr);
    EXPECT_TRUE(Same(x.CenterX, y.CenterX) && Same(x.CenterY, y.CenterY) &&
                Same(x.Radius, y.Radius) && Same(x.StartAngle, y.StartAngle) &&
                Same(x.ArcAngle, y.ArcAngle) && Same(x.TiltAngle, y.TiltAngle) &&
                Same(x.Flatness, y.Flatness) && x.FullCircle == y.FullCircle);
  }
  for (size_t i = 0; i < a.Texts().size(); ++i) {
    const TEntJwwText &x = a.Texts()[i], &y = b.Texts()[i];
    EXPECT_EQ(x.Attr, y.Attr);
    EXPECT_TRUE(Same(x.StartX, y.StartX) && Same(x.StartY, y.StartY) && Same(x.EndX, y.EndX) &&
                Same(x.EndY, y.EndY) && x.TextKind == y.TextKind && Same(x.SizeX, y.SizeX) &&
                Same(x.SizeY, y.SizeY) && Same(x.Spacing, y.Spacing) && Same(x.Angle, y.Angle));
    EXPECT_EQ(x.FontName, y.FontName);
    EXPECT_EQ(x.Content, y.Content);
  }
  for (size_t i = 0; i < a.BlockInserts().size(); ++i) {
    const TEntJwwBlockInsert &x = a.BlockInserts()[i], &y = b.BlockInserts()[i];
    EXPECT_EQ(x.Attr, y.Attr);
    EXPECT_TRUE(Same(x.X, y.X) && Same(x.Y, y.Y) && Same(x.ScaleX, y.ScaleX) &&
                Same(x.ScaleY, y.ScaleY) && Same(x.Angle, y.Angle));
    EXPECT_EQ(x.BlockNumber, y.BlockNumber);
  }
  // The samples hold no points, solids or dimensions (see their counts).
}

// What the header writer stores for a user slot whose name is empty: "Color_17".
JwwString NumberedName(const char* prefix, int slot, StringForm form) {
  return AsciiText(prefix + std::to_string(slot), form);
}

// The header as read back: every slot whose name is empty gets a numbered name and
// user colours are printed in their screen colour. Everything else, the reserved words
// included, comes back as it was.
void ExpectSameHeader(const TJwwData& a, const TJwwData& b) {
  const TEntJwwHeader &x = a.Header, &y = b.Header;
  EXPECT_EQ(y.Signature, "JwwData.");
  EXPECT_EQ(x.Version, y.Version);
  EXPECT_EQ(x.Memo, y.Memo);
  EXPECT_EQ(x.Reserved7, y.Reserved7);
  EXPECT_EQ(x.Reserved9, y.Reserved9);
  EXPECT_EQ(x.DimensionSettings, y.DimensionSettings);
  EXPECT_EQ(x.MaxDrawWidth, y.MaxDrawWidth);
  EXPECT_EQ(x.PrintOptionUnits, y.PrintOptionUnits);
  EXPECT_EQ(x.PrintOptionTens > 0 ? x.PrintOptionTens : 1, y.PrintOptionTens);
  EXPECT_EQ(x.DrawOptions, y.DrawOptions);
  EXPECT_EQ(x.DrawingTime, y.DrawingTime);
  EXPECT_TRUE(Same(x.ViewScale, y.ViewScale) && Same(x.PrintScale, y.PrintScale));
  for (size_t i = 0; i < a.Layers.size(); ++i) {
    EXPECT_EQ(a.Layers[i].Name, b.Layers[i].Name) << "layer " << i;
    EXPECT_EQ(a.Layers[i].State, b.Layers[i].State) << "layer " << i;
  }
  for (size_t i = 0; i < a.LayerGroups.size(); ++i) {
    EXPECT_EQ(a.LayerGroups[i].Name, b.LayerGroups[i].Name) << "group " << i;
    EXPECT_TRUE(Same(a.LayerGroups[i].Scale, b.LayerGroups[i].Scale)) << "group " << i;
  }
  for (int s = 0; s <= 256; ++s) {
    const TEntJwwColorExNo &c = a.SxfColors[s], &d = b.SxfColors[s];
    EXPECT_EQ(d.Name, c.Name.empty() ? NumberedName("Color_", s, a.Form) : c.Name) << s;
    EXPECT_EQ(c.ScreenColor, d.ScreenColor) << s;
    EXPECT_EQ(s > 16 ? c.ScreenColor : c.PrintColor, d.PrintColor) << s;
  }
  for (int s = 0; s <= 32; ++s) {
    const TEntJwwLineTypeExNo &t = a.SxfLineTypes[s], &u = b.SxfLineTypes[s];
    EXPECT_EQ(u.Name, t.Name.empty() ? NumberedName("LType_", s, a.Form) : t.Name) << s;
  }
  for (size_t i = 0; i < a.TextKinds.size(); ++i) {
    EXPECT_TRUE(Same(a.TextKinds[i].Height, b.TextKinds[i].Height)) << i;
  }
}

class Samples : public ::testing::Test {
 protected:
  void SetUp() override {
    drawings_ = SampleDrawings();
    if (drawings_.empty()) GTEST_SKIP() << "no sample drawings in ../shared/samples";
    fs::create_directory(scratch_.file("images"));
  }

  // Its images go to the scratch folder.
  TJwwData NewDocument() const { return DocumentWithImagesIn(scratch_.file("images") + "/"); }

  // Loads the sample into `doc` and saves it at its own version into `out`, a file of
  // the scratch folder named like the sample.
  void LoadAndSave(const fs::path& path, TJwwData& doc, std::string& out) {
    ASSERT_TRUE(doc.Load(Utf8OfPath(path))) << doc.LastError();
    out = scratch_.file(Utf8OfPath(path.filename()));
    ASSERT_TRUE(doc.Save(out, doc.Header.Version)) << doc.LastError();
  }

  std::vector<fs::path> drawings_;
  ScratchDir scratch_;
};

TEST_F(Samples, LoadWithTheCountsOfTheirTable) {
  for (const fs::path& path : drawings_) {
    SCOPED_TRACE(path.filename().string());
    TJwwData doc = NewDocument();
    ASSERT_TRUE(doc.Load(Utf8OfPath(path))) << doc.LastError();
    EXPECT_EQ(doc.Header.Version, 700);
    EXPECT_EQ(doc.Form, path.filename().string().starts_with("unicode")
                            ? StringForm::Unicode : StringForm::ShiftJis);
    auto expected = ExpectedCounts().find(path.filename().string());
    ASSERT_NE(expected, ExpectedCounts().end()) << "a sample missing from the table";
    EXPECT_EQ(CountsOf(doc), expected->second);
    // Every definition of the samples is placed.
    EXPECT_EQ(doc.UsedBlockDefCount, static_cast<int32_t>(doc.BlockDefs.size()));
  }
}

// The entity part comes back byte for byte: every definition is placed and already
// numbered from 0 in stored order, every attribute is valid, no text holds a control
// character or "^m", and the class tags carry the file's own version; so no write
// rule changes a value there. (The header is checked field by field below: its empty
// slot names and the print colours of user slots are written differently by rule.)
TEST_F(Samples, SavedAtTheirOwnVersionKeepTheirEntityPart) {
  for (const fs::path& path : drawings_) {
    SCOPED_TRACE(path.filename().string());
    TJwwData doc = NewDocument();
    std::string out;
    ASSERT_NO_FATAL_FAILURE(LoadAndSave(path, doc, out));
    EXPECT_EQ(FirstDifference(EntityPart(out), EntityPart(Utf8OfPath(path))), std::string::npos);
  }
}

TEST_F(Samples, SavedFilesLoadAsTheSameDrawing) {
  for (const fs::path& path : drawings_) {
    SCOPED_TRACE(path.filename().string());
    TJwwData doc = NewDocument();
    std::string out;
    ASSERT_NO_FATAL_FAILURE(LoadAndSave(path, doc, out));
    TJwwData again = NewDocument();
    ASSERT_TRUE(again.Load(out)) << again.LastError();
    EXPECT_EQ(again.Form, doc.Form);
    ExpectSameHeader(doc, again);
    ExpectSameLists(doc, again, "drawing");
    ASSERT_EQ(again.BlockDefs.size(), doc.BlockDefs.size());
    for (size_t i = 0; i < doc.BlockDefs.size(); ++i) {
      const TEntJwwBlockDef &x = doc.BlockDefs[i], &y = again.BlockDefs[i];
      EXPECT_EQ(x.Attr, y.Attr);
      EXPECT_EQ(x.Number, y.Number);
      EXPECT_EQ(x.Name, y.Name);
      ExpectSameLists(x.Lists(), y.Lists(), "definition " + std::to_string(i));
    }
    EXPECT_EQ(again.BlockTree().size(), doc.BlockTree().size());
  }
}

TEST_F(Samples, OneWalkGivesTheCountersOfEveryQuery) {
  for (const fs::path& path : drawings_) {
    SCOPED_TRACE(path.filename().string());
    TJwwData doc = NewDocument();
    ASSERT_TRUE(doc.Load(Utf8OfPath(path))) << doc.LastError();
    const SlotUsage all = doc.AllSlotUsage();
    for (uint32_t n = 117; n <= 356; ++n) EXPECT_EQ(all.Colors[n - 117], doc.ColorUsage(n));
    for (uint32_t n = 47; n <= 62; ++n) EXPECT_EQ(all.LineTypes[n - 47], doc.LineTypeUsage(n));
  }
}

}  // namespace
}  // namespace tessaly::test
