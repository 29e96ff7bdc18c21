// Rendering measured with the painting library, as the command line and the pane use it.
#include <QImage>
#include <QPainter>
#include <stdexcept>

#include "bench/renderfigures.h"
#include "jww/screenpalette.h"
#include "jww/shapelist.h"
#include "paint/drawingpainter.h"
#include "paint/offscreen.h"
#include "paint/png.h"

namespace tessaly::bench {
namespace {

// The pane's choice: no smoothing above 50,000 objects, every object held for the
// zooms to come; the command line smooths, and holds as specks only the objects that
// come out under a pixel in its one picture.
QImage Picture(const TJwwData& doc, int width, int height, bool smooth) {
  const DrawingShapes shapes =
      smooth ? CollectDrawingShapes(doc, width, height) : CollectDrawingShapes(doc);
  const ScreenPalette palette(doc);
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  paint::PaintOptions options;
  options.Antialias = smooth;
  paint::PaintDrawing(painter, QSizeF(width, height), shapes, palette,
                      PaperView::Fit(shapes.Bounds, width, height), options);
  return image;
}

}  // namespace

RenderFigures MeasureRendering(const TJwwData& doc,
                               const std::function<double(const std::function<void()>&)>& median) {
  paint::EnsureOffscreenApplication();
  RenderFigures f;
  f.measured = true;
  f.objects_drawn = CollectDrawingShapes(doc).Count();
  f.png_ms = median([&] {
    const QImage image = Picture(doc, 1600, 1200, true);
    if (paint::PngOf(image).isEmpty()) throw std::runtime_error("the PNG was not made");
  });
  QImage cached;
  f.picture_ms = median([&] { cached = Picture(doc, 1200, 800, false); });
  QImage frame(1200, 800, QImage::Format_RGB32);
  f.moving_frame_ms = median([&] {
    QPainter painter(&frame);
    painter.fillRect(frame.rect(), Qt::white);
    painter.drawImage(QRectF(-60, -40, 1440, 960), cached);  // zoomed by 1.2
  });
  return f;
}

}  // namespace tessaly::bench
