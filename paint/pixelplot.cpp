/*
 * Stores colours straight into a 32-bit image's pixels, replacing what was there without blending.
 * On refuses painters whose clip, opacity or composition mode such writes would ignore, and copies
 * the transform, so later changes to the painter do not reach the plot. The plot holds a bare
 * pointer into the image, which must outlive it.
 */
#include "paint/pixelplot.h"

#include <QImage>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>

namespace tessaly::paint {

std::optional<PixelPlot> PixelPlot::On(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image || painter.hasClipping() ||
      painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    return std::nullopt;
  }
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return std::nullopt;
  }
  const QTransform t = painter.deviceTransform();
  // Rotation, shear, mirroring and unequal scales are refused: one scale_ serves both axes, and
  // marks are laid out along pixel rows.
  if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) return std::nullopt;
  PixelPlot plot;
  plot.bits_ = reinterpret_cast<uint32_t*>(image->bits());
  plot.stride_ = static_cast<int>(image->bytesPerLine() / 4);
  plot.width_ = image->width();
  plot.height_ = image->height();
  plot.scale_ = t.m11();
  plot.dx_ = t.dx();
  plot.dy_ = t.dy();
  return plot;
}

void PixelPlot::Fill(int left, int top, int side, uint32_t argb) {
  if (left >= 0 && top >= 0 && left + side <= width_ && top + side <= height_) {
    uint32_t* row = bits_ + top * stride_ + left;
    for (int y = 0; y < side; ++y, row += stride_) {
      for (int x = 0; x < side; ++x) row[x] = argb;
    }
    return;
  }
  const int x0 = std::max(left, 0), x1 = std::min(left + side, width_);
  const int y0 = std::max(top, 0), y1 = std::min(top + side, height_);
  for (int y = y0; y < y1; ++y) std::fill(bits_ + y * stride_ + x0, bits_ + y * stride_ + x1, argb);
}

void PixelPlot::Square(double x, double y, int side, uint32_t argb) {
  const double px = x * scale_ + dx_, py = y * scale_ + dy_;
  // Written as a negation so that NaN returns too; the bound keeps the conversions to int in
  // range.
  if (!(std::abs(px) < 1e9 && std::abs(py) < 1e9)) return;
  // A centre at pixel coordinate 10.5 with side 3 gives 9, so pixels 9 to 11 are filled.
  Fill(static_cast<int>(std::lround(px - side / 2.0)), static_cast<int>(std::lround(py - side / 2.0)),
       side, argb);
}

void PixelPlot::Cross(double x, double y, int half, int thickness, uint32_t argb) {
  const double px = x * scale_ + dx_, py = y * scale_ + dy_;
  if (!(std::abs(px) < 1e9 && std::abs(py) < 1e9)) return;
  // Unlike a cast, floor puts -0.5 in pixel -1, not in pixel 0.
  const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py));
  // A thin cross wholly on the image, pixel by pixel: most of a large drawing's
  // temporary points come out so.
  if (thickness == 1 && cx - half >= 0 && cy - half >= 0 && cx + half < width_ &&
      cy + half < height_) {
    for (int d = -half; d <= half; ++d) {
      bits_[(cy + d) * stride_ + cx + d] = argb;
      bits_[(cy - d) * stride_ + cx + d] = argb;
    }
    return;
  }
  // Thickness 3 steps back 1, centring each block on its diagonal; thickness 2 steps back 0 and
  // grows right and down.
  const int back = (thickness - 1) / 2;
  for (int d = -half; d <= half; ++d) {
    Fill(cx + d - back, cy + d - back, thickness, argb);
    Fill(cx + d - back, cy - d - back, thickness, argb);
  }
}

}  // namespace tessaly::paint
