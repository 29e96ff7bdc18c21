// One SXF slot as the header writer writes it, alone: what a copy of the slot would
// put into a file, to be compared with what the file holds.
#pragma once

#include <cstdint>
#include <vector>

#include "jww/jwwtype.h"

namespace tessaly {

// The bytes of slot `number` (both of its table parts, in table order) as Save writes
// them at `version` in a drawing of string form `form`, with every write rule applied
// (generated names, print colours, default line types). Empty below version 4.20,
// which has no SXF tables.
std::vector<uint8_t> WrittenSlotBytes(const TEntJwwColorExNo& slot, int number, StringForm form,
                                      int32_t version);
std::vector<uint8_t> WrittenSlotBytes(const TEntJwwLineTypeExNo& slot, int number,
                                      StringForm form, int32_t version);

// The slot as Save writes it in a drawing of string form `form`: the write rules
// applied to its fields (generated names, print colours, default line types).
TEntJwwColorExNo WrittenSlot(const TEntJwwColorExNo& slot, int number, StringForm form);
TEntJwwLineTypeExNo WrittenSlot(const TEntJwwLineTypeExNo& slot, int number, StringForm form);

// True when slot `number` is written exactly as `written` (a slot as WrittenSlot gives
// it, in the form `form`): WrittenSlot(slot, number, form) compared field by field,
// doubles by their bits, without building it.
// `hint`, when known, says whether `written`'s name is the one a blank name is written
// as (WrittenNameOf): a caller that compares many drawings with one standard works
// it out once for each slot.
enum class NameWritten : uint8_t { Unknown, MadeForBlank, Other };
NameWritten WrittenNameOf(const TEntJwwColorExNo& written, int number);
NameWritten WrittenNameOf(const TEntJwwLineTypeExNo& written, int number);
bool WritesAs(const TEntJwwColorExNo& slot, int number, StringForm form,
              const TEntJwwColorExNo& written, NameWritten hint = NameWritten::Unknown);
bool WritesAs(const TEntJwwLineTypeExNo& slot, int number, StringForm form,
              const TEntJwwLineTypeExNo& written, NameWritten hint = NameWritten::Unknown);

// The same slot's fields as they are, without the write rules: the bytes that the
// file it was read from holds for it (names as read).
std::vector<uint8_t> StoredSlotBytes(const TEntJwwColorExNo& slot, int number, StringForm form,
                                     int32_t version);
std::vector<uint8_t> StoredSlotBytes(const TEntJwwLineTypeExNo& slot, int number,
                                     StringForm form, int32_t version);

}  // namespace tessaly
