// Large blocks of memory that are about to be filled, backed by huge pages where the
// system offers them.
//
// Filling a large record list from a file costs more in page faults than in parsing:
// the first write into every 4 KiB page traps into the kernel. With 2 MiB pages there
// are 512 times fewer faults. Linux hands out huge pages only to ranges that ask for
// them when its setting is "madvise" (the common default), so a list asks as soon as
// it has its room, before anything is written into it. Elsewhere this does nothing.
#pragma once

#include <cstddef>

namespace tessaly {

// Below this, a block spans no whole huge page worth asking for.
constexpr size_t kHugePageAdviceMinBytes = size_t{4} << 20;

// Asks for huge pages behind every whole 2 MiB page inside [data, data + bytes).
// Only a hint: the contents, the size and the owner of the block do not change, and
// nothing happens for smaller blocks, on other systems or when the system declines.
void PreferHugePages(void* data, size_t bytes);

}  // namespace tessaly
