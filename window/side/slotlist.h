// The lists of user slots: one row per slot with its number and a small picture of
// the slot (its screen colour, or its dash pattern) before the row text. The source
// lists carry a tick per row; the destination lists are for reading only.
#pragma once

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStyledItemDelegate>

#include <vector>

namespace tessaly::window {

struct SlotRowView {
  QString Text;
  // Exactly one of the two pictures: a colour, or the dash and gap lengths.
  bool IsColor = true;
  QColor Color;
  std::vector<double> Segments;
};

class SlotList : public QListWidget {
  Q_OBJECT
 public:
  static constexpr int kCheckSize = 13;
  // Both kinds of list start at user slot 17: row r stands for slot r + 17.
  static constexpr int kFirstSlot = 17;
  // Room beside the text: the check box (+20) or a margin on each side (+4).
  static constexpr int kCheckListExtra = 20;
  static constexpr int kPlainListExtra = 4;
  static constexpr int kColorPictureWidth = 14;  // an 11-pixel swatch and a gap
  static constexpr int kDashPictureWidth = 30;   // a 26-pixel stroke and a gap

  SlotList(QWidget* parent, bool checkable);
  // The list widget empties its model after this object is gone: the model's signals
  // must no longer reach it.
  ~SlotList() override;

  bool Checkable() const { return checkable_; }
  // Replaces every row (no row ticked) and sets the horizontal scroll extent from the
  // widest text, measured with the list's own font.
  void SetRows(const std::vector<SlotRowView>& rows);
  // Scroll extent in pixels: widest text + 20 (check list) or + 4, plus the slot
  // number and the picture.
  int HorizontalExtent() const { return extent_; }
  int PictureWidth() const;
  // The slot number's column: room for "256" and a gap, in the list's font.
  int NumberWidth() const;
  // Tall enough for the font's ascent and descent (the underscore of "Color_27") and
  // for a check box with a pixel above and below, so that boxes of rows never touch.
  int RowHeight() const;

  bool IsTicked(int row) const;
  void SetTicked(int row, bool ticked);
  int TickedCount() const;
  // Where the check box of a row lies, in viewport coordinates.
  QRect CheckRect(int row) const;

  // Rows whose slot the other drawing holds differently show their slot number
  // inverted (light digits on a box of the text's colour) and say so in their tooltip,
  // with `changes[r]` (the fields that differ, one a line) below; the row keeps its
  // widths and colours. `rows[r]` marks row r; rows beyond the end of `rows` (all of
  // them for an empty vector) are unmarked. Filling the list again unmarks every row.
  void MarkDiffering(const std::vector<bool>& rows, const std::vector<QStringList>& changes = {});
  bool IsMarkedDiffering(int row) const;

 signals:
  // After rows were ticked or unticked, added or removed.
  void TicksChanged();

 protected:
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A press on a row's check box toggles that row alone and leaves the selection.
  bool ToggleAtCheckBox(QMouseEvent* event);
  void Toggle(int row);
  void ApplyRowSize();

  bool checkable_;
  bool pictures_of_colors_ = true;
  int extent_ = 0;
};

// Paints a row: [check box] picture text, in the geometry SlotList measures with.
class SlotRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SlotRowDelegate(SlotList* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Left edge of the check box, the slot number, the picture and the text in a row.
  static int CheckLeft() { return 2; }
  int NumberLeft() const;
  int PictureLeft() const;
  int TextLeft() const;

 private:
  void PaintPicture(QPainter* painter, const QRect& area, const QModelIndex& index) const;
  void PaintNumber(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
  SlotList* list_;
};

// The heading of a source list: its name, and once the list has rows how many of them
// are ticked, "◆線色 8/240"; kept up to date as ticks change.
QString TickHeading(const QString& name, int ticked, int rows);
void ShowTickCount(QLabel* heading, SlotList* list, const QString& name);

}  // namespace tessaly::window
