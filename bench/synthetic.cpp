#include "bench/synthetic.h"

#include <string>

namespace tessaly::bench {
namespace {

// Deterministic attribute values that reach every listed colour and line type.
TEntJwwAttr AttrFor(uint32_t i) {
  TEntJwwAttr a;
  a.Group = i % 7;
  a.PenStyle = static_cast<uint8_t>(i % 3 == 0 ? 47 + i % 16 : 1 + i % 9);
  a.PenColor = static_cast<uint16_t>(i % 2 == 0 ? 117 + i % 240 : 1 + i % 9);
  a.PenWidth = static_cast<uint16_t>(i % 5);
  a.Layer = static_cast<uint16_t>(i % 16);
  a.LayerGroup = static_cast<uint16_t>((i / 16) % 16);
  return a;
}

// Objects lie in cells of a 1000 x 1000 grid, 300 units apart (3 mm on paper at
// 1/100), each within its own cell, as a large drawing's objects lie side by side;
// objects running across the whole sheet would measure the painter's fill rate
// rather than the drawing.
constexpr double kCell = 300;
double CellX(uint32_t i) { return (i % 1000) * kCell; }
double CellY(uint32_t i) { return (i / 1000 % 1000) * kCell; }

TEntJwwPoint PointFor(uint32_t i) {
  TEntJwwPoint p;
  p.Attr = AttrFor(i);
  if (i % 4 == 0) {
    p.Attr.PenStyle = 100;
    p.Code = 1 + i % 30;
    p.Angle = 0.25;
    p.Scale = 1.0;
  } else {
    p.Attr.PenStyle = 1;
  }
  p.X = CellX(i) + 10;
  p.Y = CellY(i) + 10;
  p.Temporary = i % 3 == 0 ? 1 : 0;
  return p;
}

TEntJwwText TextFor(uint32_t i) {
  TEntJwwText t;
  t.Attr = AttrFor(i);
  t.Attr.PenStyle = 1;
  t.StartX = CellX(i);
  t.StartY = CellY(i) + 20;
  t.EndX = CellX(i) + 200;
  t.EndY = CellY(i) + 20;
  t.TextKind = 1 + i % 10;
  t.SizeX = t.SizeY = 3.5;
  t.FontName =
      JwwString::Sjis("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");  // ＭＳ ゴシック
  t.Content = JwwString::Sjis("TEXT " + std::to_string(i));
  return t;
}

TEntJwwLine LineFor(uint32_t i) {
  TEntJwwLine l;
  l.Attr = AttrFor(i);
  l.StartX = CellX(i);
  l.StartY = CellY(i);
  l.EndX = CellX(i) + 100.0;
  l.EndY = CellY(i) + 50.0 + i % 100;
  return l;
}

TEntJwwDimension DimensionFor(uint32_t i) {
  TEntJwwDimension d;
  d.Attr = AttrFor(i);
  d.Line = LineFor(i + 1);
  d.Text = TextFor(i + 2);
  d.SxfMode = 1;
  d.ExtLine1 = LineFor(i + 3);
  d.ExtLine2 = LineFor(i + 4);
  d.ExtPoint1 = PointFor(i + 5);
  d.ExtPoint2 = PointFor(i + 6);
  d.ExtPoint3 = PointFor(i + 7);
  d.ExtPoint4 = PointFor(i + 8);
  return d;
}

template <typename T>
void Append(TEntJwwEntityLists& lists, std::vector<T>& list, int32_t kind, T rec) {
  list.push_back(std::move(rec));
  lists.EditEntityOrder().push_back({kind, static_cast<int32_t>(list.size() - 1)});
}

// Where a list places definitions. The drawing's own list takes the last two objects
// of every hundred; a definition's list is too short for that (50 objects), so it
// places one in every `every` objects, spread from its start.
struct PlacementRule {
  uint32_t every = 0;  // 0: slots 98 and 99 of every hundred
  bool IsPlacement(uint32_t n) const { return every ? n % every == every / 2 : n % 100 >= 98; }
};

// Fills one entity list; inserts place definitions chosen by `pick_block`, and where
// it gives none (the innermost tier places nothing) a line stands instead.
template <typename PickBlock>
void FillList(TEntJwwEntityLists& lists, uint32_t count, uint32_t seed, PlacementRule rule,
              PickBlock pick_block) {
  for (uint32_t n = 0; n < count; ++n) {
    uint32_t i = seed + n;
    uint32_t slot = n % 100;
    int64_t number = rule.IsPlacement(n) ? pick_block(i) : -1;
    if (number >= 0) {
      TEntJwwBlockInsert b;
      b.Attr = AttrFor(i);
      b.X = CellX(i);
      b.Y = CellY(i);
      b.ScaleX = b.ScaleY = 1.0;
      b.Angle = (i % 4) * 0.5;
      b.BlockNumber = static_cast<uint32_t>(number);
      Append(lists, lists.EditBlockInserts(), kKindBlockInsert, b);
    } else if (slot < 60) {
      Append(lists, lists.EditLines(), kKindLine, LineFor(i));
    } else if (slot < 75) {
      TEntJwwArc a;
      a.Attr = AttrFor(i);
      a.CenterX = CellX(i) + 100;
      a.CenterY = CellY(i) + 100;
      a.Radius = 5 + i % 50;
      a.ArcAngle = 3.14159;
      a.Flatness = 1.0;
      a.FullCircle = i % 2;
      Append(lists, lists.EditArcs(), kKindArc, a);
    } else if (slot < 85) {
      Append(lists, lists.EditTexts(), kKindText, TextFor(i));
    } else if (slot < 90) {
      Append(lists, lists.EditPoints(), kKindPoint, PointFor(i));
    } else if (slot < 95) {
      TEntJwwSolid s;
      s.Attr = AttrFor(i);
      if (i % 2 == 0) {
        s.Attr.PenColor = 10;
        s.Color = 0x00FF8040;
      }
      s.Corner1X = CellX(i);
      s.Corner1Y = CellY(i);
      s.Corner2X = CellX(i) + 100;
      s.Corner2Y = CellY(i);
      s.Corner3X = CellX(i) + 100;
      s.Corner3Y = CellY(i) + 100;
      s.Corner4X = CellX(i);
      s.Corner4Y = CellY(i) + 100;
      Append(lists, lists.EditSolids(), kKindSolid, s);
    } else if (slot < 98) {
      Append(lists, lists.EditDimensions(), kKindDimension, DimensionFor(i));
    } else {
      Append(lists, lists.EditLines(), kKindLine, LineFor(i));
    }
  }
  lists.EntityCount = static_cast<int32_t>(lists.EntityOrder().size());
}

void NameSlots(TJwwData& doc) {
  for (int s = 17; s <= 256; ++s) {
    TEntJwwColorExNo& c = doc.SxfColors[s];
    c.ScreenColor = (s * 40503) & 0xFFFFFF;
    c.PrintColor = c.ScreenColor;
    c.ScreenWidth = c.PrintWidth = 1 + s % 5;
    c.Name = JwwString::Sjis("user colour " + std::to_string(s));
  }
  for (int s = 17; s <= 32; ++s) {
    TEntJwwLineTypeExNo& t = doc.SxfLineTypes[s];
    t.Pattern = -1;
    t.DotsPerUnit = 8;
    t.Pitch = 1;
    t.PrintPitch = 8;
    t.Name = JwwString::Sjis("user line type " + std::to_string(s));
    t.SegmentCount = 2 + 2 * (s % 4);
    for (int k = 0; k < t.SegmentCount; ++k) t.Segments[k] = 1.0 + k * 0.5;
  }
}

}  // namespace

void MakeSyntheticDrawing(TJwwData& doc, const SyntheticShape& shape) {
  doc.Clear();
  doc.SizeTables();
  doc.Header.Version = 700;
  doc.Header.Signature = "JwwData.";
  NameSlots(doc);
  // Every layer shown (a state of 0 hides one), each group at 1/100, so that the
  // drawing can be rendered as a drawing of that size would be.
  for (TEntJwwLayerGroup& g : doc.LayerGroups) {
    g.State = 2;
    g.Scale = 100;
  }
  for (TEntJwwLayer& l : doc.Layers) l.State = 2;

  // Three tiers of definitions: the first places the second, the second the third.
  // Three placements in a definition of 50 objects keep the tree of a million-object
  // drawing (about 120 000 nodes) below its bound, so that all of it is built.
  const PlacementRule in_definition{16};
  const uint32_t defs = shape.block_definitions;
  const uint32_t tier = defs / 3 ? defs / 3 : 1;
  uint32_t next_inner = 0;
  uint32_t next_top = 0;
  doc.BlockDefs.resize(defs);
  for (uint32_t d = 0; d < defs; ++d) {
    TEntJwwBlockDef& def = doc.BlockDefs[d];
    def.Number = d + 1;
    def.Attr = AttrFor(d);
    def.Name = JwwString::Sjis("block " + std::to_string(d));
    uint32_t level = d / tier;
    FillList(def.Lists(), shape.objects_per_definition, d * 131, in_definition, [&](uint32_t) {
      // Only the outer tiers place definitions, always one tier further down.
      if (level >= 2 || defs < 3) return int64_t{-1};
      return int64_t{(level + 1) * tier + next_inner++ % tier + 1};
    });
  }
  FillList(doc, shape.objects, 0, PlacementRule{},
           [&](uint32_t) { return defs ? int64_t{next_top++ % defs + 1} : int64_t{-1}; });
  BuildBlockTree(doc);
}

}  // namespace tessaly::bench
