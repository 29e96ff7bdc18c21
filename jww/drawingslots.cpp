/*
 * Reduces a loaded drawing to its slot tables and two counts per slot. ReadDrawingSlots loads into
 * a local TJwwData, which is released on return, and UsageOf later rebuilds counters from the kept
 * pairs. When loading fails or the version has no slot tables, the counts stay zero.
 */
#include "jww/drawingslots.h"

#include <utility>

#include "jww/slotrows.h"  // UsageN, UsageM

namespace tessaly {
namespace {

template <size_t Count>
void KeepUses(const std::array<UsageCounters, Count>& counters,
              std::array<SlotUses, Count>& uses) {
  for (size_t i = 0; i < Count; ++i) uses[i] = {UsageN(counters[i]), UsageM(counters[i])};
}

// Only what the table and the audit read: the version, the string form and the slots.
void KeepSlotTables(TJwwData& from, TJwwData& to) {
  to.Header.Version = from.Header.Version;
  to.Form = from.Form;
  to.SxfColors = std::move(from.SxfColors);
  to.SxfLineTypes = std::move(from.SxfLineTypes);
}

template <size_t Count>
void PutBack(const std::array<SlotUses, Count>& uses, std::array<UsageCounters, Count>& counters) {
  for (size_t i = 0; i < Count; ++i) {
    counters[i][kInDrawing.Line] = uses[i].N;
    counters[i][kInPlacedDefinitions.Line] = uses[i].M;
  }
}

}  // namespace

SlotUsage UsageOf(const DrawingSlots& drawing) {
  SlotUsage usage;
  PutBack(drawing.ColorUses, usage.Colors);
  PutBack(drawing.LineTypeUses, usage.LineTypes);
  return usage;
}

DrawingSlots ReadDrawingSlots(const std::string& path) {
  DrawingSlots found;
  found.Path = path;
  TJwwData drawing;
  if (!drawing.Load(path)) {
    found.Problem = DrawingProblem::CannotRead;
    found.Error = drawing.LastError();
    return found;
  }
  // Set before the version check, so that Version() also answers for a drawing too old to have
  // slot tables.
  found.Slots.Header.Version = drawing.Header.Version;
  found.Slots.Form = drawing.Form;
  if (drawing.Header.Version < kSlotTablesVersion) {
    found.Problem = DrawingProblem::NoSlotTables;
    return found;
  }
  // There is no return here: a damaged drawing still gets its counts and tables, though Usable()
  // is false.
  if (drawing.UnreadBytes() != 0) {
    found.Problem = DrawingProblem::Damaged;
    found.Error = DamageError(drawing);
  }
  const SlotUsage usage = drawing.AllSlotUsage();
  KeepUses(usage.Colors, found.ColorUses);
  KeepUses(usage.LineTypes, found.LineTypeUses);
  KeepSlotTables(drawing, found.Slots);
  return found;
}

}  // namespace tessaly
