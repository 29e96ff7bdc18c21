// A Qt application for programs that paint without a window (the command line, the
// benchmark): Qt's painter needs one for fonts.
#pragma once

namespace tessaly::paint {

// Makes the application on the offscreen platform unless one exists, and keeps Qt's
// notes about its own set-up (no XDG_RUNTIME_DIR ...) off the program's output; Qt's
// errors still reach the error output.
void EnsureOffscreenApplication();

}  // namespace tessaly::paint
