// The 31 use counters of a pen colour or line type number.
//
// Every object (or object part) of a drawing adds to one counter: its position in the
// counter table depends on what it is and on whether it lies in the drawing itself or
// inside a placed block definition. A definition's contents are walked once and count
// as many times as placements resolve to it (BlockDefPlacements), which gives the
// same numbers as walking the definition once per block tree node.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "jww/jwwunit.h"
#include "jww/usestyle.h"
#include "jww/vocabulary.h"

namespace tessaly {
namespace {

int32_t SaturatingAdd(int32_t counter, int32_t amount) {
  int64_t sum = int64_t{counter} + amount;
  return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(sum);
}

// Calls add(counter, pen colour, compared line-type value) for every counted object of
// one entity list. Block inserts count only in the drawing itself: nested placements
// are counted through the definitions they resolve to.
template <typename Add>
void WalkList(const TEntJwwEntityLists& lists, const UsageCounterSet& at, Add&& add) {
  for (const TEntJwwLine& r : lists.Lines) add(at.Line, r.Attr.PenColor, StyleOf(r.Attr));
  for (const TEntJwwArc& r : lists.Arcs) add(at.Arc, r.Attr.PenColor, StyleOf(r.Attr));
  for (const TEntJwwPoint& r : lists.Points) {
    add(r.Temporary == 1 ? at.TemporaryPoint : at.Point, r.Attr.PenColor, StyleOf(r));
  }
  for (const TEntJwwText& r : lists.Texts) add(at.Text, r.Attr.PenColor, StyleOf(r));
  for (const TEntJwwDimension& r : lists.Dimensions) {
    add(at.Dimension, r.Attr.PenColor, StyleOf(r.Attr));
    add(at.DimensionText, r.Text.Attr.PenColor, StyleOf(r.Text));
    add(at.DimensionLine, r.Line.Attr.PenColor, StyleOf(r.Line.Attr));
    if (r.SxfMode == 0) continue;
    add(at.ExtLine1, r.ExtLine1.Attr.PenColor, StyleOf(r.ExtLine1.Attr));
    add(at.ExtLine2, r.ExtLine2.Attr.PenColor, StyleOf(r.ExtLine2.Attr));
    const TEntJwwPoint* points[] = {&r.ExtPoint1, &r.ExtPoint2, &r.ExtPoint3, &r.ExtPoint4};
    for (int i = 0; i < kExtPoints; ++i) {
      add(at.ExtPoint1 + i, points[i]->Attr.PenColor, StyleOf(*points[i]));
    }
  }
  for (const TEntJwwSolid& r : lists.Solids) add(at.Solid, r.Attr.PenColor, StyleOf(r.Attr));
  if (at.BlockInsert < 0) return;
  for (const TEntJwwBlockInsert& r : lists.BlockInserts) {
    add(at.BlockInsert, r.Attr.PenColor, StyleOf(r.Attr));
  }
}

// Walks the drawing and every placed definition once; `add(counter, colour, style,
// weight)` receives each counted object with the number of times it counts.
template <typename Add>
void WalkDrawing(const TJwwData& doc, Add&& add) {
  WalkList(doc, kInDrawing,
           [&](int k, uint16_t color, int64_t style) { add(k, color, style, 1); });
  size_t defs = std::min(doc.BlockDefs.size(), doc.BlockDefPlacements.size());
  for (size_t i = 0; i < defs; ++i) {
    int32_t placements = doc.BlockDefPlacements[i];
    if (placements <= 0) continue;
    WalkList(doc.BlockDefs[i].Lists(), kInPlacedDefinitions,
             [&](int k, uint16_t color, int64_t style) { add(k, color, style, placements); });
  }
}

UsageCounters CountMatches(const TJwwData& doc, bool by_color, uint32_t number) {
  UsageCounters counters{};
  WalkDrawing(doc, [&](int k, uint16_t color, int64_t style, int32_t weight) {
    int64_t value = by_color ? int64_t{color} : style;
    if (value == int64_t{number}) counters[k] = SaturatingAdd(counters[k], weight);
  });
  return counters;
}

}  // namespace

UsageCounters TJwwData::ColorUsage(uint32_t pen_color) const {
  return CountMatches(*this, true, pen_color);
}

UsageCounters TJwwData::LineTypeUsage(uint32_t line_type) const {
  return CountMatches(*this, false, line_type);
}

SlotUsage TJwwData::AllSlotUsage() const {
  SlotUsage usage;
  WalkDrawing(*this, [&](int k, uint16_t color, int64_t style, int32_t weight) {
    int64_t c = int64_t{color} - kFirstUserPenColor;
    if (c >= 0 && c < static_cast<int64_t>(usage.Colors.size())) {
      usage.Colors[c][k] = SaturatingAdd(usage.Colors[c][k], weight);
    }
    int64_t s = style - kFirstUserLineType;
    if (s >= 0 && s < static_cast<int64_t>(usage.LineTypes.size())) {
      usage.LineTypes[s][k] = SaturatingAdd(usage.LineTypes[s][k], weight);
    }
  });
  return usage;
}

}  // namespace tessaly
