// Marks, on both sides, the rows of the user slots that the two drawings hold
// differently, so that the user sees what a copy would change before ticking: each
// marked row's tooltip names the fields that differ with both values.
#pragma once

#include "window/side/side.h"

namespace tessaly::window {

// Run after either side was loaded or emptied: with one side empty (a released
// drawing has no slot tables) every row of both sides is unmarked.
void ShowDifferences(const DrawingSide& source, const DrawingSide& destination);

}  // namespace tessaly::window
