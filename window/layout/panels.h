// The form's building blocks that Qt lacks as such: controls aligned to an edge of
// their parent (top, bottom, left, right or the rest), bevelled coloured panels and
// splitters that resize the control beside them.
#pragma once

#include <QColor>
#include <QWidget>

namespace tessaly::window {

enum class Align { None, Top, Bottom, Left, Right, Client };

void SetAlign(QWidget* control, Align align);
Align AlignOf(const QWidget* control);

// The size the user chose for a control that a splitter resizes (taken from its size
// when the splitter is made, changed by dragging the splitter), or for a client
// control that keeps its size. The layout derives the size shown from it and from the
// room there is (window/layout/chosensizes.h); a squeeze never changes it.
void SetChosenSize(QWidget* control, QSize size);
QSize ChosenSize(const QWidget* control);
// The client control keeps its chosen size when its parent has more room: the
// controls its splitters resize share the extra instead.
void SetKeepsChosenSize(QWidget* client);
// The sizes shown of the parent's splitter-sized controls and of its keeping client
// become their chosen sizes.
void KeepPresentSizes(QWidget* parent);

// Places the aligned children of `parent` inside `area`: the top ones from the top
// down, the bottom ones from the bottom up, then the left ones from the left and the
// right ones from the right, the client one in what remains. Controls of one
// alignment keep the order of their present positions (ties: the order they were
// created in) and their height (top, bottom) or width (left, right), except the
// controls a splitter resizes: their sizes come from their chosen sizes and the room
// (ShareRoom), giving way down to their minimum sizes when the client control would
// otherwise get less than its minimum size.
void ArrangeAligned(QWidget* parent, const QRect& area);

enum class Bevel { None, Raised, Lowered };

class Panel : public QWidget {
  Q_OBJECT
 public:
  Panel(QWidget* parent, const QColor& color, Bevel outer, Bevel inner = Bevel::None);
  // The area inside the bevels, where aligned children go.
  QRect AlignRect() const;
  // Lays the aligned children out again (after one of them changed its size).
  void Arrange();

 signals:
  // After every change of size, once the children are in place.
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int BevelWidth() const;
  Bevel outer_;
  Bevel inner_;
};

// A bar between two aligned controls. Dragging it changes the size of `target`, the
// control on the side its own alignment points to; the client control of the same
// parent gives or takes the difference. Neither becomes smaller than its minimum size
// (QWidget::minimumSize) nor than kMinSize.
class Splitter : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinSize = 30;
  Splitter(QWidget* parent, QWidget* target, const QColor& color);
  QWidget* Target() const { return target_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Horizontal() const;  // true when it moves up and down
  int TargetSize() const;
  void SetTargetSize(int size);
  int ClientSize() const;
  int ClientLeast() const;
  int TargetLeast() const;
  int ScreenPos(const QMouseEvent* event) const;

  QWidget* target_;
  QColor color_;
  bool dragging_ = false;
  int press_pos_ = 0;
  int start_size_ = 0;
  int min_size_ = 0;
  int max_size_ = 0;
};

}  // namespace tessaly::window
