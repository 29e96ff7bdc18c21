#include "paint/specks.h"

#include <algorithm>
#include <cmath>

namespace tessaly::paint {
namespace {

// The glyphs of a text below this many pixels high are not drawn (see the painter).
constexpr double kGlyphSpecks = 12;

float Half(double dx, double dy) { return static_cast<float>(std::sqrt(dx * dx + dy * dy) / 2); }

Speck Of(const LineShape& s) {
  return {(s.From.X + s.To.X) / 2, (s.From.Y + s.To.Y) / 2, Half(s.To.X - s.From.X, s.To.Y - s.From.Y),
          s.Pen.PenColor, SpeckKind::Line};
}

// The ellipse's longer half axis: its whole reach, whatever part of it the arc takes.
Speck Of(const ArcShape& s) {
  const double r = std::max(s.Axis1.X * s.Axis1.X + s.Axis1.Y * s.Axis1.Y,
                            s.Axis2.X * s.Axis2.X + s.Axis2.Y * s.Axis2.Y);
  return {s.Center.X, s.Center.Y, static_cast<float>(std::sqrt(r)), s.Pen.PenColor, SpeckKind::Arc};
}

Speck Of(const PointShape& s) {
  return {s.At.X, s.At.Y, 0, s.Pen.PenColor, s.Temporary ? SpeckKind::Cross : SpeckKind::Point};
}

Speck Of(const SolidShape& s) {
  PaperBox box;
  for (const PaperPoint& c : s.Corners) box.Add(c);
  return {(box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2, Half(box.Width(), box.Height()),
          s.Pen.PenColor, s.Pen.PenColor == 10 ? SpeckKind::OwnSolid : SpeckKind::Solid};
}

// A small text is drawn as a bar along its line, half its height up.
Speck Of(const TextShape& s) {
  const double ux = -std::sin(s.Angle) * s.Height / 2, uy = std::cos(s.Angle) * s.Height / 2;
  const float reach = std::max(Half(s.End.X - s.Start.X, s.End.Y - s.Start.Y),
                               static_cast<float>(std::abs(s.Height) / kGlyphSpecks));
  return {(s.Start.X + s.End.X) / 2 + ux, (s.Start.Y + s.End.Y) / 2 + uy, reach, s.Pen.PenColor,
          SpeckKind::Text};
}

Speck Of(const ImageShape& s) {
  return {s.Corner.X, s.Corner.Y, kAlwaysDrawn, s.Pen.PenColor, SpeckKind::Image};
}

}  // namespace

SpeckList SpecksOf(const ShapeList& shapes, const SlotHighlight& lit) {
  SpeckList list;
  list.Specks.reserve(shapes.Count());
  const bool any = lit.Any();
  ForEachInPaintOrder(shapes, [&](const auto& s) {
    Speck& speck = list.Specks.emplace_back(Of(s));
    speck.Lit = any && lit.Lights(s.Pen);
    // NaN from a degenerate object counts as reaching everywhere.
    if (!(speck.Reach <= list.MostReach)) {
      list.MostReach = std::isnan(speck.Reach) ? kAlwaysDrawn : speck.Reach;
    }
  });
  return list;
}

DrawingSpecks::DrawingSpecks(const DrawingShapes& shapes, const SlotHighlight& lit)
    : shapes_(shapes),
      lit_(lit),
      own_(SpecksOf(shapes.Own, lit)),
      definitions_(shapes.Definitions.size()),
      made_(shapes.Definitions.size(), false) {}

const SpeckList& DrawingSpecks::Of(size_t definition) {
  if (!made_[definition]) {
    definitions_[definition] = SpecksOf(shapes_.Definitions[definition], lit_);
    made_[definition] = true;
  }
  return definitions_[definition];
}

}  // namespace tessaly::paint
