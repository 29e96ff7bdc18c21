// A drawing's visible objects collected once, for painting many times (the window
// repaints on every zoom and pan; the command line paints once per output).
#pragma once

#include <cstddef>
#include <vector>

#include "jww/geometry.h"

namespace tessaly {

struct PaperBox {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  bool Empty = true;
  // Inline: collecting a large drawing adds millions of points.
  void Add(const PaperPoint& p) {
    if (Empty) {
      MinX = MaxX = p.X;
      MinY = MaxY = p.Y;
      Empty = false;
      return;
    }
    MinX = p.X < MinX ? p.X : MinX;
    MaxX = p.X > MaxX ? p.X : MaxX;
    MinY = p.Y < MinY ? p.Y : MinY;
    MaxY = p.Y > MaxY ? p.Y : MaxY;
  }
  double Width() const { return MaxX - MinX; }
  double Height() const { return MaxY - MinY; }
};

class ShapeList : public GeometryVisitor {
 public:
  std::vector<LineShape> Lines;
  std::vector<ArcShape> Arcs;
  std::vector<PointShape> Points;
  std::vector<SolidShape> Solids;
  std::vector<TextShape> Texts;
  std::vector<ImageShape> Images;
  PaperBox Bounds;  // of everything collected (a text by its line and height)

  size_t Count() const;

  void Line(const LineShape& shape) override;
  void Arc(const ArcShape& shape) override;
  void Point(const PointShape& shape) override;
  void Solid(const SolidShape& shape) override;
  void Text(const TextShape& shape) override;
  void Image(const ImageShape& shape) override;
};

// Hands each object of `shapes` to `visit` in the order painters draw them: filled
// solids and pictures below, then lines, arcs and points, texts on top.
template <typename Visit>
void ForEachInPaintOrder(const ShapeList& shapes, Visit&& visit) {
  for (const SolidShape& s : shapes.Solids) visit(s);
  for (const ImageShape& s : shapes.Images) visit(s);
  for (const LineShape& s : shapes.Lines) visit(s);
  for (const ArcShape& s : shapes.Arcs) visit(s);
  for (const PointShape& s : shapes.Points) visit(s);
  for (const TextShape& s : shapes.Texts) visit(s);
}

// Every object as the walk gives it, in paper coordinates.
ShapeList CollectShapes(const TJwwData& doc);

// The same objects held for painting: the drawing's own in paper coordinates, each
// placed definition's once in its own coordinates, and the placements that put them
// on paper. A drawing whose placements repeat a definition thousands of times takes
// no more memory than its definitions, and a painter can draw a placement that comes
// out smaller than a pixel as a dot.
struct DrawingShapes {
  ShapeList Own;
  std::vector<ShapeList> Definitions;  // the placed ones only
  struct Placement {
    size_t Shapes = 0;  // index in Definitions
    tessaly::Placement At;
  };
  std::vector<Placement> Placements;
  PaperBox Bounds;

  // Every object drawn, a definition's once for each of its placements.
  size_t Count() const;
};

DrawingShapes CollectDrawingShapes(const TJwwData& doc);

// The box around `box` once placed (its four corners placed).
PaperBox PlacedBox(const PaperBox& box, const tessaly::Placement& at);

}  // namespace tessaly
