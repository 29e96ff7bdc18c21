// The read-only boxes that show a side's file path.
#pragma once

class QLineEdit;

namespace tessaly::window {

// A path longer than its box shows its end, the file name, and the whole path is the
// box's tooltip. The box's text stays the whole path: the window reads it back to
// reload the file and to remember it.
void ShowPathEnd(QLineEdit* box);

}  // namespace tessaly::window
