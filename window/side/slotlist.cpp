/*
 * Builds the rows of a slot list, draws them and turns clicks and keys into ticks. SetRows writes
 * each row's text, picture data and tick into item roles; the delegate reads those roles back when
 * it paints, and takes its column positions from the list's own widths, so measuring and drawing
 * agree. Ticks live in the model alone: a change there comes back as TicksChanged, from which
 * ShowTickCount recounts and rewrites a heading. MarkDiffering works on rows already present, so
 * it has to follow SetRows, which discards earlier marks along with the items.
 */
#include "window/side/slotlist.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "window/side/hints.h"

namespace tessaly::window {
namespace {

// Item data beyond Qt's own roles. SetRows fills either the colour or the segments, as told by
// kIsColorRole; kDiffersRole stays unset until MarkDiffering runs, and an unset role reads as
// false.
enum Role {
  kIsColorRole = Qt::UserRole + 1,
  kColorRole,
  kSegmentsRole,
  kDiffersRole,
};

constexpr char kDiffersHint[] = "コピー元とコピー先で内容が違う設定です（番号が反転表示）";

constexpr int kCheckGap = 3;
constexpr int kNumberGap = 4;
constexpr int kCheckMargin = 1;  // above and below a check box
constexpr int kSwatchSize = 11;
constexpr int kDashStroke = 26;
constexpr double kPixelsPerUnit = 3.0;

void PaintSwatch(QPainter* painter, const QRect& area, const QColor& color) {
  const QRect box(area.left(), area.top() + (area.height() - kSwatchSize) / 2, kSwatchSize,
                  kSwatchSize);
  painter->fillRect(box, color);
  painter->setPen(QColor(64, 64, 64));
  // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so it
  // is shrunk by one to keep the frame on the 11-pixel box.
  painter->drawRect(box.adjusted(0, 0, -1, -1));
}

// Dash, gap, dash, ... repeated along the stroke; a pattern without lengths is solid.
void PaintDashes(QPainter* painter, const QRect& area, const QVariantList& segments,
                 const QColor& ink) {
  const int y = area.top() + area.height() / 2;
  const int x0 = area.left();
  const int x1 = area.left() + kDashStroke;
  painter->setPen(QPen(ink, 1));
  double period = 0;
  for (const QVariant& s : segments) period += std::fabs(s.toDouble());
  // Written as a negation so that a NaN sum also ends here; an all-zero pattern would otherwise
  // divide by zero below.
  if (segments.isEmpty() || !(period > 0)) {
    painter->drawLine(x0, y, x1 - 1, y);
    return;
  }
  // One period is shrunk to fit the stroke but never enlarged beyond 3 pixels a unit. Lengths 10
  // and 3 give 26 / 13 = 2, so a 20-pixel dash and a 6-pixel gap; lengths 2 and 1 would allow
  // 8.67, are held to 3, and repeat as 6 and 3.
  const double scale = std::min(kPixelsPerUnit, kDashStroke / period);
  double x = x0;
  for (int i = 0; x < x1; i = (i + 1) % segments.size()) {
    // At least one pixel each: short dashes stay visible, and x advances on every pass even for a
    // zero length, which the loop needs in order to end.
    const double length = std::max(1.0, std::fabs(segments[i].toDouble()) * scale);
    // Even indexes are dashes. With an odd number of segments the last dash runs into the first
    // one of the next round, so a single segment comes out solid.
    if (i % 2 == 0) {
      const int end = std::min(x1, static_cast<int>(std::lround(x + length)));
      if (end > static_cast<int>(x)) painter->drawLine(static_cast<int>(x), y, end - 1, y);
    }
    x += length;
  }
}

}  // namespace

SlotList::SlotList(QWidget* parent, bool checkable) : QListWidget(parent), checkable_(checkable) {
  setItemDelegate(new SlotRowDelegate(this));
  // Lets the view measure one row for all, which holds because ApplyRowSize gives every row the
  // same size.
  setUniformItemSizes(true);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto ticks_may_have_changed = [this] { emit TicksChanged(); };
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            // An empty role list means that anything may have changed. The filter keeps tooltips,
            // size hints and difference marks from announcing a tick change.
            if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) emit TicksChanged();
          });
  connect(model(), &QAbstractItemModel::rowsInserted, this, ticks_may_have_changed);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, ticks_may_have_changed);
  connect(model(), &QAbstractItemModel::modelReset, this, ticks_may_have_changed);
}

SlotList::~SlotList() { disconnect(model(), nullptr, this, nullptr); }

int SlotList::NumberWidth() const {
  return QFontMetrics(font()).horizontalAdvance(QStringLiteral("256")) + kNumberGap;
}

int SlotList::RowHeight() const {
  return std::max(QFontMetrics(font()).height(), kCheckSize + 2 * kCheckMargin);
}

int SlotList::PictureWidth() const {
  return pictures_of_colors_ ? kColorPictureWidth : kDashPictureWidth;
}

