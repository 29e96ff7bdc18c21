/*
 * Compares the slots of two loaded drawings and gives both sides the same marks. DifferingSlots
 * yields one flag per row for colours and for line types, Changes words the flagged rows, and
 * MarkDiffering takes flags and wording together, so an index must mean the same row in both.
 */
#include "window/side/differences.h"

#include "jww/slotdiff.h"
#include "jww/vocabulary.h"
#include "window/notices/fieldwording.h"
#include "window/side/slotlist.h"

namespace tessaly::window {
namespace {

// What copying each differing row's slot changes, in the user's words.
std::vector<QStringList> Changes(const DrawingSide& source, const DrawingSide& destination,
                                 SlotKind kind, const std::vector<bool>& differs) {
  // Sized like the flags, so unflagged rows keep an empty list and the others their index: {false,
  // true} gives an empty entry, then the wording for row 1.
  std::vector<QStringList> changes(differs.size());
  for (size_t r = 0; r < differs.size(); ++r) {
    if (!differs[r]) continue;
    changes[r] = FieldChanges(ChangedFields(*source.Document(), *destination.Document(), kind,
                                            SlotOfRow(static_cast<int>(r))));
  }
  return changes;
}

}  // namespace

void ShowDifferences(const DrawingSide& source, const DrawingSide& destination) {
  if (!source.Document() || !destination.Document()) return;
  const SlotDifferences d = DifferingSlots(*source.Document(), *destination.Document());
  const std::vector<QStringList> colors = Changes(source, destination, SlotKind::Color, d.Colors);
  const std::vector<QStringList> line_types = Changes(source, destination, SlotKind::LineType, d.LineTypes);
  for (const DrawingSide* side : {&source, &destination}) {
    side->ColorList()->MarkDiffering(d.Colors, colors);
    side->LineTypeList()->MarkDiffering(d.LineTypes, line_types);
  }
}

}  // namespace tessaly::window
