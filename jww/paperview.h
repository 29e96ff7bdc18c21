// Where the paper lies on a device (an image, a PDF page, an SVG picture, the window's
// pane): a scale in device pixels per paper millimetre and the paper point at the
// device's top-left corner. Paper y grows upwards, device y downwards.
#pragma once

#include "jww/geometry.h"
#include "jww/shapelist.h"

namespace tessaly {

struct DevicePoint {
  double X = 0, Y = 0;
};

struct PaperView {
  double Scale = 1;
  double Left = 0, Top = 0;

  DevicePoint ToDevice(const PaperPoint& p) const {
    return {(p.X - Left) * Scale, (Top - p.Y) * Scale};
  }
  PaperPoint ToPaper(const DevicePoint& d) const { return {d.X / Scale + Left, Top - d.Y / Scale}; }

  // The whole box centred on a device of width x height with `margin` pixels around
  // it; an empty box (or a single point) is shown at one pixel a millimetre.
  static PaperView Fit(const PaperBox& box, double width, double height, double margin = 8);
  // The paper point under `device_point` stays there.
  void ZoomAround(const DevicePoint& device_point, double factor);
  // The picture follows the pointer by (dx, dy) pixels.
  void Pan(double dx, double dy);
};

}  // namespace tessaly
