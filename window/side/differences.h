// Marks, on both sides, the rows of the user slots that the two drawings hold
// differently, so that the user sees what a copy would change before ticking.
#pragma once

#include "window/side/side.h"

namespace tessaly::window {

// Run after either side was loaded or emptied: with one side empty (a released
// drawing has no slot tables) every row of both sides is unmarked.
void ShowDifferences(const DrawingSide& source, const DrawingSide& destination);

}  // namespace tessaly::window