void SlotList::SetRows(const std::vector<SlotRowView>& rows) {
  clear();
  // The first row decides the picture column for the whole list, so rows of both kinds must not be
  // mixed. It has to be set before PictureWidth is used for the extent below.
  if (!rows.empty()) pictures_of_colors_ = rows.front().IsColor;
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const SlotRowView& row : rows) {
    // Filled completely before addItem, so that no data change is signalled for it; addItem then
    // hands ownership to the list.
    auto* item = new QListWidgetItem(row.Text);
    item->setData(kIsColorRole, row.IsColor);
    if (row.IsColor) {
      item->setData(kColorRole, row.Color);
    } else {
      QVariantList segments;
      for (double s : row.Segments) segments.append(s);
      item->setData(kSegmentsRole, segments);
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkable_) {
      flags |= Qt::ItemIsUserCheckable;
      item->setData(Qt::CheckStateRole, Qt::Unchecked);
    }
    item->setFlags(flags);
    item->setToolTip(QString::fromUtf8(hints::kUsage));
    addItem(item);
    widest = std::max(widest, metrics.horizontalAdvance(row.Text));
  }
  // The extras match the delegate's columns: 20 is 2 before the check box, 13 for it, 3 after it
  // and 2 spare at the right end. A 100-pixel text with a 25-pixel number column and colour
  // pictures gives 100 + 20 + 25 + 14 = 159; the text starts at 57 and ends at 157.
  extent_ = rows.empty() ? 0
                         : widest + (checkable_ ? kCheckListExtra : kPlainListExtra) +
                               NumberWidth() + PictureWidth();
  ApplyRowSize();
}

// The rows are as wide as the extent, which is what the horizontal scroll bar spans.
void SlotList::ApplyRowSize() {
  const QSize size(extent_, RowHeight());
  for (int r = 0; r < count(); ++r) item(r)->setSizeHint(size);
}

void SlotList::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) ApplyRowSize();
}

// A row outside the list has no item and reads as unticked; SetTicked likewise ignores it.
bool SlotList::IsTicked(int row) const {
  const QListWidgetItem* it = item(row);
  return it && it->checkState() == Qt::Checked;
}

void SlotList::SetTicked(int row, bool ticked) {
  if (QListWidgetItem* it = item(row)) it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int SlotList::TickedCount() const {
  int ticked = 0;
  for (int r = 0; r < count(); ++r) ticked += IsTicked(r) ? 1 : 0;
  return ticked;
}

// Visits every row of the list, not just those in the vector, and rebuilds each tooltip from the
// usage text, so repeated calls neither pile up lines nor leave old marks. With {false, true} on
// five rows, row 1 is marked and rows 2 to 4 are cleared. `changes` may be shorter than `rows`.
void SlotList::MarkDiffering(const std::vector<bool>& rows, const std::vector<QStringList>& changes) {
  const QString usage = QString::fromUtf8(hints::kUsage);
  for (int r = 0; r < count(); ++r) {
    const bool differs = r < static_cast<int>(rows.size()) && rows[r];
    QListWidgetItem* it = item(r);
    QString tip = usage;
    if (differs) {
      tip += QStringLiteral("\n") + QString::fromUtf8(kDiffersHint);
      if (r < static_cast<int>(changes.size())) {
        for (const QString& change : changes[r]) tip += QStringLiteral("\n　") + change;
      }
    }
    it->setData(kDiffersRole, differs);
    it->setToolTip(tip);
  }
}

bool SlotList::IsMarkedDiffering(int row) const {
  const QListWidgetItem* it = item(row);
  return it && it->data(kDiffersRole).toBool();
}

void SlotList::Toggle(int row) { SetTicked(row, !IsTicked(row)); }

// Must stay the same formula as the check box rectangle in SlotRowDelegate::paint, or clicks would
// miss the drawn box. In an 18-pixel row the box starts (18 - 13) / 2 = 2 pixels down.
QRect SlotList::CheckRect(int row) const {
  const QRect r = visualRect(model()->index(row, 0));
  return QRect(r.left() + SlotRowDelegate::CheckLeft(), r.top() + (r.height() - kCheckSize) / 2,
               kCheckSize, kCheckSize);
}

// True means the press was used up, and the caller must then skip the base handler, which would
// change the selection.
bool SlotList::ToggleAtCheckBox(QMouseEvent* event) {
  if (!checkable_ || event->button() != Qt::LeftButton) return false;
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  if (!index.isValid() || !CheckRect(index.row()).contains(pos)) return false;
  Toggle(index.row());
  event->accept();
  return true;
}

void SlotList::mousePressEvent(QMouseEvent* event) {
  if (!ToggleAtCheckBox(event)) QListWidget::mousePressEvent(event);
}

// Qt delivers the second of two quick presses as a double click; handling it here makes fast
// clicks on a box toggle each time.
void SlotList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!ToggleAtCheckBox(event)) QListWidget::mouseDoubleClickEvent(event);
}

