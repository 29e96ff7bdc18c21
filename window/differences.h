// Marks, on both sides, the rows of the user slots that the two drawings hold
// differently, so that the user sees what a copy would change before ticking.
#pragma once

#include "jww/jwwunit.h"

namespace tessaly::window {

class SlotList;

struct SideLists {
  SlotList* Colors;
  SlotList* LineTypes;
};

// Run after either side's lists were filled or emptied: with one side empty (a
// released drawing has no slot tables) every row of both sides is unmarked.
void ShowDifferences(const TJwwData& source, const TJwwData& destination, SideLists source_lists,
                     SideLists destination_lists);

}  // namespace tessaly::window
