// The window's place on the screen is the place of its frame (the window manager's
// border and caption), as the settings file keeps it; Qt places the client area
// instead once the window exists and its frame is not known yet.
#pragma once

#include <QPoint>

class QWidget;

namespace tessaly::window {

// Puts the top-left corner of the window's frame at `frame_top_left`, before or after
// the window was created: a window manager then puts its border around the client
// area without moving the frame away from that point. Call it after the last resize
// before the window shows.
void MoveFrameTo(QWidget* window, QPoint frame_top_left);

}  // namespace tessaly::window
