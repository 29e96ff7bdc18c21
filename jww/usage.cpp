// The 31 use counters of a pen colour or line type number.
//
// Every object (or object part) of a drawing adds to one counter: its position in the
// counter table depends on what it is and on whether it lies in the drawing itself or
// inside a placed block definition. A definition's contents are walked once and count
// as many times as placements resolve to it (BlockDefPlacements), which gives the
// same numbers as walking the definition once per block tree node.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "jww/format.h"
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

// Calls add(counter, pen colour, compared line-type value) for one record. Block
// inserts count only in the drawing itself: nested placements are counted through the
// definitions they resolve to.
template <typename Add>
void CountRecord(const TEntJwwLine& r, const UsageCounterSet& at, Add& add) {
  add(at.Line, r.Attr.PenColor, StyleOf(r.Attr));
}
template <typename Add>
void CountRecord(const TEntJwwArc& r, const UsageCounterSet& at, Add& add) {
  add(at.Arc, r.Attr.PenColor, StyleOf(r.Attr));
}
template <typename Add>
void CountRecord(const TEntJwwPoint& r, const UsageCounterSet& at, Add& add) {
  add(r.Temporary == 1 ? at.TemporaryPoint : at.Point, r.Attr.PenColor, StyleOf(r));
}
template <typename Add>
void CountRecord(const TEntJwwText& r, const UsageCounterSet& at, Add& add) {
  add(at.Text, r.Attr.PenColor, StyleOf(r));
}
template <typename Add>
void CountRecord(const TEntJwwDimension& r, const UsageCounterSet& at, Add& add) {
  add(at.Dimension, r.Attr.PenColor, StyleOf(r.Attr));
  add(at.DimensionText, r.Text.Attr.PenColor, StyleOf(r.Text));
  add(at.DimensionLine, r.Line.Attr.PenColor, StyleOf(r.Line.Attr));
  if (r.SxfMode == 0) return;
  add(at.ExtLine1, r.ExtLine1.Attr.PenColor, StyleOf(r.ExtLine1.Attr));
  add(at.ExtLine2, r.ExtLine2.Attr.PenColor, StyleOf(r.ExtLine2.Attr));
  const TEntJwwPoint* points[] = {&r.ExtPoint1, &r.ExtPoint2, &r.ExtPoint3, &r.ExtPoint4};
  for (int i = 0; i < kExtPoints; ++i) {
    add(at.ExtPoint1 + i, points[i]->Attr.PenColor, StyleOf(*points[i]));
  }
}
template <typename Add>
void CountRecord(const TEntJwwSolid& r, const UsageCounterSet& at, Add& add) {
  add(at.Solid, r.Attr.PenColor, StyleOf(r.Attr));
}
template <typename Add>
void CountRecord(const TEntJwwBlockInsert& r, const UsageCounterSet& at, Add& add) {
  if (at.BlockInsert >= 0) add(at.BlockInsert, r.Attr.PenColor, StyleOf(r.Attr));
}

template <typename Record, typename Add>
void CountRecords(const std::vector<Record>& records, const UsageCounterSet& at, Add& add) {
  for (const Record& r : records) CountRecord(r, at, add);
}

// The fields the counts read, decoded from the bodies of a list's kept file: the
// attribute block of most kinds, a point's temporary flag and code, a text's kind, a
// dimension whole.
class StoredRecords {
 public:
  explicit StoredRecords(const KeptFile& file)
      : file_(file), in_(ArchiveReader::FromMemory(file.Bytes.get(), file.Size)) {}

  template <typename Add>
  void Count(int32_t kind, uint32_t offset, const UsageCounterSet& at, Add& add) {
    const uint8_t* body = file_.Bytes.get() + offset;
    const int32_t version = file_.Version;
    switch (kind) {
      case kKindLine: return CountAttr(line_, body, at, add);
      case kKindArc: return CountAttr(arc_, body, at, add);
      case kKindSolid: return CountAttr(solid_, body, at, add);
      case kKindBlockInsert: return CountAttr(insert_, body, at, add);
      case kKindPoint:
        DecodeStoredPoint(body, version, point_);
        return CountRecord(point_, at, add);
      case kKindText:
        DecodeStoredTextFields(body, version, text_);
        return CountRecord(text_, at, add);
      case kKindDimension:
        // Bodies lie in list order, so the reader only moves forward.
        in_.Skip(offset - in_.Offset(), "a kept dimension");
        ReadDimension(in_, version, dimension_);
        return CountRecord(dimension_, at, add);
      default: return;
    }
  }

 private:
  template <typename Record, typename Add>
  void CountAttr(Record& r, const uint8_t* body, const UsageCounterSet& at, Add& add) {
    DecodeStoredAttr(body, file_.Version, r.Attr);
    CountRecord(r, at, add);
  }

  const KeptFile& file_;
  ArchiveReader in_;
  TEntJwwLine line_;
  TEntJwwArc arc_;
  TEntJwwPoint point_;
  TEntJwwText text_;
  TEntJwwDimension dimension_;
  TEntJwwSolid solid_;
  TEntJwwBlockInsert insert_;
};

// Calls add(counter, pen colour, compared line-type value) for every counted object of
// one entity list: from the records of the kinds in memory, and straight from the
// kept file for the others (nothing is decoded into the list for a count).
template <typename Add>
void WalkList(const TEntJwwEntityLists& lists, const UsageCounterSet& at, Add&& add) {
  std::array<bool, 8> from_file{};
  bool any_from_file = false;
  for (int32_t kind = kKindLine; kind <= kKindBlockInsert; ++kind) {
    from_file[kind] = !lists.IsDecoded(kind);
    any_from_file = any_from_file || from_file[kind];
  }
  if (!from_file[kKindLine]) CountRecords(lists.Lines(), at, add);
  if (!from_file[kKindArc]) CountRecords(lists.Arcs(), at, add);
  if (!from_file[kKindPoint]) CountRecords(lists.Points(), at, add);
  if (!from_file[kKindText]) CountRecords(lists.Texts(), at, add);
  if (!from_file[kKindDimension]) CountRecords(lists.Dimensions(), at, add);
  if (!from_file[kKindSolid]) CountRecords(lists.Solids(), at, add);
  if (!from_file[kKindBlockInsert]) CountRecords(lists.BlockInserts(), at, add);
  if (!any_from_file) return;
  StoredRecords stored(*lists.Kept());
  const std::vector<TEntJwwOrder>& order = lists.EntityOrder();
  const std::vector<uint32_t>& bodies = lists.BodyOffsets();
  for (size_t i = 0; i < order.size(); ++i) {
    if (from_file[order[i].Kind]) stored.Count(order[i].Kind, bodies[i], at, add);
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
