#include "jww/shapelist.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

size_t ShapeList::Count() const {
  return Lines.size() + Arcs.size() + Points.size() + Solids.size() + Texts.size() + Images.size();
}

void ShapeList::Line(const LineShape& shape) {
  Lines.push_back(shape);
  Bounds.Add(shape.From);
  Bounds.Add(shape.To);
}

// The box around the whole ellipse: enough for fitting, and exact for circles.
void ShapeList::Arc(const ArcShape& shape) {
  Arcs.push_back(shape);
  const double dx = std::hypot(shape.Axis1.X, shape.Axis2.X);
  const double dy = std::hypot(shape.Axis1.Y, shape.Axis2.Y);
  Bounds.Add({shape.Center.X - dx, shape.Center.Y - dy});
  Bounds.Add({shape.Center.X + dx, shape.Center.Y + dy});
}

void ShapeList::Point(const PointShape& shape) {
  Points.push_back(shape);
  Bounds.Add(shape.At);
}

void ShapeList::Solid(const SolidShape& shape) {
  Solids.push_back(shape);
  for (const PaperPoint& p : shape.Corners) Bounds.Add(p);
}

void ShapeList::Text(const TextShape& shape) {
  Texts.push_back(shape);
  const double ux = -std::sin(shape.Angle) * shape.Height;
  const double uy = std::cos(shape.Angle) * shape.Height;
  Bounds.Add(shape.Start);
  Bounds.Add(shape.End);
  Bounds.Add({shape.Start.X + ux, shape.Start.Y + uy});
  Bounds.Add({shape.End.X + ux, shape.End.Y + uy});
}

void ShapeList::Image(const ImageShape& shape) {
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
void MakeRoom(const TEntJwwEntityLists& lists, ShapeList& shapes) {
  const size_t dimensions = lists.Dimensions.size();
  shapes.Lines.reserve(lists.Lines.size() + 3 * dimensions);
  shapes.Arcs.reserve(lists.Arcs.size());
  shapes.Points.reserve(lists.Points.size() + 4 * dimensions);
  shapes.Solids.reserve(lists.Solids.size());
  shapes.Texts.reserve(lists.Texts.size() + dimensions);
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
