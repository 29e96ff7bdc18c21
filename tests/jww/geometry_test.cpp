// The walk over a drawing's visible objects: paper coordinates through layer-group
// scales and block placements, pens and slots, visibility, and agreement with the
// use counts.
#include "jww/geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "jww/screenpalette.h"
#include "jww/shapelist.h"
#include "jww/slotlight.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "support/drawingbytes.h"
#include "support/testfiles.h"

namespace tessaly {
namespace {

using test::Attr;
using test::DrawingBytes;

constexpr double kPi = std::numbers::pi;
constexpr double kNear = 1e-9;

// Every layer group and layer shown, at 1/1 unless a test says otherwise.
TJwwData ShownHeader() {
  TJwwData v = test::BlankHeaderValues();
  for (TEntJwwLayerGroup& g : v.LayerGroups) {
    g.State = 2;
    g.Scale = 1;
  }
  for (TEntJwwLayer& l : v.Layers) l.State = 2;
  return v;
}

DrawingBytes Start(const TJwwData& header, uint32_t objects) {
  DrawingBytes d(700, StringForm::ShiftJis);
  d.Header(header).Count(objects);
  return d;
}

// Ends the drawing (no further definitions unless `definitions` were added by the
// caller) and loads it.
TJwwData Load(DrawingBytes& d) {
  d.Images({});
  test::ScratchDir dir;
  const std::string path = dir.file("drawing.jww");
  test::WriteFile(path, d.Data());
  TJwwData doc;
  EXPECT_TRUE(doc.Load(path)) << doc.LastError();
  return doc;
}

Attr Pen(uint16_t color, uint8_t style = 1, uint16_t group = 0, uint16_t layer = 0) {
  Attr a;
  a.color = color;
  a.style = style;
  a.layer_group = group;
  a.layer = layer;
  return a;
}

void ExpectAt(const PaperPoint& p, double x, double y) {
  EXPECT_NEAR(p.X, x, kNear);
  EXPECT_NEAR(p.Y, y, kNear);
}

// The shortcut for angle 0 gives the library's results bit for bit (the sign of a zero
// included, which atan2 turns into +pi or -pi), so no shape moves by a rounding.
TEST(Geometry, DirectionsAndAnglesAreTheLibrarys) {
  // Any NaN for a NaN: the sign of a NaN is no result, and MinGW's library gives cos(inf)
  // another one than the compiler's folding does.
  const auto bits = [](double v) {
    return std::isnan(v) ? uint64_t{0x7FF8000000000000} : std::bit_cast<uint64_t>(v);
  };
  for (double a : {0.0, -0.0, 1e-300, -1e-300, 0.5, -kPi / 2, kPi, 7.0e5,
                   std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(a);
    const Direction d = DirectionOf(a);
    EXPECT_EQ(bits(d.Cos), bits(std::cos(a)));
    EXPECT_EQ(bits(d.Sin), bits(std::sin(a)));
  }
  EXPECT_TRUE(std::isnan(DirectionOf(std::nan("")).Cos));
  const double inf = std::numeric_limits<double>::infinity();
  for (const PaperPoint& v : {PaperPoint{1, 0}, PaperPoint{1, -0.0}, PaperPoint{-1, 0},
                              PaperPoint{-1, -0.0}, PaperPoint{0, 0}, PaperPoint{-0.0, -0.0},
                              PaperPoint{inf, 0}, PaperPoint{3, 4}, PaperPoint{1e-310, 0}}) {
    SCOPED_TRACE(testing::Message() << v.X << ", " << v.Y);
    EXPECT_EQ(bits(AngleOf(v)), bits(std::atan2(v.Y, v.X)));
  }
}

// Where a layer group's scale takes a line, and which slots it stands for.
TEST(Geometry, LinesLandOnPaperAtTheirGroupsScale) {
  struct Case {
    double scale;
    uint16_t color;
    uint8_t style;
    double to_x;
    uint16_t color_slot, line_type_slot;
  } cases[] = {
      {1, 127, 1, 100, 27, 0},      // SXF user colour 27, full size
      {100, 127, 52, 1, 27, 22},    // 1/100: 100 mm become 1 mm; user line type 22
      {50, 116, 46, 2, 0, 0},       // standard SXF colour 16 and line type 16: not user slots
      {0, 5, 2, 100, 0, 0},         // a scale of 0 counts as 1/1
      {-4, 356, 62, 100, 256, 32},  // last user slots; a negative scale counts as 1/1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    TJwwData header = ShownHeader();
    header.LayerGroups[3].Scale = c.scale;
    DrawingBytes d = Start(header, 1);
    d.Line(Pen(c.color, c.style, 3), 0, 0, 100, 0);
    d.Count(0);
    const ShapeList shapes = CollectShapes(Load(d));
    ASSERT_EQ(shapes.Lines.size(), 1u);
    const LineShape& line = shapes.Lines[0];
    ExpectAt(line.From, 0, 0);
    ExpectAt(line.To, c.to_x, 0);
    EXPECT_EQ(line.Pen.PenColor, c.color);
    EXPECT_EQ(line.Pen.ColorSlot, c.color_slot);
    EXPECT_EQ(line.Pen.LineTypeSlot, c.line_type_slot);
    EXPECT_FALSE(line.Pen.InBlock);
    EXPECT_FALSE(line.EndTicks);
  }
}

// A definition of two arcs placed at (50, 0), turned a quarter and scaled 2, on a
// layer group at 1/10: the arcs' centres and axes go through the placement, then the
// group's scale.
TEST(Geometry, BlockContentsGoThroughThePlacement) {
  TJwwData header = ShownHeader();
  header.LayerGroups[1].Scale = 10;
  DrawingBytes d = Start(header, 1);
  d.PlacedInsert(Pen(1, 1, 1), 50, 0, 2, 2, kPi / 2, 4);
  d.Count(1).Definition(Pen(1), 4, "two arcs", 2);
  d.EllipseArc(Pen(130), 10, 0, 5, 0, kPi, 0, 1, 0);
  d.EllipseArc(Pen(131, 50), 0, 20, 4, kPi / 4, kPi / 2, kPi / 2, 0.5, 0);
  const ShapeList shapes = CollectShapes(Load(d));
  ASSERT_EQ(shapes.Arcs.size(), 2u);

  const ArcShape& a = shapes.Arcs[0];
  ExpectAt(a.Center, 5, 2);  // (50 + 0, 0 + 2 * 10) / 10
  ExpectAt(a.Axis1, 0, 1);   // (5, 0) turned and doubled: (0, 10), then / 10
  ExpectAt(a.Axis2, -1, 0);
  EXPECT_NEAR(a.Start, 0, kNear);
  EXPECT_NEAR(a.Sweep, kPi, kNear);
  EXPECT_EQ(a.Pen.ColorSlot, 30);
  EXPECT_TRUE(a.Pen.InBlock);

  const ArcShape& b = shapes.Arcs[1];
  ExpectAt(b.Center, 1, 0);    // (50 - 2 * 20, 0) / 10
  ExpectAt(b.Axis1, -0.8, 0);  // radius 4 along the tilt (up), turned to the left
  ExpectAt(b.Axis2, 0, -0.4);  // the flattened axis, half as long
  EXPECT_NEAR(b.Start, kPi / 4, kNear);
  EXPECT_EQ(b.Pen.ColorSlot, 31);
  EXPECT_EQ(b.Pen.LineTypeSlot, 20);
}

// Definition 1 places definition 2 at (10, 0); the drawing places 1 at (100, 0) turned
// a quarter: 2's line lands through both transforms, once per placement.
TEST(Geometry, NestedPlacementsComposeAndRepeat) {
  DrawingBytes d = Start(ShownHeader(), 2);
  d.PlacedInsert(Pen(1), 100, 0, 1, 1, kPi / 2, 1);
  d.PlacedInsert(Pen(1), 0, 0, 1, 1, 0, 2);
  d.Count(2).Definition(Pen(1), 1, "outer", 1).Insert(Pen(1), 10, 0, 2);
  d.Definition(Pen(1), 2, "inner", 1).Line(Pen(140), 0, 0, 5, 0);
  const ShapeList shapes = CollectShapes(Load(d));
  ASSERT_EQ(shapes.Lines.size(), 2u);
  // Breadth first: the direct placement of 2 (second top-level node) before the nested one.
  ExpectAt(shapes.Lines[0].From, 0, 0);
  ExpectAt(shapes.Lines[0].To, 5, 0);
  ExpectAt(shapes.Lines[1].From, 100, 10);
  ExpectAt(shapes.Lines[1].To, 100, 15);
  EXPECT_TRUE(shapes.Lines[1].Pen.InBlock);
  EXPECT_EQ(shapes.Lines[1].Pen.ColorSlot, 40);
}

// A hidden layer group or layer hides its objects, and a placement's contents follow
// the drawing's insert, whatever layers they name themselves.
TEST(Geometry, HiddenLayersAndTheirPlacementsAreSkipped) {
  TJwwData header = ShownHeader();
  header.LayerGroups[2].State = 0;
  header.Layers[1 * 16 + 5].State = 0;
  DrawingBytes d = Start(header, 5);
  d.Line(Pen(1, 1, 0, 0), 0, 0, 1, 0);  // shown
  d.Line(Pen(1, 1, 2, 0), 0, 0, 2, 0);  // group 2 hidden
  d.Line(Pen(1, 1, 1, 5), 0, 0, 3, 0);  // layer 5 of group 1 hidden
  d.Insert(Pen(1, 1, 2, 0), 0, 0, 7);   // its contents hidden
  d.Insert(Pen(1, 1, 0, 1), 0, 0, 7);   // shown, although the contents name group 2
  d.Count(1).Definition(Pen(1), 7, "b", 1).Line(Pen(1, 1, 2, 0), 0, 0, 4, 0);
  const ShapeList shapes = CollectShapes(Load(d));
  ASSERT_EQ(shapes.Lines.size(), 2u);
  EXPECT_NEAR(shapes.Lines[0].To.X, 1, kNear);
  EXPECT_NEAR(shapes.Lines[1].To.X, 4, kNear);
}

// Texts keep their paper size on any layer group, turn by their own angle (degrees)
// and the placement's, and grow with the placement's scale. A "^@BM" text is a
// picture: its rectangle from the text's point, sized in paper millimetres.
TEST(Geometry, TextsAndPicturesKeepPaperSizes) {
  TJwwData header = ShownHeader();
  header.LayerGroups[0].Scale = 100;
  DrawingBytes d = Start(header, 3);
  d.PlacedText(Pen(150), 1000, 500, 3000, 500, 3, 4, 30, "ABC");
  d.PlacedText(Pen(1), 0, 0, 10, 0, 2, 2, 0, "^@BM%temp%a.bmp,40,30");
  d.PlacedInsert(Pen(1), 0, 0, 2, 3, kPi / 2, 9);
  d.Count(1).Definition(Pen(1), 9, "t", 1).PlacedText(Pen(1), 10, 0, 20, 0, 3, 4, 0, "in");
  const ShapeList shapes = CollectShapes(Load(d));
  ASSERT_EQ(shapes.Texts.size(), 2u);
  const TextShape& t = shapes.Texts[0];
  ExpectAt(t.Start, 10, 5);
  ExpectAt(t.End, 30, 5);
  EXPECT_NEAR(t.Height, 4, kNear);
  EXPECT_NEAR(t.CharWidth, 3, kNear);
  EXPECT_NEAR(t.Angle, kPi / 6, kNear);
  EXPECT_EQ(t.Utf8, "ABC");
  EXPECT_EQ(t.Pen.ColorSlot, 50);

  const TextShape& in = shapes.Texts[1];
  ExpectAt(in.Start, 0, 0.2);         // (10, 0) doubled and turned, then 1/100
  EXPECT_NEAR(in.Height, 12, kNear);  // across the text: scale 3
  EXPECT_NEAR(in.CharWidth, 6, kNear);
  EXPECT_NEAR(in.Angle, kPi / 2, kNear);

  ASSERT_EQ(shapes.Images.size(), 1u);
  const ImageShape& image = shapes.Images[0];
  EXPECT_EQ(image.Reference, "%temp%a.bmp");
  ExpectAt(image.Corner, 0, 0);
  ExpectAt(image.Width, 40, 0);
  ExpectAt(image.Height, 0, 30);
}

// A dimension gives its line with end ticks and its text; with the SXF extension also
// its two extension lines and four points, each part in its own pen.
TEST(Geometry, DimensionsGiveTheirParts) {
  for (uint16_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    test::DimensionParts parts;
    parts.own = Pen(1);
    parts.line = Pen(160);
    parts.text = Pen(161);
    parts.sxf_mode = mode;
    parts.ext_line1 = parts.ext_line2 = Pen(162);
    for (Attr& p : parts.ext_points) p = Pen(163);
    DrawingBytes d = Start(ShownHeader(), 1);
    d.Dimension(parts).Count(0);
    const ShapeList shapes = CollectShapes(Load(d));
    ASSERT_EQ(shapes.Lines.size(), mode ? 3u : 1u);
    EXPECT_TRUE(shapes.Lines[0].EndTicks);
    EXPECT_EQ(shapes.Lines[0].Pen.ColorSlot, 60);
    ExpectAt(shapes.Lines[0].To, 10, 0);
    ASSERT_EQ(shapes.Texts.size(), 1u);
    EXPECT_EQ(shapes.Texts[0].Utf8, "10");
    EXPECT_EQ(shapes.Texts[0].Pen.ColorSlot, 61);
    EXPECT_EQ(shapes.Points.size(), mode ? 4u : 0u);
    if (mode) {
      EXPECT_EQ(shapes.Lines[1].Pen.ColorSlot, 62);
    }
  }
}

// Lighting a slot lights exactly what its list row counts (N + M): every kind of
// object, inside and outside a definition placed twice, by colour and by line type
// (a point by its code, a text by its kind).
TEST(Geometry, LitObjectsAreWhatTheRowCounts) {
  test::DimensionParts dim;
  dim.own = Pen(1);
  dim.line = Pen(127);
  dim.text = Pen(127);
  dim.text_kind = 147;
  dim.sxf_mode = 1;
  dim.ext_line1 = Pen(127, 47);
  dim.ext_line2 = Pen(1);
  dim.ext_points[0] = Pen(127, 100);
  dim.ext_codes[0] = 47;
  DrawingBytes d = Start(ShownHeader(), 8);
  d.Line(Pen(127), 0, 0, 1, 0).Arc(Pen(1, 47), 0, 0, 1).Point(Pen(127), 1, 1, 1);
  d.Text(Pen(1), 47, "kind 47").Solid(Pen(127)).Dimension(dim);
  d.Insert(Pen(127), 0, 0, 3).Insert(Pen(1), 5, 5, 3);
  d.Count(1).Definition(Pen(1), 3, "b", 3);
  d.Line(Pen(127, 47), 0, 0, 1, 1).Arc(Pen(2), 0, 0, 2).Dimension(dim);
  const TJwwData doc = Load(d);
  const ShapeList shapes = CollectShapes(doc);
  const SlotUsage usage = doc.AllSlotUsage();
  for (int slot : {17, 27, 30}) {
    SCOPED_TRACE(slot);
    SlotHighlight by_color, by_line_type;
    by_color.Colors.set(static_cast<size_t>(slot));
    by_line_type.LineTypes.set(static_cast<size_t>(slot));
    const UsageCounters& c = usage.Colors[RowOfSlot(slot)];
    EXPECT_EQ(CountLit(shapes, by_color), static_cast<size_t>(UsageN(c) + UsageM(c)));
    const UsageCounters& l = usage.LineTypes[RowOfSlot(slot)];
    EXPECT_EQ(CountLit(shapes, by_line_type), static_cast<size_t>(UsageN(l) + UsageM(l)));
  }
  SlotHighlight colour_27;
  colour_27.Colors.set(27);
  EXPECT_GT(CountLit(shapes, colour_27), 10u);  // the fixture lights many objects

  // Held for painting, each definition once with its placements: the same objects.
  const DrawingShapes held = CollectDrawingShapes(doc);
  EXPECT_EQ(held.Count(), shapes.Count());
  EXPECT_EQ(held.Definitions.size(), 1u);
  EXPECT_EQ(held.Placements.size(), 2u);
  EXPECT_EQ(CountLit(held, colour_27), CountLit(shapes, colour_27));
  EXPECT_DOUBLE_EQ(held.Bounds.MinX, shapes.Bounds.MinX);
  EXPECT_DOUBLE_EQ(held.Bounds.MaxY, shapes.Bounds.MaxY);
}

// Pen colours 1..9 from the pen colour screen table, SXF colours from theirs; widths
// kept within 1..16; unknown numbers draw as pen colour 1.
TEST(ScreenPalette, ColoursAndWidthsComeFromTheHeader) {
  TJwwData doc = ShownHeader();
  doc.PenColors[1] = {0x0000FF, 2, 0, 0, 0};
  doc.PenColors[9] = {0x00FF00, 40, 0, 0, 0};
  doc.SxfColors[27].ScreenColor = 0x123456;
  doc.SxfColors[27].ScreenWidth = 0;
  const ScreenPalette palette(doc);
  struct Case {
    uint16_t pen;
    Rgb color;
    int width;
  } cases[] = {{1, {255, 0, 0}, 2}, {9, {0, 255, 0}, 16}, {127, {0x56, 0x34, 0x12}, 1},
               {0, {255, 0, 0}, 2}, {10, {255, 0, 0}, 2}, {400, {255, 0, 0}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pen);
    EXPECT_EQ(palette.Pen(c.pen).Color, c.color);
    EXPECT_EQ(palette.Pen(c.pen).Width, c.width);
  }
}

// Dash patterns: bit patterns as runs of dots (highest bit first, starting with a
// dash), user line types as their segments in paper millimetres.
TEST(ScreenPalette, LineTypesBecomeDashes) {
  TJwwData doc = ShownHeader();
  doc.LineTypes[0] = {static_cast<int32_t>(0xF0F0F0F0), 32, 1, 1};  // line type 2
  doc.LineTypes[1] = {-1, 32, 1, 1};                                // line type 3: solid
  doc.SxfLineTypes[20].SegmentCount = 4;
  doc.SxfLineTypes[20].Segments = {3, 1, 0.5, 1};
  doc.SxfLineTypes[21].SegmentCount = 3;  // unusable: its bit pattern
  doc.SxfLineTypes[21].Pattern = static_cast<int32_t>(0xC3);
  doc.SxfLineTypes[21].DotsPerUnit = 8;
  doc.SxfLineTypes[21].Pitch = 2;
  const ScreenPalette palette(doc);
  EXPECT_EQ(palette.Dash(2).Lengths, (std::vector<double>{4, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_TRUE(palette.Dash(3).Solid());
  EXPECT_TRUE(palette.Dash(1).Solid());
  EXPECT_EQ(palette.Dash(50).Lengths, (std::vector<double>{3, 1, 0.5, 1}));
  EXPECT_TRUE(palette.Dash(50).PaperMm);
  // 11000011 rotated to start with a dash: 1111 then 0000, two dots a bit.
  EXPECT_EQ(palette.Dash(51).Lengths, (std::vector<double>{8, 8}));
  EXPECT_FALSE(palette.Dash(51).PaperMm);
}

}  // namespace
}  // namespace tessaly
