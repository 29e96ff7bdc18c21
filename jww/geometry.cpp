// The walk over a drawing's visible objects in paper coordinates.
#include "jww/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include "jww/usestyle.h"
#include "jww/vocabulary.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr std::string_view kImagePrefix = "^@BM";

bool Finite(const PaperPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

double Length(const PaperPoint& v) { return std::hypot(v.X, v.Y); }

// "^@BM" name "," width "," height: the two sizes are paper millimetres, like a
// text's character size. False when the sizes cannot be read.
bool ParseImageText(const std::string& utf8, std::string& reference, double& width,
                    double& height) {
  if (utf8.compare(0, kImagePrefix.size(), kImagePrefix) != 0) return false;
  const size_t comma = utf8.find(',', kImagePrefix.size());
  if (comma == std::string::npos) return false;
  reference = utf8.substr(kImagePrefix.size(), comma - kImagePrefix.size());
  const char* p = utf8.c_str() + comma + 1;
  char* end = nullptr;
  width = std::strtod(p, &end);
  if (end == p || *end != ',') return false;
  p = end + 1;
  height = std::strtod(p, &end);
  return end != p && std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

class NoVisitor : public GeometryVisitor {
 public:
  void Line(const LineShape&) override {}
  void Arc(const ArcShape&) override {}
  void Point(const PointShape&) override {}
  void Solid(const SolidShape&) override {}
  void Text(const TextShape&) override {}
  void Image(const ImageShape&) override {}
};

// A definition's objects in its own coordinates, handed on placed.
class DefinitionObjects : public GeometryVisitor {
 public:
  void Line(const LineShape& s) override { lines_.push_back(s); }
  void Arc(const ArcShape& s) override { arcs_.push_back(s); }
  void Point(const PointShape& s) override { points_.push_back(s); }
  void Solid(const SolidShape& s) override { solids_.push_back(s); }
  void Text(const TextShape& s) override { texts_.push_back(s); }
  void Image(const ImageShape& s) override { images_.push_back(s); }

  void PlaceInto(GeometryVisitor& visitor, const Placement& at) const;

 private:
  std::vector<LineShape> lines_;
  std::vector<ArcShape> arcs_;
  std::vector<PointShape> points_;
  std::vector<SolidShape> solids_;
  std::vector<TextShape> texts_;
  std::vector<ImageShape> images_;
};

// A text of plain ASCII reads the same in code page 932 and UTF-8; the conversion
// through iconv cost more than the rest of a text's walk.
std::string Utf8Of(const JwwString& text) {
  if (!text.IsUnicode()) {
    const bool ascii = std::all_of(text.bytes.begin(), text.bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return text.bytes;
  }
  return ToUtf8(text);
}

class Walker {
 public:
  Walker(const TJwwData& doc, GeometryVisitor& visitor) : doc_(doc), visitor_(visitor) {
    group_scales_.reserve(doc.LayerGroups.size());
    for (size_t g = 0; g < doc.LayerGroups.size(); ++g) {
      group_scales_.push_back(GroupScale(static_cast<uint16_t>(g)));
    }
  }

  void DrawingItself() { List(doc_, Placement{}, true); }

  void Definition(size_t d) {
    Placement identity;
    identity.InBlock = true;
    List(doc_.BlockDefs[d].Lists(), identity, false);
  }

  void Placements(const std::function<void(const DefinitionPlacement&)>& visit) const {
    const auto& tree = doc_.BlockTree();
    // Top-level nodes come first, one per drawing insert, and parents before their
    // children: each node's root is found in one pass.
    std::vector<int32_t> root(tree.size());
    for (size_t k = 0; k < tree.size(); ++k) {
      const int32_t parent = tree[k].Parent;
      root[k] = parent < 0 || static_cast<size_t>(parent) >= k ? static_cast<int32_t>(k)
                                                               : root[static_cast<size_t>(parent)];
    }
    for (size_t k = 0; k < tree.size(); ++k) {
      const TEntJwwBlockTree& node = tree[k];
      if (node.DefIndex < 0 || static_cast<size_t>(node.DefIndex) >= doc_.BlockDefs.size()) {
        continue;
      }
      const TEntJwwAttr& insert = tree[static_cast<size_t>(root[k])].Attr;
      if (!Visible(insert)) continue;
      const Placement at{node.OriginX,
                         node.OriginY,
                         node.M11,
                         node.M12,
                         node.M21,
                         node.M22,
                         ScaleOf(insert.LayerGroup),
                         true};
      visit({static_cast<size_t>(node.DefIndex), at});
    }
  }

 private:
  // A layer group or layer whose state is 0 is not shown. A drawing made in memory
  // without tables shows everything.
  bool Visible(const TEntJwwAttr& a) const {
    if (a.LayerGroup < doc_.LayerGroups.size() && doc_.LayerGroups[a.LayerGroup].State == 0) {
      return false;
    }
    const size_t layer = size_t{a.LayerGroup} * 16 + a.Layer;
    return a.Layer >= 16 || layer >= doc_.Layers.size() || doc_.Layers[layer].State != 0;
  }

  // The group's scale is a denominator (100 for 1/100); anything unusable counts as 1.
  double GroupScale(uint16_t group) const {
    const double scale = doc_.LayerGroups[group].Scale;
    return std::isfinite(scale) && scale > 0 ? 1 / scale : 1;
  }
  double ScaleOf(uint16_t group) const {
    return group < group_scales_.size() ? group_scales_[group] : 1;
  }

  ShapePen Pen(const TEntJwwAttr& a, int64_t style_value, const Placement& at) const {
    return {a.PenColor,
            a.PenStyle,
            a.PenWidth,
            UserColorSlot(a.PenColor),
            UserLineTypeSlot(style_value),
            at.InBlock};
  }

  void List(const TEntJwwEntityLists& lists, const Placement& at, bool check_layers) {
    auto shown = [&](const TEntJwwAttr& a) { return !check_layers || Visible(a); };
    // The drawing's own objects are placed by their layer group's scale alone: one
    // placement per group, made once rather than for every object.
    std::vector<Placement> by_group;
    if (check_layers) {
      by_group.assign(group_scales_.size() + 1, at);
      for (size_t g = 0; g < group_scales_.size(); ++g) by_group[g].Scale = group_scales_[g];
      by_group.back().Scale = 1;  // a group beyond the table
    }
    auto on = [&](const TEntJwwAttr& a) -> const Placement& {
      if (!check_layers) return at;
      return by_group[std::min<size_t>(a.LayerGroup, group_scales_.size())];
    };
    for (const TEntJwwLine& r : lists.Lines()) {
      if (shown(r.Attr)) Line(r, on(r.Attr), false);
    }
    for (const TEntJwwArc& r : lists.Arcs()) {
      if (shown(r.Attr)) Arc(r, on(r.Attr));
    }
    for (const TEntJwwPoint& r : lists.Points()) {
      if (shown(r.Attr)) Point(r, on(r.Attr));
    }
    for (const TEntJwwText& r : lists.Texts()) {
      if (shown(r.Attr)) Text(r, on(r.Attr));
    }
    for (const TEntJwwDimension& r : lists.Dimensions()) {
      if (shown(r.Attr)) Dimension(r, on(r.Attr));
    }
    for (const TEntJwwSolid& r : lists.Solids()) {
      if (shown(r.Attr)) Solid(r, on(r.Attr));
    }
  }

  void Line(const TEntJwwLine& r, const Placement& at, bool ticks) {
    LineShape s{Pen(r.Attr, StyleOf(r.Attr), at), at.Map(r.StartX, r.StartY),
                at.Map(r.EndX, r.EndY), ticks};
    if (Finite(s.From) && Finite(s.To)) visitor_.Line(s);
  }

  void Arc(const TEntJwwArc& r, const Placement& at) {
    const double radius = std::abs(r.Radius);
    // A flatness of 0 would be a line; Jw_cad stores 1 for circles.
    const double flat = std::isfinite(r.Flatness) && r.Flatness > 0 ? r.Flatness : 1;
    const Direction tilt = DirectionOf(r.TiltAngle);
    const double c = tilt.Cos, s = tilt.Sin;
    ArcShape shape;
    shape.Pen = Pen(r.Attr, StyleOf(r.Attr), at);
    shape.Center = at.Map(r.CenterX, r.CenterY);
    shape.Axis1 = at.MapVector({radius * c, radius * s});
    shape.Axis2 = at.MapVector({-radius * flat * s, radius * flat * c});
    const bool full = r.FullCircle != 0 || !std::isfinite(r.ArcAngle);
    shape.Start = full || !std::isfinite(r.StartAngle) ? 0 : r.StartAngle;
    shape.Sweep = full ? 2 * std::numbers::pi : r.ArcAngle;
    if (Finite(shape.Center) && Finite(shape.Axis1) && Finite(shape.Axis2)) visitor_.Arc(shape);
  }

  void Point(const TEntJwwPoint& r, const Placement& at) {
    PointShape s{Pen(r.Attr, StyleOf(r), at), at.Map(r.X, r.Y), r.Temporary == 1};
    if (Finite(s.At)) visitor_.Point(s);
  }

  void Solid(const TEntJwwSolid& r, const Placement& at) {
    SolidShape s;
    s.Pen = Pen(r.Attr, StyleOf(r.Attr), at);
    s.Corners[0] = at.Map(r.Corner1X, r.Corner1Y);
    s.Corners[1] = at.Map(r.Corner2X, r.Corner2Y);
    s.Corners[2] = at.Map(r.Corner3X, r.Corner3Y);
    s.Corners[3] = at.Map(r.Corner4X, r.Corner4Y);
    s.OwnColor = static_cast<int32_t>(r.Color);
    for (const PaperPoint& p : s.Corners) {
      if (!Finite(p)) return;
    }
    visitor_.Solid(s);
  }

  // The text's angle is in degrees; its sizes follow the placement's scale along and
  // across the line of the text.
  void Text(const TEntJwwText& r, const Placement& at) {
    const Direction a = DirectionOf(r.Angle * std::numbers::pi / 180);
    const PaperPoint along = at.Turn({a.Cos, a.Sin});
    const PaperPoint up = at.Turn({-a.Sin, a.Cos});
    const ShapePen pen = Pen(r.Attr, StyleOf(r), at);
    const PaperPoint start = at.Map(r.StartX, r.StartY);
    std::string utf8 = Utf8Of(r.Content);
    std::string reference;
    double width = 0, height = 0;
    if (ParseImageText(utf8, reference, width, height)) {
      ImageShape s{pen,
                   start,
                   {along.X * width, along.Y * width},
                   {up.X * height, up.Y * height},
                   std::move(reference)};
      if (Finite(s.Corner) && Finite(s.Width) && Finite(s.Height)) visitor_.Image(s);
      return;
    }
    // Jw_cad keeps some settings of its own as texts ("Printer_Orientation = 0") whose
    // end is their start; it does not show them, and neither do we.
    if (r.EndX == r.StartX && r.EndY == r.StartY) return;
    TextShape s;
    s.Pen = pen;
    s.Start = start;
    s.End = at.Map(r.EndX, r.EndY);
    const double stretch = Length(along);
    s.Height = r.SizeY * Length(up);
    s.CharWidth = r.SizeX * stretch;
    s.Spacing = r.Spacing * stretch;
    s.Angle = AngleOf(along);
    s.Mirrored = at.Mirrors();
    s.Utf8 = std::move(utf8);
    if (Finite(s.Start) && Finite(s.End) && std::isfinite(s.Height) && std::isfinite(s.Angle)) {
      visitor_.Text(s);
    }
  }

  // The parts the use counts count: the line and the text, and the SXF extension's
  // lines and points where it is in use.
  void Dimension(const TEntJwwDimension& r, const Placement& at) {
    Line(r.Line, at, true);
    Text(r.Text, at);
    if (r.SxfMode == 0) return;
    Line(r.ExtLine1, at, false);
    Line(r.ExtLine2, at, false);
    for (const TEntJwwPoint* p : {&r.ExtPoint1, &r.ExtPoint2, &r.ExtPoint3, &r.ExtPoint4}) {
      Point(*p, at);
    }
  }

  const TJwwData& doc_;
  GeometryVisitor& visitor_;
  std::vector<double> group_scales_;  // 1 / the group's scale, worked out once
};

}  // namespace

uint16_t UserColorSlot(uint16_t pen_color) {
  const int slot = pen_color - PenColorOfSlot(0);
  return slot >= kFirstUserSlot && slot <= kLastColorSlot ? static_cast<uint16_t>(slot) : 0;
}

uint16_t UserLineTypeSlot(int64_t style_value) {
  const int64_t slot = style_value - LineTypeOfSlot(0);
  return slot >= kFirstUserSlot && slot <= kLastLineTypeSlot ? static_cast<uint16_t>(slot) : 0;
}

LineShape Placed(const LineShape& shape, const Placement& at) {
  LineShape s = shape;
  s.From = at.Map(shape.From);
  s.To = at.Map(shape.To);
  s.Pen.InBlock = at.InBlock;
  return s;
}

ArcShape Placed(const ArcShape& shape, const Placement& at) {
  ArcShape s = shape;
  s.Center = at.Map(shape.Center);
  s.Axis1 = at.MapVector(shape.Axis1);
  s.Axis2 = at.MapVector(shape.Axis2);
  s.Pen.InBlock = at.InBlock;
  return s;
}

PointShape Placed(const PointShape& shape, const Placement& at) {
  PointShape s = shape;
  s.At = at.Map(shape.At);
  s.Pen.InBlock = at.InBlock;
  return s;
}

SolidShape Placed(const SolidShape& shape, const Placement& at) {
  SolidShape s = shape;
  for (PaperPoint& c : s.Corners) c = at.Map(c);
  s.Pen.InBlock = at.InBlock;
  return s;
}

// Sizes follow the placement's scale along and across the line of the text.
TextShape Placed(const TextShape& shape, const Placement& at) {
  TextShape s = shape;
  const Direction a = DirectionOf(shape.Angle);
  const PaperPoint along = at.Turn({a.Cos, a.Sin});
  const PaperPoint up = at.Turn({-a.Sin, a.Cos});
  s.Start = at.Map(shape.Start);
  s.End = at.Map(shape.End);
  s.Height = shape.Height * Length(up);
  s.CharWidth = shape.CharWidth * Length(along);
  s.Spacing = shape.Spacing * Length(along);
  s.Angle = AngleOf(along);
  s.Mirrored = shape.Mirrored != at.Mirrors();
  s.Pen.InBlock = at.InBlock;
  return s;
}

ImageShape Placed(const ImageShape& shape, const Placement& at) {
  ImageShape s = shape;
  s.Corner = at.Map(shape.Corner);
  s.Width = at.Turn(shape.Width);
  s.Height = at.Turn(shape.Height);
  s.Pen.InBlock = at.InBlock;
  return s;
}

namespace {

// A placed object whose coordinates overflow is left out, as the walk leaves out one
// stored so.
bool Finite(const LineShape& s) { return Finite(s.From) && Finite(s.To); }
bool Finite(const ArcShape& s) { return Finite(s.Center) && Finite(s.Axis1) && Finite(s.Axis2); }
bool Finite(const PointShape& s) { return Finite(s.At); }
bool Finite(const SolidShape& s) {
  for (const PaperPoint& c : s.Corners) {
    if (!Finite(c)) return false;
  }
  return true;
}
bool Finite(const TextShape& s) {
  return Finite(s.Start) && Finite(s.End) && std::isfinite(s.Height) && std::isfinite(s.Angle);
}
bool Finite(const ImageShape& s) { return Finite(s.Corner) && Finite(s.Width) && Finite(s.Height); }

}  // namespace

void DefinitionObjects::PlaceInto(GeometryVisitor& visitor, const Placement& at) const {
  for (const LineShape& s : lines_) {
    if (const LineShape p = Placed(s, at); Finite(p)) visitor.Line(p);
  }
  for (const ArcShape& s : arcs_) {
    if (const ArcShape p = Placed(s, at); Finite(p)) visitor.Arc(p);
  }
  for (const PointShape& s : points_) {
    if (const PointShape p = Placed(s, at); Finite(p)) visitor.Point(p);
  }
  for (const TextShape& s : texts_) {
    if (const TextShape p = Placed(s, at); Finite(p)) visitor.Text(p);
  }
  for (const SolidShape& s : solids_) {
    if (const SolidShape p = Placed(s, at); Finite(p)) visitor.Solid(p);
  }
  for (const ImageShape& s : images_) {
    if (const ImageShape p = Placed(s, at); Finite(p)) visitor.Image(p);
  }
}

void WalkDrawingItself(const TJwwData& doc, GeometryVisitor& visitor) {
  Walker(doc, visitor).DrawingItself();
}

void WalkDefinition(const TJwwData& doc, size_t definition, GeometryVisitor& visitor) {
  if (definition < doc.BlockDefs.size()) Walker(doc, visitor).Definition(definition);
}

void ForEachVisiblePlacement(const TJwwData& doc,
                             const std::function<void(const DefinitionPlacement&)>& visit) {
  NoVisitor none;
  Walker(doc, none).Placements(visit);
}

void WalkGeometry(const TJwwData& doc, GeometryVisitor& visitor) {
  WalkDrawingItself(doc, visitor);
  // Each definition is collected once, in its own coordinates, and placed as often as
  // the tree places it.
  std::vector<std::unique_ptr<DefinitionObjects>> definitions(doc.BlockDefs.size());
  ForEachVisiblePlacement(doc, [&](const DefinitionPlacement& p) {
    auto& objects = definitions[p.Definition];
    if (!objects) {
      objects = std::make_unique<DefinitionObjects>();
      WalkDefinition(doc, p.Definition, *objects);
    }
    objects->PlaceInto(visitor, p.At);
  });
}

}  // namespace tessaly
