#include "window/side/drawingpane.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "paint/drawingpainter.h"
#include "window/corework.h"
#include "window/notices/failurewording.h"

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

// What a pane holds without a drawing, shared without allocating: letting go of a
// drawing after running out of memory must not need memory itself.
std::shared_ptr<const DrawingShapes> NoShapes() {
  static const DrawingShapes none;
  return std::shared_ptr<const DrawingShapes>(std::shared_ptr<const DrawingShapes>(), &none);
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

// The drawing before goes first: the memory it holds may be what the next one needs.
// Collecting is where a loaded drawing's records are decoded.
void DrawingPane::SetDrawing(const TJwwData& doc) {
  LetGoOfDrawing();
  user_moved_ = false;
  const Failure failed = RunCoreWork("collecting the drawing's objects", [&] {
    shapes_ = std::make_shared<const DrawingShapes>(CollectDrawingShapes(doc));
    palette_.emplace(doc);
    tables_ = TablesOf(doc);
  });
  if (failed) {
    Fail(failed);
    return;
  }
  object_count_ = shapes_->Count();
  if (RecountLit()) return;
  FitToDrawing();
}

void DrawingPane::ClearDrawing() {
  LetGoOfDrawing();
  emit litCountChanged(0);
  Invalidate();
}

// Nothing of the drawing stays, nor a message about it; a picture of it still being
// painted is dropped when it arrives.
void DrawingPane::LetGoOfDrawing() {
  ++drawing_;
  shapes_ = NoShapes();
  object_count_ = 0;
  lit_count_ = 0;
  palette_.reset();
  after_.reset();
  tables_.Clear();
  cache_ = QImage();
  trouble_ = {};
  trouble_text_.clear();
}

// Shown instead of the picture until the pane is handed a drawing again.
void DrawingPane::Fail(const Failure& failure) {
  LetGoOfDrawing();
  trouble_ = failure;
  trouble_text_ = CannotShowDrawing(failure);
  emit litCountChanged(0);
  update();
  emit drawingFailed(failure);
}

void DrawingPane::SetHighlight(const SlotHighlight& lit) {
  lit_ = lit;
  if (RecountLit()) return;
  Invalidate();
}

void DrawingPane::SetAfterConversion(const TJwwData& source, const SlotSelection& ticked) {
  if (!palette_) return;
  const Failure failed = RunCoreWork("applying the ticked slots", [&] {
    TJwwData after = tables_;
    CopySlots(source, after, ticked);
    after_.emplace(after);
  });
  if (failed) {
    Fail(failed);
    return;
  }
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

bool DrawingPane::RecountLit() {
  const Failure failed = RunCoreWork("counting the lit objects", [&] {
    lit_count_ = tessaly::CountLit(*shapes_, lit_);
  });
  if (failed) {
    Fail(failed);
    return true;
  }
  emit litCountChanged(static_cast<int>(lit_count_));
  return false;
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
  paint::PaintOptions options;
  options.BlackBackground = black_;
  options.Lit = lit_;
  options.Antialias = false;
  aside_ = std::async(std::launch::async, [this, shapes = shapes_, palette = Palette(), options,
                                           view = view_, size = size(),
                                           ratio = devicePixelRatioF(), drawing = drawing_] {
    QImage picture;
    const Failure failed = RunCoreWork("painting the drawing", [&] {
      picture = QImage(size * ratio, QImage::Format_RGB32);
      picture.setDevicePixelRatio(ratio);
      QPainter painter(&picture);
      paint::PaintDrawing(painter, QSizeF(size), *shapes, palette, view, options);
    });
    // Dropped by Qt if the pane is gone by then. A failure is handed over too: the
    // pane would otherwise wait for this picture for ever.
    if (failed) {
      QMetaObject::invokeMethod(
          this, [this, failed, drawing] { PaintFailed(failed, drawing); }, Qt::QueuedConnection);
      return;
    }
    QMetaObject::invokeMethod(
        this, [this, picture, view, drawing] { Painted(picture, view, drawing); },
        Qt::QueuedConnection);
  });
  // Only once it runs: it hands its picture over through the event loop, later.
  painting_aside_ = true;
  repaint_after_ = false;
}

void DrawingPane::PaintFailed(const Failure& failure, int drawing) {
  aside_.wait();  // it ends as it hands the failure over
  painting_aside_ = false;
  if (drawing == drawing_) {
    Fail(failure);
    return;
  }
  if (repaint_after_) cache_stale_ = true;
  update();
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
// Painting in full is the pane's largest work; whatever stops it, the pane says so.
void DrawingPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A picture under way is for the present size: a resize makes the cache stale.
  if (!trouble_ &&
      (cache_stale_ || (!painting_aside_ && cache_.size() != size() * devicePixelRatioF()))) {
    if (const Failure failed = RunCoreWork("painting the drawing", [&] { PaintInFull(); })) {
      Fail(failed);
    }
  }
  if (trouble_) {
    painter.fillRect(rect(), black_ ? Qt::black : Qt::white);
    painter.setPen(black_ ? Qt::white : Qt::black);
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                     trouble_text_);
    return;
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
