#include "jww/shapelist.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

// The glyphs of a text below this many pixels high are not drawn (see the painter).
constexpr double kGlyphSpecks = 12;

float Half(double dx, double dy) { return static_cast<float>(std::sqrt(dx * dx + dy * dy) / 2); }

Speck SpeckOf(const LineShape& s) {
  return {(s.From.X + s.To.X) / 2, (s.From.Y + s.To.Y) / 2, Half(s.To.X - s.From.X, s.To.Y - s.From.Y),
          s.Pen.PenColor, SpeckKind::Line};
}

// The ellipse's longer half axis: its whole reach, whatever part of it the arc takes.
Speck SpeckOf(const ArcShape& s) {
  const double r = std::max(s.Axis1.X * s.Axis1.X + s.Axis1.Y * s.Axis1.Y,
                            s.Axis2.X * s.Axis2.X + s.Axis2.Y * s.Axis2.Y);
  return {s.Center.X, s.Center.Y, static_cast<float>(std::sqrt(r)), s.Pen.PenColor, SpeckKind::Arc};
}

Speck SpeckOf(const PointShape& s) {
  return {s.At.X, s.At.Y, 0, s.Pen.PenColor, s.Temporary ? SpeckKind::Cross : SpeckKind::Point};
}

Speck SpeckOf(const SolidShape& s) {
  PaperBox box;
  for (const PaperPoint& c : s.Corners) box.Add(c);
  return {(box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2, Half(box.Width(), box.Height()),
          s.Pen.PenColor, s.Pen.PenColor == 10 ? SpeckKind::OwnSolid : SpeckKind::Solid};
}

// A small text is drawn as a bar along its line, half its height up (ux, uy).
Speck SpeckOf(const TextShape& s, double ux, double uy) {
  const float reach = std::max(Half(s.End.X - s.Start.X, s.End.Y - s.Start.Y),
                               static_cast<float>(std::abs(s.Height) / kGlyphSpecks));
  return {(s.Start.X + s.End.X) / 2 + ux / 2, (s.Start.Y + s.End.Y) / 2 + uy / 2, reach,
          s.Pen.PenColor, SpeckKind::Text};
}

Speck SpeckOf(const ImageShape& s) {
  return {s.Corner.X, s.Corner.Y, kAlwaysDrawn, s.Pen.PenColor, SpeckKind::Image};
}

}  // namespace

void ShapeList::Keep(std::vector<Speck>& specks, const Speck& speck) {
  specks.push_back(speck);
  // NaN from a degenerate object counts as reaching everywhere.
  if (!(speck.Reach <= MostReach)) {
    MostReach = std::isnan(speck.Reach) ? kAlwaysDrawn : speck.Reach;
  }
}

size_t ShapeList::Count() const {
  return Lines.size() + Arcs.size() + Points.size() + Solids.size() + Texts.size() + Images.size();
}

void ShapeList::Line(const LineShape& shape) {
  Lines.push_back(shape);
  Keep(Specks.Lines, SpeckOf(shape));
  Bounds.Add(shape.From);
  Bounds.Add(shape.To);
}

// The box around the whole ellipse: enough for fitting, and exact for circles.
void ShapeList::Arc(const ArcShape& shape) {
  Arcs.push_back(shape);
  Keep(Specks.Arcs, SpeckOf(shape));
  const double dx = std::hypot(shape.Axis1.X, shape.Axis2.X);
  const double dy = std::hypot(shape.Axis1.Y, shape.Axis2.Y);
  Bounds.Add({shape.Center.X - dx, shape.Center.Y - dy});
  Bounds.Add({shape.Center.X + dx, shape.Center.Y + dy});
}

void ShapeList::Point(const PointShape& shape) {
  Points.push_back(shape);
  Keep(Specks.Points, SpeckOf(shape));
  Bounds.Add(shape.At);
}

void ShapeList::Solid(const SolidShape& shape) {
  Solids.push_back(shape);
  Keep(Specks.Solids, SpeckOf(shape));
  for (const PaperPoint& p : shape.Corners) Bounds.Add(p);
}

void ShapeList::Text(const TextShape& shape) {
  Texts.push_back(shape);
  const double ux = -std::sin(shape.Angle) * shape.Height;
  const double uy = std::cos(shape.Angle) * shape.Height;
  Keep(Specks.Texts, SpeckOf(shape, ux, uy));
  Bounds.Add(shape.Start);
  Bounds.Add(shape.End);
  Bounds.Add({shape.Start.X + ux, shape.Start.Y + uy});
  Bounds.Add({shape.End.X + ux, shape.End.Y + uy});
}

void ShapeList::Image(const ImageShape& shape) {
  Images.push_back(shape);
  Keep(Specks.Images, SpeckOf(shape));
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
void MakeRoom(const TEntJwwEntityLists& lists, ShapeList& shapes) {
  const size_t dimensions = lists.Dimensions.size();
  const size_t lines = lists.Lines.size() + 3 * dimensions;
  const size_t points = lists.Points.size() + 4 * dimensions;
  const size_t texts = lists.Texts.size() + dimensions;
  shapes.Lines.reserve(lines);
  shapes.Specks.Lines.reserve(lines);
  shapes.Arcs.reserve(lists.Arcs.size());
  shapes.Specks.Arcs.reserve(lists.Arcs.size());
  shapes.Points.reserve(points);
  shapes.Specks.Points.reserve(points);
  shapes.Solids.reserve(lists.Solids.size());
  shapes.Specks.Solids.reserve(lists.Solids.size());
  shapes.Texts.reserve(texts);
  shapes.Specks.Texts.reserve(texts);
}

}  // namespace

DrawingShapes CollectDrawingShapes(const TJwwData& doc) {
  DrawingShapes shapes;
  MakeRoom(doc, shapes.Own);
  WalkDrawingItself(doc, shapes.Own);
  shapes.Bounds = shapes.Own.Bounds;
  std::vector<int64_t> slot_of(doc.BlockDefs.size(), -1);
  for (const DefinitionPlacement& p : VisiblePlacements(doc)) {
    int64_t& slot = slot_of[p.Definition];
    if (slot < 0) {
      slot = static_cast<int64_t>(shapes.Definitions.size());
      ShapeList& definition = shapes.Definitions.emplace_back();
      MakeRoom(doc.BlockDefs[p.Definition].Lists(), definition);
      WalkDefinition(doc, p.Definition, definition);
    }
    const PaperBox placed = PlacedBox(shapes.Definitions[static_cast<size_t>(slot)].Bounds, p.At);
    if (placed.Empty) continue;  // nothing drawn
    shapes.Placements.push_back({static_cast<size_t>(slot), p.At});
    shapes.Bounds.Add({placed.MinX, placed.MinY});
    shapes.Bounds.Add({placed.MaxX, placed.MaxY});
  }
  return shapes;
}

ShapeList CollectShapes(const TJwwData& doc) {
  ShapeList list;
  WalkGeometry(doc, list);
  return list;
}

}  // namespace tessaly
