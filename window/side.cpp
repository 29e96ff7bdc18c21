/*
 * Asks the list widgets themselves, so both pointers must be set first.
 */
#include "window/side.h"

#include "window/slotlist.h"

namespace tessaly::window {

bool DrawingSide::IsListed() const { return ColorList->count() != 0 && LineTypeList->count() != 0; }

}  // namespace tessaly::window
