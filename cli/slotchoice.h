// The slot choices of the copy command: "all", "used", "none" or a list of slot
// numbers and ranges such as "17,20-25".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jww/slotrows.h"

namespace tessaly::cli {

struct SlotChoice {
  enum class Kind { None, All, Used, List };
  Kind kind = Kind::None;
  std::vector<int> slots;  // Kind::List: ascending, without repeats
};

// Reads a choice for slots first..last; raises UsageError naming `option` for a
// malformed text or a slot out of range.
SlotChoice ParseSlotChoice(std::string_view text, int first, int last, std::string_view option);

// The chosen slots, ascending. "used" takes every row whose text does not contain
// "N=0(0)", as the window's "有ON" button does; `rows` are the source's rows.
std::vector<int> ChosenSlots(const SlotChoice& choice, int first, int last,
                             const std::vector<SlotRow>& rows);

// "17-20,25" for 17, 18, 19, 20 and 25; "none" for no slot.
std::string DescribeSlots(const std::vector<int>& slots);

}  // namespace tessaly::cli
