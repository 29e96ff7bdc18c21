// Single pixels, small squares and crosses written straight into the image a painter
// paints on: what a speck, a dot or a point's cross comes to. Going through the
// painter costs it a path and a rasterizer for each; a picture of millions of objects
// has millions of them.
#pragma once

#include <QPainter>
#include <cstdint>
#include <optional>

namespace tessaly::paint {

class PixelPlot {
 public:
  // Only on an image of 32-bit pixels painted without clipping and with at most a
  // scale (a high-density image) between the painter's coordinates and its pixels;
  // otherwise (a PDF page, a clipped painter) none.
  static std::optional<PixelPlot> On(QPainter& painter);

  // Pixels per unit of the painter's coordinates.
  double Density() const { return scale_; }

  // The pixel under the painter's point (x, y).
  void Dot(double x, double y, uint32_t argb) {
    const double px = x * scale_ + dx_, py = y * scale_ + dy_;
    if (!(px >= 0 && py >= 0 && px < width_ && py < height_)) return;  // NaN falls out too
    bits_[static_cast<int>(py) * stride_ + static_cast<int>(px)] = argb;
  }
  // A square of `side` pixels centred on the point, as a dot of a square pen.
  void Square(double x, double y, int side, uint32_t argb);
  // Two diagonals `half` pixels each way from the point, `thickness` pixels thick.
  void Cross(double x, double y, int half, int thickness, uint32_t argb);

 private:
  PixelPlot() = default;
  void Fill(int left, int top, int side, uint32_t argb);

  uint32_t* bits_ = nullptr;
  int stride_ = 0;  // pixels a row
  int width_ = 0, height_ = 0;
  double scale_ = 1, dx_ = 0, dy_ = 0;
};

}  // namespace tessaly::paint
