// A side's drawing pane: the drawing fitted at first, zoomed with the wheel around the
// pointer, panned with a drag, fitted again with a double-click; the objects using the
// selected slots lit, the rest pale, and how many are lit; on the destination side the
// drawing as it will look once the ticked source slots are copied into it.
//
// The picture is painted once into an image; while the user zooms or pans, that image
// is moved and scaled, and the drawing is painted again, at full detail for the new
// view, once the movement rests for a moment. A large drawing is painted on another
// thread, so that the window answers meanwhile; the picture before it (or the
// background) shows until it is ready.
//
// The work of the core it calls (decoding the drawing's records, collecting, counting
// and painting its objects) may run out of memory: the pane then lets go of the
// drawing and shows why instead of the picture, until it is handed a drawing again.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>

#include "jww/convert.h"
#include "jww/paperview.h"
#include "jww/screenpalette.h"
#include "jww/shapelist.h"
#include "jww/slotlight.h"
#include "text/failure.h"

namespace tessaly::window {

class DrawingPane : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingPane(QWidget* parent = nullptr);
  ~DrawingPane() override;

  // Collects the drawing's objects and colours (nothing of `doc` is kept) and fits it.
  void SetDrawing(const TJwwData& doc);
  void ClearDrawing();
  void SetHighlight(const SlotHighlight& lit);
  // Shows the drawing with the `ticked` slots of `source` in place of its own: the
  // slots the destination will hold after the conversion. The objects stay where they
  // are; their colours and dashes change.
  void SetAfterConversion(const TJwwData& source, const SlotSelection& ticked);
  void ClearAfterConversion();
  void SetBlackBackground(bool black);

  size_t LitCount() const { return lit_count_; }
  size_t ObjectCount() const { return object_count_; }
  bool ShowsAfterConversion() const { return after_.has_value(); }
  const PaperView& View() const { return view_; }
  void FitToDrawing();
  // How often the drawing has been painted in full (the moves in between reuse it).
  int FullPaints() const { return full_paints_; }
  // Why the pane shows a message instead of the drawing; kind None while it shows it.
  const Failure& Trouble() const { return trouble_; }
  // The message shown: 「図面を表示できません（メモリが足りません）」; empty meanwhile.
  const QString& TroubleText() const { return trouble_text_; }

 signals:
  void litCountChanged(int count);
  // The drawing could not be shown: the pane shows TroubleText() instead.
  void drawingFailed(const tessaly::Failure& failure);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The picture is painted again before it is next shown.
  void Invalidate();
  void PaintInFull();
  void PaintAside();
  void Painted(const QImage& picture, const PaperView& view, int drawing);
  void PaintFailed(const Failure& failure, int drawing);
  void Fail(const Failure& failure);
  void LetGoOfDrawing();
  void Moved();
  // True when the count failed (the pane then shows why).
  bool RecountLit();
  const ScreenPalette& Palette() const { return after_ ? *after_ : *palette_; }

  // Shared with a painting under way on another thread.
  std::shared_ptr<const DrawingShapes> shapes_ = std::make_shared<DrawingShapes>();
  size_t object_count_ = 0;
  std::optional<ScreenPalette> palette_;
  std::optional<ScreenPalette> after_;
  // The drawing's own slot tables and pen tables, for the preview after conversion.
  TJwwData tables_;
  SlotHighlight lit_;
  size_t lit_count_ = 0;
  bool black_ = false;

  PaperView view_;
  bool user_moved_ = false;  // until then a resize fits the drawing again
  QSize laid_out_for_;
  QImage cache_;
  PaperView cache_view_;
  bool cache_stale_ = true;
  QTimer settle_;
  QPointF drag_from_;
  bool dragging_ = false;
  int full_paints_ = 0;
  std::future<void> aside_;     // the painting on another thread
  bool painting_aside_ = false;  // until its picture is handed over
  bool repaint_after_ = false;  // the view changed meanwhile: paint again once it is done
  int drawing_ = 0;             // counts the drawings shown: a late picture of another is dropped
  Failure trouble_;
  QString trouble_text_;
};

}  // namespace tessaly::window
