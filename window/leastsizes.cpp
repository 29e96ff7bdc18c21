#include "window/leastsizes.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>

#include "window/panels.h"
#include "window/slotlist.h"

namespace tessaly::window {
namespace {

template <typename T = QWidget>
T* Child(QWidget* form, const char* name) {
  return form->findChild<T*>(QString::fromLatin1(name));
}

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

// A side column: as wide as its widest bar, as high as its bars, splitters and lists
// at their least heights.
void SetColumnLeast(Panel* column) {
  int width = 0;
  int height = BevelsAcross(column);
  for (QWidget* w : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (AlignOf(w) == Align::None) continue;
    if (auto* list = qobject_cast<SlotList*>(w)) {
      list->setMinimumHeight(LeastListHeight(list));
      height += list->minimumHeight();
      continue;
    }
    width = std::max(width, BarWidth(w));
    height += w->height();
  }
  column->setMinimumSize(width + BevelsAcross(column), height);
}

// The middle column: its buttons at least kLeastCommandWidth wide with their margin on
// both sides, and as high as they reach.
void SetCommandColumnLeast(Panel* column) {
  int margin = column->width();
  int bottom = 0;
  for (const QWidget* w : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    margin = std::min(margin, w->x());
    bottom = std::max(bottom, w->y() + w->height());
  }
  column->setMinimumSize(2 * margin + kLeastCommandWidth, bottom + BevelsAcross(column));
}

}  // namespace

void SetLeastSizes(QWidget* form) {
  auto* source = Child<Panel>(form, "Panel1");
  auto* destination = Child<Panel>(form, "Panel2");
  auto* commands = Child<Panel>(form, "Panel3");
  SetColumnLeast(source);
  SetColumnLeast(destination);
  SetCommandColumnLeast(commands);
  const int width = source->minimumWidth() + Child(form, "Splitter1")->width() +
                    commands->minimumWidth() + Child(form, "Splitter2")->width() +
                    destination->minimumWidth();
  const int height = Child<QStatusBar>(form, "StatusBar1")->height() +
                     std::max({source->minimumHeight(), destination->minimumHeight(),
                               commands->minimumHeight()});
  form->setMinimumSize(width, height);
}

}  // namespace tessaly::window
