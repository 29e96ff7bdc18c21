#include "jww/shapelist.h"

#include <algorithm>
#include <cmath>

#include "jww/paperview.h"

namespace tessaly {

namespace {

// The glyphs of a text below this many pixels high are not drawn (see the painter).
constexpr double kGlyphSpecks = 12;

// Under this many pixels an object is surely drawn as its speck: the painter's bound
// is half a pixel, less what rounding its scale may take off.
constexpr double kUnderAPixel = 0.49;

float Half(double dx, double dy) { return static_cast<float>(std::sqrt(dx * dx + dy * dy) / 2); }

Speck Make(double x, double y, float reach, const ShapePen& pen, SpeckKind kind) {
  Speck speck;
  speck.X = x;
  speck.Y = y;
  speck.Reach = reach;
  speck.PenColor = pen.PenColor;
  speck.LineTypeSlot = static_cast<uint8_t>(pen.LineTypeSlot);
  speck.Kind = kind;
  return speck;
}

Speck SpeckOf(const LineShape& s) {
  return Make((s.From.X + s.To.X) / 2, (s.From.Y + s.To.Y) / 2,
              Half(s.To.X - s.From.X, s.To.Y - s.From.Y), s.Pen, SpeckKind::Line);
}

// The ellipse's longer half axis: its whole reach, whatever part of it the arc takes.
Speck SpeckOf(const ArcShape& s) {
  const double r = std::max(s.Axis1.X * s.Axis1.X + s.Axis1.Y * s.Axis1.Y,
                            s.Axis2.X * s.Axis2.X + s.Axis2.Y * s.Axis2.Y);
  return Make(s.Center.X, s.Center.Y, static_cast<float>(std::sqrt(r)), s.Pen, SpeckKind::Arc);
}

Speck SpeckOf(const PointShape& s) {
  return Make(s.At.X, s.At.Y, 0, s.Pen, s.Temporary ? SpeckKind::Cross : SpeckKind::Point);
}

Speck SpeckOf(const SolidShape& s) {
  PaperBox box;
  for (const PaperPoint& c : s.Corners) box.Add(c);
  return Make((box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2, Half(box.Width(), box.Height()),
              s.Pen, s.Pen.PenColor == 10 ? SpeckKind::OwnSolid : SpeckKind::Solid);
}

// A small text is drawn as a bar along its line, half its height up (ux, uy).
Speck SpeckOf(const TextShape& s, double ux, double uy) {
  const float reach = std::max(Half(s.End.X - s.Start.X, s.End.Y - s.Start.Y),
                               static_cast<float>(std::abs(s.Height) / kGlyphSpecks));
  return Make((s.Start.X + s.End.X) / 2 + ux / 2, (s.Start.Y + s.End.Y) / 2 + uy / 2, reach,
              s.Pen, SpeckKind::Text);
}

Speck SpeckOf(const ImageShape& s) {
  return Make(s.Corner.X, s.Corner.Y, kAlwaysDrawn, s.Pen, SpeckKind::Image);
}

}  // namespace

void ShapeList::OnlySpecksUnderAPixel(double width, double height) {
  picture_width_ = width;
  picture_height_ = height;
}

// The drawing's box only grows as objects are collected, so the scale that fits the
// box so far is the most the picture's scale can come to.
bool ShapeList::Keep(std::vector<Speck>& specks, Speck speck, bool always_held) {
  // NaN from a degenerate object counts as reaching everywhere.
  if (!(speck.Reach <= MostReach)) {
    MostReach = std::isnan(speck.Reach) ? kAlwaysDrawn : speck.Reach;
  }
  if (!always_held && picture_width_ > 0 && !Bounds.Empty &&
      (Bounds.Width() > 0 || Bounds.Height() > 0)) {
    if (Bounds.MinX != scaled_box_.MinX || Bounds.MaxX != scaled_box_.MaxX ||
        Bounds.MinY != scaled_box_.MinY || Bounds.MaxY != scaled_box_.MaxY) {
      scaled_box_ = Bounds;
      most_scale_ = PaperView::Fit(Bounds, picture_width_, picture_height_).Scale;
    }
    speck.Held = !(speck.Reach * most_scale_ < kUnderAPixel);
  }
  specks.push_back(speck);
  return speck.Held;
}

size_t ShapeList::Count() const {
  return Specks.Lines.size() + Specks.Arcs.size() + Specks.Points.size() + Specks.Solids.size() +
         Specks.Texts.size() + Specks.Images.size();
}

void ShapeList::Line(const LineShape& shape) {
  if (Keep(Specks.Lines, SpeckOf(shape))) Lines.push_back(shape);
  Bounds.Add(shape.From);
  Bounds.Add(shape.To);
}

// The box around the whole ellipse: enough for fitting, and exact for circles.
void ShapeList::Arc(const ArcShape& shape) {
  if (Keep(Specks.Arcs, SpeckOf(shape))) Arcs.push_back(shape);
  const double dx = std::hypot(shape.Axis1.X, shape.Axis2.X);
  const double dy = std::hypot(shape.Axis1.Y, shape.Axis2.Y);
  Bounds.Add({shape.Center.X - dx, shape.Center.Y - dy});
  Bounds.Add({shape.Center.X + dx, shape.Center.Y + dy});
}

void ShapeList::Point(const PointShape& shape) {
  if (Keep(Specks.Points, SpeckOf(shape))) Points.push_back(shape);
  Bounds.Add(shape.At);
}

void ShapeList::Solid(const SolidShape& shape) {
  Keep(Specks.Solids, SpeckOf(shape), true);
  Solids.push_back(shape);
  for (const PaperPoint& p : shape.Corners) Bounds.Add(p);
}

void ShapeList::Text(const TextShape& shape) {
  const Direction a = DirectionOf(shape.Angle);
  const double ux = -a.Sin * shape.Height;
  const double uy = a.Cos * shape.Height;
  if (Keep(Specks.Texts, SpeckOf(shape, ux, uy))) Texts.push_back(shape);
  Bounds.Add(shape.Start);
  Bounds.Add(shape.End);
  Bounds.Add({shape.Start.X + ux, shape.Start.Y + uy});
  Bounds.Add({shape.End.X + ux, shape.End.Y + uy});
}

void ShapeList::Image(const ImageShape& shape) {
  Keep(Specks.Images, SpeckOf(shape), true);
  Images.push_back(shape);
  const PaperPoint& c = shape.Corner;
  Bounds.Add(c);
  Bounds.Add({c.X + shape.Width.X, c.Y + shape.Width.Y});
  Bounds.Add({c.X + shape.Height.X, c.Y + shape.Height.Y});
  Bounds.Add({c.X + shape.Width.X + shape.Height.X, c.Y + shape.Width.Y + shape.Height.Y});
}

size_t DrawingShapes::Count() const {
  size_t n = Own.Count();
  for (const Placement& p : Placements) n += Definitions[p.Shapes].Count();
  return n;
}

PaperBox PlacedBox(const PaperBox& box, const tessaly::Placement& at) {
  PaperBox placed;
  if (box.Empty) return placed;
  for (double x : {box.MinX, box.MaxX}) {
    for (double y : {box.MinY, box.MaxY}) placed.Add(at.Map(x, y));
  }
  return placed;
}

namespace {

// Room for every object the drawing's own lists can give (a dimension gives three
// lines, a text and four points), so that collecting a large drawing does not copy
// its objects again and again as the lists grow.
void MakeRoom(const TEntJwwEntityLists& lists, ShapeList& shapes, bool all_held = true) {
  const size_t dimensions = lists.Dimensions().size();
  const size_t lines = lists.Lines().size() + 3 * dimensions;
  const size_t points = lists.Points().size() + 4 * dimensions;
  const size_t texts = lists.Texts().size() + dimensions;
  if (all_held) shapes.Lines.reserve(lines);
  shapes.Specks.Lines.reserve(lines);
  if (all_held) shapes.Arcs.reserve(lists.Arcs().size());
  shapes.Specks.Arcs.reserve(lists.Arcs().size());
  if (all_held) shapes.Points.reserve(points);
  shapes.Specks.Points.reserve(points);
  shapes.Solids.reserve(lists.Solids().size());
  shapes.Specks.Solids.reserve(lists.Solids().size());
  if (all_held) shapes.Texts.reserve(texts);
  shapes.Specks.Texts.reserve(texts);
}


DrawingShapes Collect(const TJwwData& doc, double width, double height) {
  DrawingShapes shapes;
  const bool all_held = width <= 0;
  if (!all_held) shapes.Own.OnlySpecksUnderAPixel(width, height);
  MakeRoom(doc, shapes.Own, all_held);
  WalkDrawingItself(doc, shapes.Own);
  shapes.Bounds = shapes.Own.Bounds;
  std::vector<int64_t> slot_of(doc.BlockDefs.size(), -1);
  // Room for one placement per node of the tree: grown a placement at a time, a large
  // drawing's list was copied again and again, each time into memory never touched
  // before. What no placement takes is never touched.
  shapes.Placements.reserve(doc.BlockTree().size());
  ForEachVisiblePlacement(doc, [&](const DefinitionPlacement& p) {
    int64_t& slot = slot_of[p.Definition];
    if (slot < 0) {
      slot = static_cast<int64_t>(shapes.Definitions.size());
      ShapeList& definition = shapes.Definitions.emplace_back();
      MakeRoom(doc.BlockDefs[p.Definition].Lists(), definition);
      WalkDefinition(doc, p.Definition, definition);
    }
    const PaperBox placed = PlacedBox(shapes.Definitions[static_cast<size_t>(slot)].Bounds, p.At);
    if (placed.Empty) return;  // nothing drawn
    shapes.Placements.push_back({static_cast<size_t>(slot), p.At});
    shapes.Bounds.Add({placed.MinX, placed.MinY});
    shapes.Bounds.Add({placed.MaxX, placed.MaxY});
  });
  return shapes;
}

}  // namespace

DrawingShapes CollectDrawingShapes(const TJwwData& doc) { return Collect(doc, 0, 0); }

DrawingShapes CollectDrawingShapes(const TJwwData& doc, double width, double height) {
  return Collect(doc, width, height);
}

ShapeList CollectShapes(const TJwwData& doc) {
  ShapeList list;
  WalkGeometry(doc, list);
  return list;
}

}  // namespace tessaly
