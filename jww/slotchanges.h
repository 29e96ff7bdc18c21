// What copying chosen slots of a standard (a drawing, or a slot sheet made into one)
// changes in a destination drawing, beyond what saving the destination changes
// anyway: each chosen slot as the destination's save would write it without the
// copy, against the same slot as the save would write it with the copy. A slot that
// the save writes the same either way does not change, whatever its file holds now.
// One answer for the dry run, the audit and the window's confirmation.
#pragma once

#include <cstdint>
#include <vector>

#include "jww/convert.h"  // SlotSelection
#include "jww/jwwunit.h"
#include "jww/slotbytes.h"  // NameWritten
#include "jww/slotdiff.h"  // SlotKind
#include "jww/slotfields.h"

namespace tessaly {

// One slot of the destination that a copy or a save changes: the fields that differ
// (Before: the destination's, After: what is written), both as written in the
// destination's form. N and M: the destination's uses of the slot, when known.
struct SlotChange {
  SlotKind Kind = SlotKind::Color;
  int Slot = 0;
  std::vector<FieldDifference> Fields;
  int32_t N = 0;
  int32_t M = 0;
};

struct CopyChanges {
  // Chosen slots that the copy changes: colours then line types, ascending.
  std::vector<SlotChange> Changes;
  bool ChangesNothing() const { return Changes.empty(); }
};

// The standard's slots prepared once for many destinations: as written in either
// string form. Only reads after construction, so one may serve several threads.
class SlotStandard {
 public:
  explicit SlotStandard(const TJwwData& standard);

  // Slots outside 17..256 and 17..32 in the selection are ignored; a destination
  // without slot tables (below version 4.20) changes nothing.
  CopyChanges ChangesIn(const TJwwData& destination, const SlotSelection& selection) const;

 private:
  struct Written {
    std::vector<TEntJwwColorExNo> Colors;
    std::vector<TEntJwwLineTypeExNo> LineTypes;
    // Whether each slot's name is the one a blank name is written as: what a
    // destination's blank name is compared with, worked out once.
    std::vector<NameWritten> ColorNames;
    std::vector<NameWritten> LineTypeNames;
  };
  static Written WrittenIn(const TJwwData& standard, StringForm form);
  const Written& In(StringForm form) const;
  Written shift_jis_;
  Written unicode_;
};

// The same for one pair (the window's confirmation, the dry run of one drawing).
CopyChanges ChangesOfCopy(const TJwwData& standard, const TJwwData& destination,
                          const SlotSelection& selection);

// User slots whose bytes in the destination's file any save rewrites, copy or not (a
// blank name made up, a user colour's print colour set to its screen colour...): not
// the copy's doing.
SlotSelection ChangedBySavingAlone(const TJwwData& destination);

// Fills N and M of every change from the destination's AllSlotUsage.
void AddUses(std::vector<SlotChange>& changes, const SlotUsage& destination_usage);

}  // namespace tessaly
