// Paints a drawing's collected objects with Qt's painter: on an image (PNG, the
// window's pane) or a PDF page. Shared by the window and the command line.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "jww/paperview.h"
#include "jww/screenpalette.h"
#include "jww/shapelist.h"
#include "jww/slotlight.h"

namespace tessaly::paint {

// The picture a placed image refers to ("%temp%a.bmp"); a null image when it cannot
// be read, and the rectangle is drawn instead.
using PictureSource = std::function<QImage(const std::string& reference)>;

struct PaintOptions {
  bool BlackBackground = false;
  // Lit slots: their objects in full colour and thick, the rest pale. None: the
  // drawing as it is.
  SlotHighlight Lit;
  bool Antialias = true;
  PictureSource Pictures;
};

// Fills the device with the background and paints every object that can show on it.
// Small things are drawn simply: an arc less than a pixel across as a dot, a text a
// few pixels high as a bar along its line, a placed block under two pixels as a dot.
// Lines and dots of one pen are drawn together, whatever their order.
void PaintDrawing(QPainter& painter, const QSizeF& device, const DrawingShapes& shapes,
                  const ScreenPalette& palette, const PaperView& view, const PaintOptions& options);

QColor ToQColor(const Rgb& rgb);

}  // namespace tessaly::paint
