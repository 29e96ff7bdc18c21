/*
 * Counts the drawn objects that a highlight lights, working from the specks of each shape list. A
 * drawing's total is its own list plus one definition's count for each placement.
 */
#include "jww/slotlight.h"

#include <algorithm>
#include <vector>

namespace tessaly {
namespace {

// By the specks: a list collected for a raster picture holds some objects only so.
size_t LitIn(const std::vector<Speck>& specks, const SlotHighlight& lit) {
  return static_cast<size_t>(std::count_if(specks.begin(), specks.end(),
                                           [&](const Speck& s) { return lit.Lights(s); }));
}

}  // namespace

size_t CountLit(const ShapeList& shapes, const SlotHighlight& lit) {
  if (!lit.Any()) return 0;
  const SpeckLists& s = shapes.Specks;
  return LitIn(s.Lines, lit) + LitIn(s.Arcs, lit) + LitIn(s.Points, lit) + LitIn(s.Solids, lit) +
         LitIn(s.Texts, lit) + LitIn(s.Images, lit);
}

size_t CountLit(const DrawingShapes& shapes, const SlotHighlight& lit) {
  if (!lit.Any()) return 0;
  // Each definition is counted once and its result reused: 3 lit specks placed 4 times add 12. The
  // order matches Definitions, because p.Shapes indexes this vector.
  std::vector<size_t> per_definition;
  per_definition.reserve(shapes.Definitions.size());
  for (const ShapeList& d : shapes.Definitions) per_definition.push_back(CountLit(d, lit));
  size_t n = CountLit(shapes.Own, lit);
  for (const DrawingShapes::Placement& p : shapes.Placements) n += per_definition[p.Shapes];
  return n;
}

}  // namespace tessaly
