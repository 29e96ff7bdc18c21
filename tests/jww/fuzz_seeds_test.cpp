// The seed drawings of the fuzzer (tests/fixtures/fuzz/seed-*.jww) are built here byte
// by byte from the format tables, small enough for the fuzzer to vary quickly; this
// test checks that the files in the tree are exactly these bytes and that each loads
// with the objects it was built with. To write them again after a deliberate change:
// scripts/make-fuzz-seeds (TESSALY_WRITE_FIXTURES=1 jww_tests --gtest_filter='FuzzSeeds.*').
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "jww/format.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

struct Seed {
  const char* name;
  DrawingBytes drawing;
  // What Load gives back: top-level objects, definitions, objects of the first definition.
  size_t objects, definitions, first_definition_objects;
};

// A dimension carrying the SXF extension: its third and fourth points are coded.
DimensionParts CodedDimension() {
  DimensionParts d;
  d.own = {.color = 118};
  d.text_kind = 3;
  d.sxf_mode = 1;
  d.ext_points[2] = {.style = 100};
  d.ext_points[3] = {.style = 100};
  d.ext_codes[2] = 5;
  d.ext_codes[3] = 7;
  return d;
}

// Version 7.00, Shift-JIS: every kind of object, user colour and line type, a
// definition placing another one, and an embedded image that a text shows.
Seed Current() {
  TJwwData v = BlankHeaderValues(StringForm::ShiftJis);
  v.SxfColors[17].Name = JwwString::Sjis("user red");
  v.SxfColors[17].ScreenColor = v.SxfColors[17].PrintColor = 0x0000FF;
  DrawingBytes d(700, StringForm::ShiftJis);
  d.Header(v).Count(9);
  d.Line({.style = 47, .color = 117}, 0, 0, 100, 50).Arc({.layer = 2}, 10, 10, 5);
  d.Point({}, 1, 2, 0).Point({.style = 100}, 3, 4, 1, 12);
  d.Text({.group = 4}, 2, "^@BM%temp%pic.bmp,100,50,0,0,1,0");
  d.Solid({.color = 10}, 0x00FF8040).Dimension(CodedDimension());
  d.Insert({}, 20, 30, 1).Insert({.layer_group = 3}, 40, 30, 2);
  d.Count(2);
  d.Definition({}, 1, "outer", 2).Insert({}, 1, 1, 2).Line({.color = 120});
  d.Definition({}, 2, "inner", 2).Arc({}, 0, 0, 3).Text({}, 1, "inner text");
  d.Images({{"pic.bmp", "BM tiny picture"}});
  return {"seed-700-sjis.jww", std::move(d), 9, 2, 2};
}

// Version 3.50: attribute blocks without pen width, dimensions without extension.
Seed Old() {
  DrawingBytes d(350, StringForm::ShiftJis);
  d.Header(BlankHeaderValues()).Count(4);
  d.Line({.color = 5}).Text({}, 1, "old text").Dimension({}).Insert({}, 5, 5, 1);
  d.Count(1).Definition({}, 1, "part", 1).Solid({});
  return {"seed-350.jww", std::move(d), 4, 1, 1};
}

// Version 4.20, the first with the SXF tables and the dimension extension.
Seed Sxf() {
  TJwwData v = BlankHeaderValues(StringForm::ShiftJis);
  v.SxfLineTypes[17].Name = JwwString::Sjis("dots");
  v.SxfLineTypes[17].Pattern = -1;
  v.SxfLineTypes[17].SegmentCount = 2;
  v.SxfLineTypes[17].Segments[0] = v.SxfLineTypes[17].Segments[1] = 1;
  DrawingBytes d(420, StringForm::ShiftJis);
  d.Header(v).Count(3);
  d.Line({.style = 47}).Dimension(CodedDimension()).Point({.style = 100}, 0, 0, 0, 3);
  d.Count(0);
  return {"seed-420.jww", std::move(d), 3, 0, 0};
}

// Version 7.00 in the Unicode form, with Japanese names.
Seed Unicode() {
  TJwwData v = BlankHeaderValues(StringForm::Unicode);
  v.Layers[0].Name = JwwString::Utf16(u"壁");
  v.SxfColors[18].Name = JwwString::Utf16(u"青");
  DrawingBytes d(700, StringForm::Unicode);
  d.Header(v).Count(3);
  d.Text({}, 1, "unicode text").Line({.color = 118}).Insert({}, 0, 0, 1);
  d.Count(1).Definition({}, 1, "box", 1).Line({});
  d.Images({});
  return {"seed-700-unicode.jww", std::move(d), 3, 1, 1};
}

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  seeds.push_back(Current());
  seeds.push_back(Old());
  seeds.push_back(Sxf());
  seeds.push_back(Unicode());
  return seeds;
}

TEST(FuzzSeeds, FilesInTheTreeAreTheBuiltBytesAndLoad) {
  const fs::path folder = fs::path(TESSALY_SOURCE_DIR) / "tests" / "fixtures" / "fuzz";
  const char* write = std::getenv("TESSALY_WRITE_FIXTURES");
  ScratchDir scratch;
  for (const Seed& seed : Seeds()) {
    SCOPED_TRACE(seed.name);
    const std::string path = (folder / seed.name).string();
    if (write && std::string(write) == "1") {
      fs::create_directories(folder);
      WriteFile(path, seed.drawing.Data());
    }
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(FirstDifference(ReadFile(path), seed.drawing.Data()), std::string::npos);

    // Images extracted, so that the image section is read.
    TJwwData doc = DocumentWithImagesIn(scratch.path().string() + "/");
    ASSERT_TRUE(doc.Load(path)) << doc.LastError();
    EXPECT_EQ(doc.EntityOrder().size(), seed.objects);
    ASSERT_EQ(doc.BlockDefs.size(), seed.definitions);
    if (seed.definitions > 0) {
      EXPECT_EQ(doc.BlockDefs[0].Lists().EntityOrder().size(), seed.first_definition_objects);
    }
    ReleaseBindImages(doc.Context);
  }
}

}  // namespace
}  // namespace tessaly::test
