/*
 * Builds small drawings with known geometry for tests of rendering. Each builder calls Start for
 * the header and the top-level object count, adds the objects, writes the number of block
 * definitions with their contents, and ends with Finish. Counts go out ahead of what they count
 * and nothing compares them afterwards, so the number given to Start must match the objects added
 * up to the definition count.
 */
#include "support/renderdrawings.h"

#include <numbers>

namespace tessaly::test {
namespace {

// A colour of 100 + n means SXF slot n, so 127 is slot 27.
Attr Pen(uint16_t color, uint8_t style = 1) {
  Attr a;
  a.color = color;
  a.style = style;
  return a;
}

DrawingBytes Start(uint32_t objects) {
  DrawingBytes d(700, StringForm::ShiftJis);
  d.Header(ShownHeaderValues()).Count(objects);
  return d;
}

std::vector<uint8_t> Finish(DrawingBytes& d) {
  // A version 700 drawing ends with the image section, so an empty one is still written as a zero
  // count.
  d.Images({});
  return d.Data();
}

void Tiny(DrawingBytes& d, const TinyObject& o) {
  constexpr double h = 0.05;
  // DrawingBytes::Solid writes a colour value only with pen 10. A plain Solid takes its colour
  // from the slot, and the value passed along with it is dropped.
  const uint16_t pen = o.Kind == TinyKind::OwnSolid ? 10 : static_cast<uint16_t>(100 + o.Color);
  switch (o.Kind) {
    case TinyKind::Line:
      d.Line(Pen(pen), o.X - h, o.Y, o.X + h, o.Y);
      return;
    case TinyKind::Arc:
      d.Arc(Pen(pen), o.X, o.Y, h);
      return;
    case TinyKind::Solid:
    case TinyKind::OwnSolid:
      d.Solid(Pen(pen), {o.X - h, o.Y - h, o.X + h, o.Y - h, o.X + h, o.Y + h, o.X - h, o.Y + h},
              o.Color);
      return;
  }
}

}  // namespace

TJwwData ShownHeaderValues() {
  TJwwData v = BlankHeaderValues();
  for (TEntJwwLayerGroup& g : v.LayerGroups) {
    g.State = 2;
    g.Scale = 1;
  }
  for (TEntJwwLayer& l : v.Layers) l.State = 2;
  for (TEntJwwPenColor& p : v.PenColors) p.ScreenWidth = 1;
  // Red is the lowest byte: 0x0000FF is red and 0xFF0000 blue.
  const std::pair<int, int32_t> colors[] = {
      {27, 0x0000FF}, {30, 0x00FF00}, {31, 0xFF0000}, {50, 0xFF0000}};
  for (auto [slot, value] : colors) {
    v.SxfColors[slot].ScreenColor = value;
    v.SxfColors[slot].ScreenWidth = 1;
  }
  return v;
}

std::vector<uint8_t> RedLineDrawing() {
  DrawingBytes d = Start(1);
  d.Line(Pen(127), 0, 0, 100, 0).Count(0);
  return Finish(d);
}

std::vector<uint8_t> PlacedArcsDrawing() {
  constexpr double kPi = std::numbers::pi;
  DrawingBytes d = Start(1);
  // The insert finds its definition by number, here 5. A quarter turn at scale 2 takes the arc's
  // start (10, 0) to (0, 20) and its top (0, 10) to (-20, 0).
  d.PlacedInsert(Pen(1), 0, 0, 2, 2, kPi / 2, 5);
  d.Count(1).Definition(Pen(1), 5, "two arcs", 2);
  d.EllipseArc(Pen(130), 0, 0, 10, 0, kPi, 0, 1, 0).Arc(Pen(131), 0, 0, 5);
  return Finish(d);
}

std::vector<uint8_t> TextDrawing() {
  DrawingBytes d = Start(1);
  d.PlacedText(Pen(150), 0, 0, 40, 0, 4, 10, 0, "HHHH").Count(0);
  return Finish(d);
}

std::vector<uint8_t> EveryKindDrawing() {
  DimensionParts dim;
  dim.own = dim.line = dim.text = Pen(127);
  dim.sxf_mode = 1;
  dim.ext_line1 = dim.ext_line2 = Pen(2);
  for (Attr& p : dim.ext_points) p = Pen(2);
  // Nine counts the line, arc, point, two texts (one of them the picture), solid, dimension and
  // two inserts. Drawn objects come to 18: six single ones, eight from the dimension and two from
  // each insert.
  DrawingBytes d = Start(9);
  d.Line(Pen(127), 0, 0, 50, 0).Arc(Pen(130), 20, 20, 5).Point(Pen(2), 5, 5, 0);
  d.PlacedText(Pen(127), 0, 30, 20, 30, 2, 3, 0, "a < b & c");
  d.Solid(Pen(10)).Dimension(dim);
  d.PlacedText(Pen(2), 30, 0, 40, 0, 2, 2, 0, "^@BM%temp%pic.bmp,10,8");
  d.Insert(Pen(1), 60, 0, 3).Insert(Pen(1), 80, 0, 3);
  d.Count(1).Definition(Pen(1), 3, "pair", 2);
  d.Line(Pen(127, 47), 0, 0, 5, 5).Arc(Pen(131), 0, 0, 2);
  return Finish(d);
}

std::vector<uint8_t> TinyObjectsDrawing(const std::vector<TinyObject>& own,
                                        const std::vector<TinyObject>& in_block,
                                        const std::vector<BlockPlace>& places) {
  // The 2 stands for the pair of extent lines written next.
  DrawingBytes d = Start(static_cast<uint32_t>(2 + own.size() + places.size()));
  d.Line(Pen(131), 0, 0, 1000, 0).Line(Pen(131), 0, 0, 0, 500);
  for (const TinyObject& o : own) Tiny(d, o);
  for (const BlockPlace& p : places) d.PlacedInsert(Pen(1), p.X, p.Y, p.Scale, p.Scale, p.Angle, 1);
  d.Count(1).Definition(Pen(1), 1, "specks", static_cast<uint32_t>(in_block.size()));
  for (const TinyObject& o : in_block) Tiny(d, o);
  return Finish(d);
}

std::vector<uint8_t> StackedLinesDrawing(uint16_t color, uint32_t lines, uint32_t placements) {
  DrawingBytes d = Start(placements);
  // The file holds only `placements` inserts and `lines` lines; the product arises when the blocks
  // are expanded.
  for (uint32_t i = 0; i < placements; ++i) d.Insert(Pen(1), 0, 0, 1);
  d.Count(1).Definition(Pen(1), 1, "lines", lines);
  for (uint32_t i = 0; i < lines; ++i) d.Line(Pen(static_cast<uint16_t>(100 + color)), 0, 0, 100, 0);
  return Finish(d);
}

}  // namespace tessaly::test
