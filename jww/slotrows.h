// The rows of the slot lists, as the window and the command line show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jww/jwwunit.h"

namespace tessaly {

struct SlotRow {
  int Slot = 0;      // 17..256 for colours, 17..32 for line types
  int32_t N = 0;     // uses in the drawing itself
  int32_t M = 0;     // uses inside placed block definitions
  std::string Text;  // UTF-8, e.g. "赤：RGB=(255,0,0)　N=3(4)"
};

// N: what is drawn in the slot's colour or pattern in the drawing itself (lines,
// arcs, points, texts, solids and the dimension parts); M: the same inside placed
// block definitions.
int32_t UsageN(const UsageCounters& c);
int32_t UsageM(const UsageCounters& c);

// The rule of the "有ON" button and of the command line's "used": a row whose text
// holds "N=0(0)" is unused (the text is matched, as the list shows it, names included).
bool IsUnusedRowText(std::string_view text);

std::string ColorRowText(const TEntJwwColorExNo& slot, const UsageCounters& c);
std::string LineTypeRowText(const TEntJwwLineTypeExNo& slot, const UsageCounters& c);

// 240 rows for colour slots 17..256 and 16 rows for line-type slots 17..32, from one
// AllSlotUsage walk. Empty when the document has no tables.
std::vector<SlotRow> ColorRows(const TJwwData& doc, const SlotUsage& usage);
std::vector<SlotRow> LineTypeRows(const TJwwData& doc, const SlotUsage& usage);

}  // namespace tessaly
