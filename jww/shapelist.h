// A drawing's visible objects collected once, for painting many times (the window
// repaints on every zoom and pan; the command line paints once per output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

// An object reduced to where it lies and how far it reaches: enough for a painter to
// tell, for any placement and zoom, whether it shows as more than one pixel or lies
// outside the picture, without placing the object itself. Worked out as the object is
// collected, while its coordinates are at hand: a picture of millions of objects
// mostly needs nothing else of them.
// OwnSolid: a solid of its own colour (pen colour 10), which only the solid holds.
enum class SpeckKind : uint8_t { Solid, OwnSolid, Image, Line, Arc, Point, Cross, Text };

struct Speck {
  double X = 0, Y = 0;  // the centre of what is drawn, in the list's coordinates
  // Half its size in the list's coordinates. A text's is also at least a twelfth of
  // its height, so that it is a speck only when too small for its glyphs as well.
  float Reach = 0;
  uint16_t PenColor = 0;      // which also gives the user colour slot
  uint8_t LineTypeSlot = 0;   // user line-type slot 17..32, 0 for none
  SpeckKind Kind : 6 = SpeckKind::Line;
  bool Lit : 1 = false;   // its slots are lit (set by a painter that lights slots)
  bool Held : 1 = true;   // the object itself is in its kind's list too
};
// Millions of them are made for one picture: every byte counts.
static_assert(sizeof(Speck) == 24);

// A reach that no placement brings under a pixel: pictures are always drawn.
inline constexpr float kAlwaysDrawn = std::numeric_limits<float>::infinity();

// One speck per object, kind by kind in the order of the shapes of that kind.
struct SpeckLists {
  std::vector<Speck> Solids, Images, Lines, Arcs, Points, Texts;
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
  SpeckLists Specks;
  float MostReach = 0;  // the largest reach among the specks

  // For one picture of `width` x `height` pixels that fits the whole drawing (as
  // PaperView::Fit does): an object sure to come out under a pixel in it is kept as
  // its speck only, not in its kind's list. Solids and pictures are always kept.
  void OnlySpecksUnderAPixel(double width, double height);

  // The objects collected, held or not.
  size_t Count() const;

  void Line(const LineShape& shape) override;
  void Arc(const ArcShape& shape) override;
  void Point(const PointShape& shape) override;
  void Solid(const SolidShape& shape) override;
  void Text(const TextShape& shape) override;
  void Image(const ImageShape& shape) override;

 private:
  // Keeps the speck; true when the object is to be held as well.
  bool Keep(std::vector<Speck>& specks, Speck speck, bool always_held = false);

  double picture_width_ = 0, picture_height_ = 0;  // 0: every object held
  PaperBox scaled_box_;    // the box most_scale_ was worked out for
  double most_scale_ = 0;  // the picture's scale cannot come to more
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
// For one raster picture of `width` x `height` pixels that fits the whole drawing:
// the drawing's own objects that come out under a pixel are held as specks only. A
// picture of a large drawing is mostly such specks; holding each object in full cost
// most of its time.
DrawingShapes CollectDrawingShapes(const TJwwData& doc, double width, double height);

// The box around `box` once placed (its four corners placed).
PaperBox PlacedBox(const PaperBox& box, const tessaly::Placement& at);

}  // namespace tessaly
