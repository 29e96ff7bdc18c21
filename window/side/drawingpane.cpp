#include "window/side/drawingpane.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "paint/drawingpainter.h"

namespace tessaly::window {
namespace {

// A notch of the wheel (120 eighths of a degree) zooms by 1.2.
constexpr double kZoomPerEighth = 1.0015205;
// How long the picture rests before it is painted again in full.
constexpr int kSettleMs = 120;
// Above this many objects, lines are not smoothed: the first picture comes sooner.
constexpr size_t kSmoothUpTo = 50000;

// The tables a preview of the conversion changes, without the objects.
TJwwData TablesOf(const TJwwData& doc) {
  TJwwData t;
  t.PenColors = doc.PenColors;
  t.LineTypes = doc.LineTypes;
  t.DoubleLineTypes = doc.DoubleLineTypes;
  t.SxfColors = doc.SxfColors;
  t.SxfLineTypes = doc.SxfLineTypes;
  return t;
}

}  // namespace

DrawingPane::DrawingPane(QWidget* parent) : QWidget(parent) {
  setMinimumSize(80, 60);
  setMouseTracking(false);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &DrawingPane::Invalidate);
}

void DrawingPane::SetDrawing(const TJwwData& doc) {
  shapes_ = CollectDrawingShapes(doc);
  palette_.emplace(doc);
  tables_ = TablesOf(doc);
  after_.reset();
  user_moved_ = false;
  RecountLit();
  FitToDrawing();
}

void DrawingPane::ClearDrawing() {
  shapes_ = DrawingShapes();
  palette_.reset();
  after_.reset();
  tables_ = TJwwData();
  RecountLit();
  Invalidate();
}

void DrawingPane::SetHighlight(const SlotHighlight& lit) {
  lit_ = lit;
  RecountLit();
  Invalidate();
}

void DrawingPane::SetAfterConversion(const TJwwData& source, const SlotSelection& ticked) {
  if (!palette_) return;
  TJwwData after = tables_;
  CopySlots(source, after, ticked);
  after_.emplace(after);
  Invalidate();
}

void DrawingPane::ClearAfterConversion() {
  after_.reset();
  Invalidate();
}

void DrawingPane::SetBlackBackground(bool black) {
  black_ = black;
  Invalidate();
}

void DrawingPane::FitToDrawing() {
  view_ = PaperView::Fit(shapes_.Bounds, width(), height());
  Invalidate();
}

void DrawingPane::RecountLit() {
  lit_count_ = tessaly::CountLit(shapes_, lit_);
  emit litCountChanged(static_cast<int>(lit_count_));
}

void DrawingPane::Invalidate() {
  cache_stale_ = true;
  update();
}

void DrawingPane::PaintInFull() {
  settle_.stop();
  cache_stale_ = false;
  const qreal ratio = devicePixelRatioF();
  cache_ = QImage(size() * ratio, QImage::Format_RGB32);
  cache_.setDevicePixelRatio(ratio);
  cache_view_ = view_;
  QPainter painter(&cache_);
  if (!palette_) {
    painter.fillRect(rect(), black_ ? Qt::black : Qt::white);
    return;
  }
  paint::PaintOptions options;
  options.BlackBackground = black_;
  options.Lit = lit_;
  options.Antialias = shapes_.Count() <= kSmoothUpTo;
  paint::PaintDrawing(painter, QSizeF(size()), shapes_, Palette(), view_, options);
  ++full_paints_;
}

// The picture painted for `cache_view_`, moved and scaled to the present view.
void DrawingPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (cache_stale_ || cache_.size() != size() * devicePixelRatioF()) PaintInFull();
  if (cache_view_.Scale == view_.Scale && cache_view_.Left == view_.Left &&
      cache_view_.Top == view_.Top) {
    painter.drawImage(QPointF(0, 0), cache_);
  } else {
    painter.fillRect(rect(), black_ ? Qt::black : Qt::white);
    const DevicePoint at = view_.ToDevice(cache_view_.ToPaper({0, 0}));
    const double k = view_.Scale / cache_view_.Scale;
    painter.drawImage(QRectF(at.X, at.Y, width() * k, height() * k), cache_);
  }
  if (lit_.Any()) {
    const QString count = tr("%1 / %2").arg(lit_count_).arg(shapes_.Count());
    painter.setPen(black_ ? Qt::white : Qt::black);
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignRight, count);
  }
}

// Until the user moves the picture, it stays fitted to the pane.
void DrawingPane::resizeEvent(QResizeEvent*) {
  if (size() == laid_out_for_) return;  // a grab repeats the last one
  laid_out_for_ = size();
  if (!user_moved_) view_ = PaperView::Fit(shapes_.Bounds, width(), height());
  Invalidate();
}

void DrawingPane::Moved() {
  user_moved_ = true;
  update();
  settle_.start();
}

void DrawingPane::wheelEvent(QWheelEvent* event) {
  const int eighths = event->angleDelta().y();
  if (eighths == 0) return;
  const QPointF at = event->position();
  view_.ZoomAround({at.x(), at.y()}, std::pow(kZoomPerEighth, eighths));
  Moved();
  event->accept();
}

void DrawingPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
  dragging_ = true;
  drag_from_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void DrawingPane::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPointF delta = event->position() - drag_from_;
  drag_from_ = event->position();
  view_.Pan(delta.x(), delta.y());
  Moved();
}

void DrawingPane::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
  unsetCursor();
}

void DrawingPane::mouseDoubleClickEvent(QMouseEvent*) {
  user_moved_ = false;
  FitToDrawing();
}

}  // namespace tessaly::window
