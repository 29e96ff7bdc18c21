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
  void Add(const PaperPoint& p);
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

ShapeList CollectShapes(const TJwwData& doc);

}  // namespace tessaly
