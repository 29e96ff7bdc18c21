// Dimensions: read from 3.50, 4.20 and 6.00 layouts, and written for 3.51, 4.20 and
// 6.00, where a target below 4.20 receives the SXF extension as six objects of its own.
#include <gtest/gtest.h>

#include <string>

#include "entitybytes.h"

namespace tessaly::test {
namespace {

const Attr kDim{0x11, 1, 2, 40, 1, 2, 0x10};
const Attr kDimLine{0x22, 3, 4, 41, 3, 4, 0x20};
const Attr kDimText{0x33, 5, 6, 42, 5, 6, 0x30};
const Attr kExtLine1{0x44, 31, 101, 43, 7, 8, 0x40};  // SXF type and colour
const Attr kExtLine2{0x55, 2, 3, 44, 9, 10, 0x50};
const Attr kExtPoint1{0x66, 100, 7, 45, 11, 12, 0x60};  // with a code
const Attr kExtPoint2{0x77, 1, 8, 46, 13, 14, 0x70};
const Attr kExtPoint3{0x88, 1, 9, 47, 15, 15, 0x80};
const Attr kExtPoint4{0x99, 100, 105, 48, 0, 0, 0x90};  // with a code, SXF colour

// The attribute block as a drawing of `version` holds it: no pen width before 3.51.
Attr Held(Attr a, int32_t version) {
  if (version < 351) a.width = 0;
  return a;
}

// Attributes, line, text with its strings: what every layout has.
Bytes Head(int32_t layout, int32_t source) {
  Bytes b;
  b.attr(layout, Held(kDim, source));
  b.append(LineBody(layout, Held(kDimLine, source), 1, 2, 3, 4));
  b.attr(layout, Held(kDimText, source)).f64(5).f64(6).f64(7).f64(8).u32(2);
  b.f64(9).f64(10).f64(11).f64(12).str("font").str("12.5");
  return b;
}

Bytes ExtPoint(int32_t layout, const Attr& a, int n, uint32_t temporary) {
  Bytes b = PointBody(layout, a, 30 + n, 40 + n, temporary);
  if (a.style == 100) b.u32(n).f64(n * 0.5).f64(n * 2.0);
  return b;
}

// SxfMode 1 and the six parts with values of their own (4.20 and later).
Bytes Extension(int32_t layout) {
  Bytes b;
  b.u16(1);
  b.append(LineBody(layout, kExtLine1, 21, 22, 23, 24));
  b.append(LineBody(layout, kExtLine2, 25, 26, 27, 28));
  b.append(ExtPoint(layout, kExtPoint1, 1, 0));
  b.append(ExtPoint(layout, kExtPoint2, 2, 1));
  b.append(ExtPoint(layout, kExtPoint3, 3, 0));
  b.append(ExtPoint(layout, kExtPoint4, 4, 0));
  return b;
}

// The extension of a dimension read from a drawing before 4.20: SxfMode 0, the
// dimension's own attributes, zero coordinates; the points' style 0 goes out as 1.
Bytes MissingExtension(int32_t layout, int32_t source) {
  Bytes b;
  b.u16(0);
  for (int i = 0; i < 2; ++i) b.append(LineBody(layout, Held(kDim, source), 0, 0, 0, 0));
  Attr point = Held(kDim, source);
  point.style = 1;
  for (int i = 0; i < 4; ++i) b.append(PointBody(layout, point, 0, 0, 0));
  return b;
}

// The six objects that follow a dimension for a target below 4.20, with the line
// types and colours an old target knows; the third and fourth points are temporary.
Bytes SplitObjects(int32_t target) {
  Attr line1 = kExtLine1;
  line1.style = 1;  // 31 as a standard type
  line1.color = 2;  // 101 as a standard colour
  Attr point4 = kExtPoint4;
  point4.color = 4;  // 105 as a standard colour
  Bytes b;
  // The dimension's class took 1 and the dimension 2.
  b.newClass("CDataSen", static_cast<uint16_t>(target)).append(LineBody(target, line1, 21, 22, 23, 24));
  b.u16(0x8003).append(LineBody(target, kExtLine2, 25, 26, 27, 28));
  b.newClass("CDataTen", static_cast<uint16_t>(target)).append(ExtPoint(target, kExtPoint1, 1, 0));
  b.u16(0x8006).append(ExtPoint(target, kExtPoint2, 2, 1));
  b.u16(0x8006).append(ExtPoint(target, kExtPoint3, 3, 1));
  b.u16(0x8006).append(ExtPoint(target, point4, 4, 1));
  return b;
}

Bytes DimensionObject(int32_t layout, int32_t source) {
  Bytes b;
  b.newClass("CDataSunpou", static_cast<uint16_t>(layout)).append(Head(layout, source));
  if (layout >= 420) b.append(source >= 420 ? Extension(layout) : MissingExtension(layout, source));
  return b;
}

// The dimension part of a file of `version`, as Jw_cad lays it out.
Bytes FileDimension(int32_t version) {
  Bytes b;
  b.newClass("CDataSunpou", static_cast<uint16_t>(version)).append(Head(version, version));
  if (version >= 420) b.append(Extension(version));
  return b;
}

TEST(Dimension, ReadFrom350LacksWidthsAndExtension) {
  TJwwData doc = ReadEntityPart(EntityPart(1, FileDimension(350), 350), 350);
  ASSERT_EQ(doc.Dimensions().size(), 1u);
  const TEntJwwDimension& d = doc.Dimensions()[0];
  EXPECT_EQ(d.Attr, MakeAttr(Held(kDim, 350)));
  EXPECT_EQ(d.Line.Attr, MakeAttr(Held(kDimLine, 350)));
  EXPECT_EQ(d.Text.Attr, MakeAttr(Held(kDimText, 350)));
  EXPECT_EQ(d.Line.EndY, 4);
  EXPECT_EQ(d.Text.Angle, 12);
  EXPECT_EQ(d.Text.Content.bytes, "12.5");
  EXPECT_EQ(d.SxfMode, 0);
  for (const TEntJwwLine* line : {&d.ExtLine1, &d.ExtLine2}) {
    EXPECT_EQ(line->Attr, d.Attr);
    EXPECT_EQ(line->StartX, 0);
    EXPECT_EQ(line->EndY, 0);
  }
  for (const TEntJwwPoint* p : {&d.ExtPoint1, &d.ExtPoint2, &d.ExtPoint3, &d.ExtPoint4}) {
    TEntJwwAttr want = d.Attr;
    want.PenStyle = 0;
    EXPECT_EQ(p->Attr, want);
    EXPECT_EQ(p->X, 0);
    EXPECT_EQ(p->Temporary, 0u);
    EXPECT_EQ(p->Code, 0u);
  }
}

TEST(Dimension, ReadFrom420CarriesTheExtension) {
  for (int32_t version : {420, 600}) {
    TJwwData doc = ReadEntityPart(EntityPart(1, FileDimension(version), version), version);
    ASSERT_EQ(doc.Dimensions().size(), 1u) << version;
    const TEntJwwDimension& d = doc.Dimensions()[0];
    EXPECT_EQ(d.Attr.PenWidth, 40);
    EXPECT_EQ(d.SxfMode, 1);
    EXPECT_EQ(d.ExtLine1.Attr, MakeAttr(kExtLine1));
    EXPECT_EQ(d.ExtLine2.StartX, 25);
    EXPECT_EQ(d.ExtPoint1.Code, 1u);
    EXPECT_EQ(d.ExtPoint1.Scale, 2.0);
    EXPECT_EQ(d.ExtPoint2.Temporary, 1u);
    EXPECT_EQ(d.ExtPoint3.Code, 0u);
    EXPECT_EQ(d.ExtPoint4.Attr, MakeAttr(kExtPoint4));
    EXPECT_EQ(d.ExtPoint4.Angle, 2.0);
    EXPECT_EQ(d.ExtPoint4.Y, 44);
  }
}

// Each source document written for each target, compared byte by byte.
TEST(Dimension, WrittenForEachTarget) {
  for (int32_t source : {350, 420, 600}) {
    TJwwData doc = ReadEntityPart(EntityPart(1, FileDimension(source), source), source);
    for (int32_t target : {351, 420, 600}) {
      Bytes want;
      if (target < 420 && source >= 420) {
        // Split: 6 more objects announced.
        want = EntityPart(7, DimensionObject(target, source).append(SplitObjects(target)), target);
      } else {
        want = EntityPart(1, DimensionObject(target, source), target);
      }
      EXPECT_TRUE(WrittenEntityPart(doc, target) == want.data())
          << "from " << source << " for " << target;
    }
  }
}

// A dimension with SxfMode 0 from a 4.20 drawing is not split.
TEST(Dimension, NoSplitWithoutSxfMode) {
  TJwwData doc = ReadEntityPart(EntityPart(1, FileDimension(600), 600), 600);
  doc.EditDimensions()[0].SxfMode = 0;
  Bytes want = EntityPart(1, Bytes().newClass("CDataSunpou", 351).append(Head(351, 600)), 351);
  EXPECT_TRUE(WrittenEntityPart(doc, 351) == want.data());
}

// The objects after a split dimension keep their archive indexes: reading the written
// file back finds every class and every object.
TEST(Dimension, SplitKeepsTheArchiveIndexOfLaterObjects) {
  Bytes objects = FileDimension(600);
  objects.append(Bytes().u16(0xFFFF).u16(600).u16(8).chars("CDataSen"));
  objects.append(LineBody(600, {}, 1, 1, 1, 1));  // class 3, line 4
  objects.append(Bytes().u16(0x8001)).append(Head(600, 600)).append(Extension(600));  // 5
  objects.append(Bytes().u16(0x8003)).append(LineBody(600, {}, 2, 2, 2, 2));        // 6
  TJwwData doc = ReadEntityPart(EntityPart(4, objects, 600), 600);
  ASSERT_EQ(doc.RecordCount(), 4u);

  std::vector<uint8_t> written = WrittenEntityPart(doc, 351);
  EXPECT_EQ(written[0], 4 + 12) << "two split dimensions add 12 objects";
  TJwwData back = ReadEntityPart(Bytes().raw(written.data(), written.size()), 351);
  EXPECT_EQ(back.Dimensions().size(), 2u);
  EXPECT_EQ(back.Lines().size(), 2u + 4u);
  EXPECT_EQ(back.Points().size(), 8u);
  EXPECT_EQ(back.EntityOrder().size(), 16u);
  EXPECT_EQ(back.Lines().back().StartX, 2) << "the last line is the drawing's own";
  EXPECT_EQ(back.Dimensions()[1].SxfMode, 0) << "a 3.51 file has no SXF mode";
}

}  // namespace
}  // namespace tessaly::test
