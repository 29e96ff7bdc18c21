#include "window/form/framepos.h"

#include <QWidget>
#include <QWindow>

namespace tessaly::window {

void MoveFrameTo(QWidget* window, QPoint frame_top_left) {
  // Before the window exists, move() takes the frame's position. Afterwards it takes
  // the client area's, so that each start under a window manager would put the frame
  // one caption higher; the native window is told to place its frame instead. Its
  // geometry must match the widget's first, or showing would place it once more as a
  // client area.
  window->move(frame_top_left);
  if (QWindow* native = window->windowHandle()) native->setFramePosition(frame_top_left);
}

}  // namespace tessaly::window
