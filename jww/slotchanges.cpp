/*
 * Works out which user slots of a destination drawing a copy from a standard changes, and which
 * ones saving alone rewrites. A SlotStandard puts the standard's tables into written form once for
 * each string form; ChangesIn picks the set that matches the destination and builds a field list
 * only for the selected slots that differ. ChangedBySavingAlone needs no standard, as it sets the
 * destination's stored bytes against its written ones. N and M stay 0 until AddUses is run on the
 * resulting list.
 */
#include "jww/slotchanges.h"

#include "jww/slotbytes.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"

namespace tessaly {
namespace {

// The index in the table is the slot number, so entry s of the result still stands for slot s and
// a generated name gets the right number.
template <typename Slot>
std::vector<Slot> WrittenTable(const std::vector<Slot>& table, StringForm form) {
  std::vector<Slot> written;
  written.reserve(table.size());
  for (size_t s = 0; s < table.size(); ++s) {
    written.push_back(WrittenSlot(table[s], static_cast<int>(s), form));
  }
  return written;
}

template <typename Slot>
std::vector<NameWritten> WrittenNames(const std::vector<Slot>& written) {
  std::vector<NameWritten> names;
  names.reserve(written.size());
  for (size_t s = 0; s < written.size(); ++s) {
    names.push_back(WrittenNameOf(written[s], static_cast<int>(s)));
  }
  return names;
}

// `incoming` must already be in written form for `form`, with `incoming_names` parallel to it;
// `present` is the destination's table as read.
template <typename Slot>
void AddCopyChanges(SlotKind kind, const std::vector<Slot>& incoming,
                    const std::vector<NameWritten>& incoming_names,
                    const std::vector<Slot>& present, const std::vector<int>& slots,
                    StringForm form, std::vector<SlotChange>& changes) {
  for (int s : slots) {
    // The lower bound is tested first, so a negative number never reaches the casts. An empty
    // table on either side skips every slot.
    if (s < kFirstUserSlot || static_cast<size_t>(s) >= incoming.size() ||
        static_cast<size_t>(s) >= present.size()) {
      continue;
    }
    // WritesAs compares without building the written slot, which keeps the common case of an
    // unchanged slot cheap; DifferingFields builds both sides and their texts.
    if (WritesAs(present[s], s, form, incoming[s], incoming_names[s])) continue;
    // DifferingFields applies the write rules to `incoming[s]` a second time, so this relies on
    // those rules leaving an already written slot as it is.
    changes.push_back({kind, s, DifferingFields(present[s], incoming[s], s, form)});
  }
}

// What the file holds against what a save writes: compared as bytes, since the
// stored fields keep the form they were read in.
template <typename Slot>
void AddSaveChanges(const std::vector<Slot>& present, const TJwwData& destination,
                    std::vector<int>& changes) {
  const StringForm form = destination.Form;
  const int32_t version = destination.Header.Version;
  for (size_t s = kFirstUserSlot; s < present.size(); ++s) {
    const int n = static_cast<int>(s);
    // Both sides are the same slot in the same form and version, so only a write rule can make the
    // bytes differ.
    if (StoredSlotBytes(present[s], n, form, version) ==
        WrittenSlotBytes(present[s], n, form, version)) {
      continue;
    }
    changes.push_back(n);
  }
}

}  // namespace

SlotStandard::Written SlotStandard::WrittenIn(const TJwwData& standard, StringForm form) {
  Written written{WrittenTable(standard.SxfColors, form),
                  WrittenTable(standard.SxfLineTypes, form), {}, {}};
  // The name lists are derived from the written tables, so these must be filled first.
  written.ColorNames = WrittenNames(written.Colors);
  written.LineTypeNames = WrittenNames(written.LineTypes);
  return written;
}

SlotStandard::SlotStandard(const TJwwData& standard)
    : shift_jis_(WrittenIn(standard, StringForm::ShiftJis)),
      unicode_(WrittenIn(standard, StringForm::Unicode)) {}

const SlotStandard::Written& SlotStandard::In(StringForm form) const {
  return form == StringForm::Unicode ? unicode_ : shift_jis_;
}

CopyChanges SlotStandard::ChangesIn(const TJwwData& destination,
                                    const SlotSelection& selection) const {
  CopyChanges changes;
  if (!destination.HasTables() || destination.Header.Version < kSlotTablesVersion) {
    return changes;
  }
  const Written& incoming = In(destination.Form);
  AddCopyChanges(SlotKind::Color, incoming.Colors, incoming.ColorNames, destination.SxfColors,
                 selection.ColorSlots, destination.Form, changes.Changes);
  AddCopyChanges(SlotKind::LineType, incoming.LineTypes, incoming.LineTypeNames,
                 destination.SxfLineTypes, selection.LineTypeSlots, destination.Form,
                 changes.Changes);
  return changes;
}

CopyChanges ChangesOfCopy(const TJwwData& standard, const TJwwData& destination,
                          const SlotSelection& selection) {
  // Prepares both string forms for a single comparison; for many destinations, keep one
  // SlotStandard instead.
  return SlotStandard(standard).ChangesIn(destination, selection);
}

SlotSelection ChangedBySavingAlone(const TJwwData& destination) {
  SlotSelection changes;
  if (!destination.HasTables() || destination.Header.Version < kSlotTablesVersion) {
    return changes;
  }
  AddSaveChanges(destination.SxfColors, destination, changes.ColorSlots);
  AddSaveChanges(destination.SxfLineTypes, destination, changes.LineTypeSlots);
  return changes;
}

// `usage` must belong to the drawing the changes were computed for. Earlier values of N and M are
// overwritten.
void AddUses(std::vector<SlotChange>& changes, const SlotUsage& usage) {
  for (SlotChange& change : changes) {
    const int row = RowOfSlot(change.Slot);
    const UsageCounters& c =
        change.Kind == SlotKind::Color ? usage.Colors[row] : usage.LineTypes[row];
    change.N = UsageN(c);
    change.M = UsageM(c);
  }
}

}  // namespace tessaly
