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
// Above this many objects, the picture is painted on another thread: it takes long
// enough for the window to seem stuck.
constexpr size_t kPaintAsideFrom = 100000;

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

DrawingPane::~DrawingPane() {
  if (aside_.valid()) aside_.wait();
}

void DrawingPane::SetDrawing(const TJwwData& doc) {
  shapes_ = std::make_shared<const DrawingShapes>(CollectDrawingShapes(doc));
  object_count_ = shapes_->Count();
  ++drawing_;
  cache_ = QImage();
  palette_.emplace(doc);
  tables_ = TablesOf(doc);
  after_.reset();
  user_moved_ = false;
  RecountLit();
  FitToDrawing();
}

void DrawingPane::ClearDrawing() {
  shapes_ = std::make_shared<const DrawingShapes>();
  object_count_ = 0;
  ++drawing_;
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
  view_ = PaperView::Fit(shapes_->Bounds, width(), height());
  Invalidate();
}

void DrawingPane::RecountLit() {
  lit_count_ = tessaly::CountLit(*shapes_, lit_);
  emit litCountChanged(static_cast<int>(lit_count_));
}

void DrawingPane::Invalidate() {
  cache_stale_ = true;
  update();
}

void DrawingPane::PaintInFull() {
  settle_.stop();
  cache_stale_ = false;
  if (palette_ && object_count_ >= kPaintAsideFrom) {
    PaintAside();
    return;
  }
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
  options.Antialias = object_count_ <= kSmoothUpTo;
  paint::PaintDrawing(painter, QSizeF(size()), *shapes_, Palette(), view_, options);
  ++full_paints_;
}

// The picture for the present view, painted on another thread from copies of what it
// needs; while one is under way, the next waits for it.
void DrawingPane::PaintAside() {
  if (painting_aside_) {
    repaint_after_ = true;
    return;
  }
  painting_aside_ = true;
  repaint_after_ = false;
  paint::PaintOptions options;
  options.BlackBackground = black_;
  options.Lit = lit_;
  options.Antialias = false;
  aside_ = std::async(std::launch::async, [this, shapes = shapes_, palette = Palette(), options,
                                           view = view_, size = size(),
                                           ratio = devicePixelRatioF(), drawing = drawing_] {
    QImage picture(size * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    {
      QPainter painter(&picture);
      paint::PaintDrawing(painter, QSizeF(size), *shapes, palette, view, options);
    }
    // Dropped by Qt if the pane is gone by then.
    QMetaObject::invokeMethod(
        this, [this, picture, view, drawing] { Painted(picture, view, drawing); },
        Qt::QueuedConnection);
  });
}

void DrawingPane::Painted(const QImage& picture, const PaperView& view, int drawing) {
  aside_.wait();  // it ends as it hands the picture over
  painting_aside_ = false;
  if (drawing == drawing_) {
    cache_ = picture;
    cache_view_ = view;
    ++full_paints_;
  }
  if (repaint_after_) cache_stale_ = true;
  update();
}

// The picture painted for `cache_view_`, moved and scaled to the present view.
void DrawingPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A picture under way is for the present size: a resize makes the cache stale.
  if (cache_stale_ || (!painting_aside_ && cache_.size() != size() * devicePixelRatioF())) {
    PaintInFull();
  }
  if (cache_.isNull()) {  // the first picture is still being painted
    painter.fillRect(rect(), black_ ? Qt::black : Qt::white);
  } else if (cache_view_.Scale == view_.Scale && cache_view_.Left == view_.Left &&
             cache_view_.Top == view_.Top && cache_.size() == size() * devicePixelRatioF()) {
    painter.drawImage(QPointF(0, 0), cache_);
  } else {
    painter.fillRect(rect(), black_ ? Qt::black : Qt::white);
    const DevicePoint at = view_.ToDevice(cache_view_.ToPaper({0, 0}));
    const double k = view_.Scale / cache_view_.Scale;
    const QSizeF shown = cache_.deviceIndependentSize() * k;
    painter.drawImage(QRectF(at.X, at.Y, shown.width(), shown.height()), cache_);
  }
  if (lit_.Any()) {
    const QString count = tr("%1 / %2").arg(lit_count_).arg(object_count_);
    painter.setPen(black_ ? Qt::white : Qt::black);
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignRight, count);
  }
}

// Until the user moves the picture, it stays fitted to the pane.
void DrawingPane::resizeEvent(QResizeEvent*) {
  if (size() == laid_out_for_) return;  // a grab repeats the last one
  laid_out_for_ = size();
  if (!user_moved_) view_ = PaperView::Fit(shapes_->Bounds, width(), height());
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
