// Finding the block definition that a block number refers to.
#pragma once

#include <cstdint>

#include "jww/jwwunit.h"

namespace tessaly {

// Index of the first definition (in stored order) whose Number equals `number`; -1
// when there is none. Searches by Number once BuildBlockTree has indexed the
// definitions, and walks the definitions of a document that was assembled by hand.
int32_t FindBlockDef(const TJwwData& doc, uint32_t number);

// Fills BlockDefsInNumberOrder and, when they are not in order, BlockDefIndexByNumber.
void IndexBlockDefs(TJwwData& doc);

}  // namespace tessaly
