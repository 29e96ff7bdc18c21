#include "jww/slotlight.h"

#include <algorithm>
#include <vector>

namespace tessaly {
namespace {

template <typename Shape>
size_t LitIn(const std::vector<Shape>& shapes, const SlotHighlight& lit) {
  return static_cast<size_t>(std::count_if(shapes.begin(), shapes.end(),
                                           [&](const Shape& s) { return lit.Lights(s.Pen); }));
}

}  // namespace

size_t CountLit(const ShapeList& shapes, const SlotHighlight& lit) {
  if (!lit.Any()) return 0;
  return LitIn(shapes.Lines, lit) + LitIn(shapes.Arcs, lit) + LitIn(shapes.Points, lit) +
         LitIn(shapes.Solids, lit) + LitIn(shapes.Texts, lit) + LitIn(shapes.Images, lit);
}

size_t CountLit(const DrawingShapes& shapes, const SlotHighlight& lit) {
  if (!lit.Any()) return 0;
  std::vector<size_t> per_definition;
  per_definition.reserve(shapes.Definitions.size());
  for (const ShapeList& d : shapes.Definitions) per_definition.push_back(CountLit(d, lit));
  size_t n = CountLit(shapes.Own, lit);
  for (const DrawingShapes::Placement& p : shapes.Placements) n += per_definition[p.Shapes];
  return n;
}

}  // namespace tessaly
