// The rows of the slot lists: name, colour or dash lengths, and the use counts N(M).
#include "jww/slotrows.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>

#include "jww/vocabulary.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr int kStoredSegments = 10;
constexpr std::string_view kUnusedCounts = "N=0(0)";

static_assert(std::tuple_size_v<decltype(SlotUsage::Colors)> == kUserColorSlots);
static_assert(std::tuple_size_v<decltype(SlotUsage::LineTypes)> == kUserLineTypeSlots);

// The counters of one set that draw in the slot's colour or pattern: dimensions' own
// attribute blocks and block inserts are left out, they draw nothing themselves.
int32_t DrawnSum(const UsageCounters& c, const UsageCounterSet& at) {
  const int positions[] = {at.Line,          at.Arc,      at.Point,    at.TemporaryPoint,
                           at.Text,          at.Solid,    at.DimensionText,
                           at.DimensionLine, at.ExtLine1, at.ExtLine2};
  int64_t sum = 0;
  for (int k : positions) sum += c[k];
  for (int i = 0; i < kExtPoints; ++i) sum += c[at.ExtPoint1 + i];
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

// "　N=3(4)": full-width space, then the uses in the drawing and in placed definitions.
std::string CountsText(const UsageCounters& c) {
  return "\u3000N=" + std::to_string(UsageN(c)) + "(" + std::to_string(UsageM(c)) + ")";
}

}  // namespace

int32_t UsageN(const UsageCounters& c) { return DrawnSum(c, kInDrawing); }

int32_t UsageM(const UsageCounters& c) { return DrawnSum(c, kInPlacedDefinitions); }

bool IsUnusedRowText(std::string_view text) {
  return text.find(kUnusedCounts) != std::string_view::npos;
}

std::string ColorRowText(const TEntJwwColorExNo& slot, const UsageCounters& c) {
  // Division truncates toward zero and the remainder keeps the colour's sign, so a
  // negative colour value shows negative components.
  const int32_t color = slot.ScreenColor;
  const int32_t red = color % 256;
  const int32_t green = (color / 256) % 256;
  const int32_t blue = (color / 65536) % 256;
  return ToUtf8(slot.Name) + "\uFF1ARGB=(" + std::to_string(red) + "," + std::to_string(green) +
         "," + std::to_string(blue) + ")" + CountsText(c);
}

std::string LineTypeRowText(const TEntJwwLineTypeExNo& slot, const UsageCounters& c) {
  const int shown = std::clamp(slot.SegmentCount, 0, kStoredSegments);
  std::string segments;
  for (int i = 0; i < shown; ++i) {
    if (i > 0) segments += ",";
    segments += FixedDecimals(2, slot.Segments[i]);
  }
  return ToUtf8(slot.Name) + "\uFF1A(" + segments + ")" + CountsText(c);
}

std::vector<SlotRow> ColorRows(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRow> rows;
  if (doc.SxfColors.size() <= kLastColorSlot) return rows;
  for (int s = kFirstUserSlot; s <= kLastColorSlot; ++s) {
    const UsageCounters& c = usage.Colors[RowOfSlot(s)];  // pen colour s + 100
    rows.push_back({s, UsageN(c), UsageM(c), ColorRowText(doc.SxfColors[s], c)});
  }
  return rows;
}

std::vector<SlotRow> LineTypeRows(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRow> rows;
  if (doc.SxfLineTypes.size() <= kLastLineTypeSlot) return rows;
  for (int s = kFirstUserSlot; s <= kLastLineTypeSlot; ++s) {
    const UsageCounters& c = usage.LineTypes[RowOfSlot(s)];  // line type s + 30
    rows.push_back({s, UsageN(c), UsageM(c), LineTypeRowText(doc.SxfLineTypes[s], c)});
  }
  return rows;
}

}  // namespace tessaly
