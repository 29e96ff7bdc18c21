// A drawing's visible objects as they lie on paper: the walk that hands every drawn
// object, with its pen and the user slots it uses, to a visitor (a painter, a
// collector, a counter).
//
// Paper coordinates are millimetres on the sheet. An object's coordinates are held at
// full size; its layer group's scale (1/100 and so on) brings them onto the paper.
// Texts keep their character sizes, which are paper millimetres already. The contents
// of a placed block definition go through the placement's transform (the block tree's
// origin and matrix) and then the scale of the layer group of the drawing's own block
// insert that the placement hangs from; they are as visible as that insert.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jww/jwwunit.h"

namespace tessaly {

struct PaperPoint {
  double X = 0, Y = 0;
};

// The cosine and sine of an angle in radians. Most texts and arcs lie at 0, whose
// cosine and sine are exact without the library's call: the calls took two fifths of
// a walk over a large drawing.
struct Direction {
  double Cos = 1, Sin = 0;
};
inline Direction DirectionOf(double radians) {
  if (radians == 0) return {1, radians};  // sin(-0) is -0
  return {std::cos(radians), std::sin(radians)};
}
// The angle of a vector, anticlockwise from the x axis (std::atan2), at once for one
// along the x axis.
inline double AngleOf(const PaperPoint& v) {
  return v.Y == 0 && v.X > 0 ? v.Y : std::atan2(v.Y, v.X);
}

// What an object is painted with, and the user slots that count it (the same rule as
// the use counts of the slot lists, so that lighting a slot lights what its N and M
// count).
struct ShapePen {
  uint16_t PenColor = 0;      // 1..9 pen colours, 10 a solid's own colour, 101..356 SXF colours
  uint8_t PenStyle = 0;       // line type number: 1..9, 11..19, 31..62
  uint16_t PenWidth = 0;      // from the attribute block; 0 for the colour's screen width
  uint16_t ColorSlot = 0;     // user colour slot 17..256, 0 for none
  uint16_t LineTypeSlot = 0;  // user line-type slot 17..32, 0 for none
  bool InBlock = false;       // inside a placed block definition
};

struct LineShape {
  ShapePen Pen;
  PaperPoint From, To;
  bool EndTicks = false;  // a dimension line: short oblique ticks at both ends
};

// An arc of an ellipse (a circle when the axes are equal and square): the point at
// parameter t is Center + Axis1 cos t + Axis2 sin t, for t from Start to Start + Sweep.
// Held by its axes so that any placement transform keeps it exact.
struct ArcShape {
  ShapePen Pen;
  PaperPoint Center, Axis1, Axis2;
  double Start = 0, Sweep = 0;  // radians
};

struct PointShape {
  ShapePen Pen;
  PaperPoint At;
  bool Temporary = false;  // shown on screen, never printed
};

struct SolidShape {
  ShapePen Pen;
  PaperPoint Corners[4];
  int32_t OwnColor = 0;  // the solid's colour value when PenColor is 10 (red lowest)
};

// A text runs from Start along Angle; End is its stored end point, which gives the
// length the string fills. Height and CharWidth are paper millimetres.
struct TextShape {
  ShapePen Pen;
  PaperPoint Start, End;
  double Height = 0, CharWidth = 0, Spacing = 0;
  double Angle = 0;       // radians, anticlockwise from the paper's x axis
  bool Mirrored = false;  // placed through a mirroring block transform
  std::string Utf8;
};

// A placed picture: a text of the form "^@BM" name "," width "," height. Its
// rectangle has one corner at Corner and the sides Width and Height (vectors).
struct ImageShape {
  ShapePen Pen;
  PaperPoint Corner, Width, Height;
  std::string Reference;  // UTF-8 name after "^@BM", e.g. "%temp%a.bmp"
};

// Where a list's objects land on paper: Scale * (Origin + M p). The drawing's own
// objects have the identity for M and their layer group's scale; a block tree node
// brings its origin and matrix and the scale of the drawing's insert it hangs from.
struct Placement {
  double OriginX = 0, OriginY = 0;
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1;
  double Scale = 1;
  bool InBlock = false;

  PaperPoint Map(double x, double y) const {
    return {(OriginX + M11 * x + M12 * y) * Scale, (OriginY + M21 * x + M22 * y) * Scale};
  }
  PaperPoint Map(const PaperPoint& p) const { return Map(p.X, p.Y); }
  PaperPoint MapVector(const PaperPoint& v) const {
    return {(M11 * v.X + M12 * v.Y) * Scale, (M21 * v.X + M22 * v.Y) * Scale};
  }
  // Without the layer group's scale: texts and pictures are sized on paper already,
  // only a block placement scales and turns them.
  PaperPoint Turn(const PaperPoint& v) const {
    return {M11 * v.X + M12 * v.Y, M21 * v.X + M22 * v.Y};
  }
  bool Mirrors() const { return M11 * M22 - M12 * M21 < 0; }
};

// A definition's object, collected in the definition's own coordinates (identity
// placement), where a placement puts it.
LineShape Placed(const LineShape& shape, const Placement& at);
ArcShape Placed(const ArcShape& shape, const Placement& at);
PointShape Placed(const PointShape& shape, const Placement& at);
SolidShape Placed(const SolidShape& shape, const Placement& at);
TextShape Placed(const TextShape& shape, const Placement& at);
ImageShape Placed(const ImageShape& shape, const Placement& at);

class GeometryVisitor {
 public:
  virtual ~GeometryVisitor() = default;
  virtual void Line(const LineShape& shape) = 0;
  virtual void Arc(const ArcShape& shape) = 0;
  virtual void Point(const PointShape& shape) = 0;
  virtual void Solid(const SolidShape& shape) = 0;
  virtual void Text(const TextShape& shape) = 0;
  virtual void Image(const ImageShape& shape) = 0;
};

// Visits the drawing's own objects in list order, then the contents of every block
// tree node that resolves to a definition (the tree is bounded, so is the walk).
// Dimensions give their line (with end ticks), their text and, with the SXF extension,
// their two extension lines and four points. Objects on a hidden layer or layer
// group, objects whose coordinates are not finite and texts whose end is their start
// (settings Jw_cad keeps as texts) are skipped.
void WalkGeometry(const TJwwData& doc, GeometryVisitor& visitor);

// The walk in parts, for a painter that paints each definition once per placement:
// the drawing's own visible objects; one definition's objects in its own coordinates
// (as placed by the identity); and every visible placement of the block tree.
void WalkDrawingItself(const TJwwData& doc, GeometryVisitor& visitor);
void WalkDefinition(const TJwwData& doc, size_t definition, GeometryVisitor& visitor);
struct DefinitionPlacement {
  size_t Definition = 0;
  Placement At;
};
// Handed one at a time, in the tree's order: a large drawing has a hundred thousand,
// which a list of them would copy into memory never touched before.
void ForEachVisiblePlacement(const TJwwData& doc,
                             const std::function<void(const DefinitionPlacement&)>& visit);

// The user slots an object's attribute block stands for, by the use counts' rule.
// `style_value` is what the line-type count compares (PenStyle; a point's code; a
// text's kind modulo 100).
uint16_t UserColorSlot(uint16_t pen_color);
uint16_t UserLineTypeSlot(int64_t style_value);

}  // namespace tessaly