void SlotList::keyPressEvent(QKeyEvent* event) {
  // Returns without the base class, which has its own handling of the space key. Without a current
  // row, currentRow is -1 and the key goes on to the base.
  if (checkable_ && event->key() == Qt::Key_Space && currentRow() >= 0) {
    Toggle(currentRow());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// 2 + 13 + 3 = 18 with a check box, 2 without one; the picture and text positions build on this.
int SlotRowDelegate::NumberLeft() const {
  return list_->Checkable() ? CheckLeft() + SlotList::kCheckSize + kCheckGap : CheckLeft();
}

int SlotRowDelegate::PictureLeft() const { return NumberLeft() + list_->NumberWidth(); }

int SlotRowDelegate::TextLeft() const { return PictureLeft() + list_->PictureWidth(); }

// The fallback serves rows that ApplyRowSize has not reached yet, such as those just added by
// SetRows.
QSize SlotRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const QVariant hint = index.data(Qt::SizeHintRole);
  return hint.isValid() ? hint.toSize() : QSize(list_->HorizontalExtent(), list_->RowHeight());
}

// Right-aligned before the picture, so that the numbers of all rows line up.
void SlotRowDelegate::PaintNumber(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const QRect row = option.rect;
  const QRect area(row.left() + NumberLeft(), row.top(), list_->NumberWidth() - kNumberGap,
                   row.height());
  painter->setFont(option.font);
  // Relies on the caller having set the pen to the row's ink, and leaves it changed for a marked
  // row.
  if (index.data(kDiffersRole).toBool()) {
    // The marker: the number's cell filled with the ink, the digits in the row's
    // background colour.
    const QColor ink = painter->pen().color();
    const bool selected = option.state & QStyle::State_Selected;
    // One pixel wider on both sides of the digits but one shorter at top and bottom, so the boxes
    // of neighbouring marked rows stay apart.
    painter->fillRect(area.adjusted(-1, 1, 1, -1), ink);
    painter->setPen(option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
  }
  painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    QString::number(index.row() + SlotList::kFirstSlot));
}

void SlotRowDelegate::PaintPicture(QPainter* painter, const QRect& area,
                                   const QModelIndex& index) const {
  if (index.data(kIsColorRole).toBool()) {
    PaintSwatch(painter, area, index.data(kColorRole).value<QColor>());
  } else {
    // Dashes take the pen's colour and so follow the selection, while a swatch keeps its slot's
    // colour.
    PaintDashes(painter, area, index.data(kSegmentsRole).toList(), painter->pen().color());
  }
}

// The highlight goes down first and the focus frame last. The pen is set back to the ink before
// each part, because the helpers may change it, and save and restore keep these changes from the
// view's other painting.
void SlotRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QRect row = option.rect;
  if (selected) painter->fillRect(row, option.palette.brush(QPalette::Highlight));
  const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  painter->setPen(ink);

  if (list_->Checkable()) {
    QStyleOptionViewItem check = option;
    check.rect = QRect(row.left() + CheckLeft(), row.top() + (row.height() - SlotList::kCheckSize) / 2,
                       SlotList::kCheckSize, SlotList::kCheckSize);
    // Focus belongs to the whole row and is drawn at the end, so the check box must not show it as
    // well.
    check.state &= ~QStyle::State_HasFocus;
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    check.state |= ticked ? QStyle::State_On : QStyle::State_Off;
    QStyle* style = list_->style();
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, list_);
  }
  painter->setPen(ink);
  PaintNumber(painter, option, index);
  painter->setPen(ink);
  PaintPicture(painter, QRect(row.left() + PictureLeft(), row.top(), list_->PictureWidth(), row.height()),
               index);

  painter->setPen(ink);
  painter->setFont(option.font);
  const QRect text_area(row.left() + TextLeft(), row.top(), row.width() - TextLeft(), row.height());
  painter->drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies the part that both option types share, such as state and palette; the background
    // colour is the focus option's own and is set separately.
    focus.QStyleOption::operator=(option);
    focus.rect = row;
    focus.backgroundColor = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, list_);
  }
  painter->restore();
}

}  // namespace tessaly::window

namespace tessaly::window {

QString TickHeading(const QString& name, int ticked, int rows) {
  const QString heading = QStringLiteral("◆") + name;
  if (rows == 0) return heading;
  return heading + QStringLiteral(" %1/%2").arg(ticked).arg(rows);
}

void ShowTickCount(QLabel* heading, SlotList* list, const QString& name) {
  auto update = [heading, list, name] {
    heading->setText(TickHeading(name, list->TickedCount(), list->count()));
  };
  // With the heading as context object, the connection ends when either widget is destroyed, so
  // the captured pointers are not used after that. The direct call below fills in the heading
  // before the first change.
  QObject::connect(list, &SlotList::TicksChanged, heading, update);
  update();
}

}  // namespace tessaly::window
