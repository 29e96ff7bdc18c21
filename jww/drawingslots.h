// What a table of many drawings keeps of each: its user slots, their use counts and
// why it cannot be used, nothing else. A drawing's entities are read for the counts
// and let go at once, so that hundreds of drawings fit in memory and a change of the
// chosen slots is answered without reading any file again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "jww/jwwunit.h"
#include "jww/vocabulary.h"

namespace tessaly {

enum class DrawingProblem {
  None,
  CannotRead,     // the file could not be opened or is no drawing (see Error)
  NoSlotTables,   // a drawing older than 4.20
  Damaged,        // bytes were left unread: it must not be written over
};

struct SlotUses {
  int32_t N = 0;  // in the drawing itself
  int32_t M = 0;  // inside placed block definitions
};

struct DrawingSlots {
  std::string Path;  // UTF-8
  DrawingProblem Problem = DrawingProblem::None;
  std::string Error;  // the load's English description, when it failed
  // Header.Version, Form and the two slot tables only (empty when unreadable).
  TJwwData Slots;
  std::array<SlotUses, kUserColorSlots> ColorUses{};
  std::array<SlotUses, kUserLineTypeSlots> LineTypeUses{};

  bool Usable() const { return Problem == DrawingProblem::None; }
  int32_t Version() const { return Slots.Header.Version; }
};

// The kept counts as the use counters that the slot rows and the copy preview read:
// N as lines in the drawing, M as lines inside placed definitions, which add up to
// the same N and M.
SlotUsage UsageOf(const DrawingSlots& drawing);

// Loads the drawing with its embedded images skipped, counts the uses of its user
// slots and keeps them with the slot tables. Never raises for a bad file.
DrawingSlots ReadDrawingSlots(const std::string& path);

}  // namespace tessaly
