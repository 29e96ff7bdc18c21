/*
 * Fits a view to a box, then moves its corner in place on zooming and panning.
 */
#include "jww/paperview.h"

#include <algorithm>

namespace tessaly {

PaperView PaperView::Fit(const PaperBox& box, double width, double height, double margin) {
  PaperView view;
  const double cx = box.Empty ? 0 : (box.MinX + box.MaxX) / 2;
  const double cy = box.Empty ? 0 : (box.MinY + box.MaxY) / 2;
  // At least one pixel, so that wide margins cannot make Scale zero or negative.
  const double room_x = std::max(1.0, width - 2 * margin);
  const double room_y = std::max(1.0, height - 2 * margin);
  if (!box.Empty && (box.Width() > 0 || box.Height() > 0)) {
    // A flat box takes the other side's ratio: 100 x 0 in 200 x 100 gives 2.
    view.Scale = std::min(box.Width() > 0 ? room_x / box.Width() : room_y / box.Height(),
                          box.Height() > 0 ? room_y / box.Height() : room_x / box.Width());
  }
  view.Left = cx - width / 2 / view.Scale;
  view.Top = cy + height / 2 / view.Scale;
  return view;
}

void PaperView::ZoomAround(const DevicePoint& device_point, double factor) {
  // Taken before Scale changes, which ToPaper divides by.
  const PaperPoint fixed = ToPaper(device_point);
  Scale *= factor;
  Left = fixed.X - device_point.X / Scale;
  Top = fixed.Y + device_point.Y / Scale;
}

void PaperView::Pan(double dx, double dy) {
  // At Scale 2, 10 pixels right lower Left by 5.
  Left -= dx / Scale;
  Top += dy / Scale;
}

}  // namespace tessaly
