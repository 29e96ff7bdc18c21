#include "window/layout/leastsizes.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>

#include "window/layout/panels.h"
#include "window/side/drawingpane.h"
#include "window/side/slotlist.h"

namespace tessaly::window {
namespace {

// The width of a bar's controls from its left edge: a path box counts at its least
// width, as it stretches with the column; controls aligned to the bar's edges stretch
// too and need nothing of their own.
int BarWidth(const QWidget* bar) {
  int right = 0;
  for (const QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (AlignOf(w) != Align::None) continue;
    const int width = qobject_cast<const QLineEdit*>(w) ? kLeastPathBoxWidth : w->width();
    right = std::max(right, w->x() + width);
  }
  return right;
}

// Room for a few rows, the frame and a horizontal scroll bar.
int LeastListHeight(const SlotList* list) {
  return kLeastListRows * list->RowHeight() + 2 * list->frameWidth() +
         list->horizontalScrollBar()->sizeHint().height();
}

// The width of the bevels of a panel, both sides together.
int BevelsAcross(const Panel* panel) { return panel->width() - panel->AlignRect().width(); }

}  // namespace

void SetColumnLeast(Panel* column) {
  int width = 0;
  int height = BevelsAcross(column);
  for (QWidget* w : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    auto* pane = qobject_cast<DrawingPane*>(w);
    if (pane) pane->setMinimumHeight(kLeastPaneHeight);
    if (AlignOf(w) == Align::None) continue;  // a hidden pane among them
    if (auto* list = qobject_cast<SlotList*>(w)) {
      list->setMinimumHeight(LeastListHeight(list));
      height += list->minimumHeight();
      continue;
    }
    if (pane) {
      height += kLeastPaneHeight;
      continue;
    }
    width = std::max(width, BarWidth(w));
    height += w->height();
  }
  column->setMinimumSize(width + BevelsAcross(column), height);
}

void SetCommandColumnLeast(Panel* column) {
  int margin = column->width();
  int bottom = 0;
  for (const QWidget* w : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    margin = std::min(margin, w->x());
    bottom = std::max(bottom, w->y() + w->height());
  }
  column->setMinimumSize(2 * margin + kLeastCommandWidth, bottom + BevelsAcross(column));
}

}  // namespace tessaly::window
