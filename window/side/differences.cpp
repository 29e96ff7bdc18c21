#include "window/side/differences.h"

#include "jww/slotdiff.h"
#include "window/side/slotlist.h"

namespace tessaly::window {

void ShowDifferences(const DrawingSide& source, const DrawingSide& destination) {
  if (!source.Document() || !destination.Document()) return;
  const SlotDifferences d = DifferingSlots(*source.Document(), *destination.Document());
  for (const DrawingSide* side : {&source, &destination}) {
    side->ColorList()->MarkDiffering(d.Colors);
    side->LineTypeList()->MarkDiffering(d.LineTypes);
  }
}

}  // namespace tessaly::window
