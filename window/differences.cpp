/*
 * Compares the two drawings once and gives the same result to the lists of both sides, so a
 * differing slot is marked on both.
 */
#include "window/differences.h"

#include "jww/slotdiff.h"
#include "window/slotlist.h"

namespace tessaly::window {

void ShowDifferences(const TJwwData& source, const TJwwData& destination, SideLists source_lists,
                     SideLists destination_lists) {
  const SlotDifferences d = DifferingSlots(source, destination);
  for (const SideLists& side : {source_lists, destination_lists}) {
    side.Colors->MarkDiffering(d.Colors);
    side.LineTypes->MarkDiffering(d.LineTypes);
  }
}

}  // namespace tessaly::window
