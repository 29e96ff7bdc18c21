// Each object of a list reduced to where it lies and how far it reaches: enough to
// tell, for any placement and zoom, whether it shows as more than one pixel or lies
// outside the picture, without placing the object itself.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "jww/shapelist.h"
#include "jww/slotlight.h"

namespace tessaly::paint {

// OwnSolid: a solid of its own colour (pen colour 10), which only the solid holds.
enum class SpeckKind : uint8_t { Solid, OwnSolid, Image, Line, Arc, Point, Cross, Text };

struct Speck {
  double X = 0, Y = 0;  // the centre of what is drawn, in the list's coordinates
  // Half its size in the list's coordinates. A text's is also at least a twelfth of
  // its height, so that it is a speck only when too small for its glyphs as well.
  float Reach = 0;
  uint16_t PenColor = 0;
  SpeckKind Kind = SpeckKind::Line;
  bool Lit = false;  // its slots are lit
};

// A reach that no placement brings under a pixel: pictures are always drawn.
inline constexpr float kAlwaysDrawn = std::numeric_limits<float>::infinity();

// One speck per object, in the order ForEachInPaintOrder hands them (solids first:
// the k-th speck of an own-coloured solid is the list's k-th solid), and the largest
// reach among them.
struct SpeckList {
  std::vector<Speck> Specks;
  float MostReach = 0;
};
SpeckList SpecksOf(const ShapeList& shapes, const SlotHighlight& lit);

// The specks of a drawing's own objects and of each definition, made once for a
// picture (both passes of a highlight use them) and a definition's only once it is
// placed large enough to show its objects.
class DrawingSpecks {
 public:
  DrawingSpecks(const DrawingShapes& shapes, const SlotHighlight& lit);
  const SpeckList& Own() const { return own_; }
  const SpeckList& Of(size_t definition);

 private:
  const DrawingShapes& shapes_;
  const SlotHighlight& lit_;
  SpeckList own_;
  std::vector<SpeckList> definitions_;
  std::vector<bool> made_;
};

}  // namespace tessaly::paint
