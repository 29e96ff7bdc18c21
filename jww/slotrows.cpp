// The rows of the slot lists: name, colour or dash lengths, and the use counts N(M).
#include "jww/slotrows.h"

#include <algorithm>
#include <limits>

#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr int kFirstUserSlot = 17;
constexpr int kLastColorSlot = 256;
constexpr int kLastLineTypeSlot = 32;
constexpr int kStoredSegments = 10;

int32_t SumOf(const UsageCounters& c, std::initializer_list<int> positions) {
  int64_t sum = 0;
  for (int k : positions) sum += c[k];
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

// "　N=3(4)": full-width space, then the uses in the drawing and in placed definitions.
std::string CountsText(const UsageCounters& c) {
  return "\u3000N=" + std::to_string(UsageN(c)) + "(" + std::to_string(UsageM(c)) + ")";
}

}  // namespace

// Dimensions' own attribute blocks (5, 13) and block inserts (7) are left out: they
// draw nothing in the slot's colour or pattern themselves.
int32_t UsageN(const UsageCounters& c) {
  return SumOf(c, {0, 1, 2, 3, 4, 6, 15, 16, 17, 18, 19, 20, 21, 22});
}

int32_t UsageM(const UsageCounters& c) {
  return SumOf(c, {8, 9, 10, 11, 12, 14, 23, 24, 25, 26, 27, 28, 29, 30});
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
    const UsageCounters& c = usage.Colors[s - kFirstUserSlot];  // pen colour s + 100
    rows.push_back({s, UsageN(c), UsageM(c), ColorRowText(doc.SxfColors[s], c)});
  }
  return rows;
}

std::vector<SlotRow> LineTypeRows(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRow> rows;
  if (doc.SxfLineTypes.size() <= kLastLineTypeSlot) return rows;
  for (int s = kFirstUserSlot; s <= kLastLineTypeSlot; ++s) {
    const UsageCounters& c = usage.LineTypes[s - kFirstUserSlot];  // line type s + 30
    rows.push_back({s, UsageN(c), UsageM(c), LineTypeRowText(doc.SxfLineTypes[s], c)});
  }
  return rows;
}

}  // namespace tessaly
