/*
 * Keeps two slot lists on the same rows by listening to the scroll bar and current row of both. A
 * guard flag shared by both directions is up while the link moves a list, so the signal that move
 * causes is not sent back.
 */
#include "window/side/scrolllink.h"

#include <QScrollBar>

#include "window/side/slotlist.h"

namespace tessaly::window {

ScrollLink::ScrollLink(SlotList* first, SlotList* second, QObject* parent)
    : QObject(parent), first_(first), second_(second) {
  Connect(first, second);
  Connect(second, first);
}

void ScrollLink::Connect(SlotList* from, SlotList* to) {
  connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this, from, to] { FollowScroll(from, to); });
  connect(from, &QListWidget::currentRowChanged, this, [this, to](int row) { FollowCurrent(to, row); });
}

void ScrollLink::SetLinked(bool linked) {
  linked_ = linked;
  if (linked_) FollowScroll(first_, second_);
}

// The same top row: both lists have rows of one height.
void ScrollLink::FollowScroll(SlotList* from, SlotList* to) {
  if (!linked_ || following_) return;
  following_ = true;
  to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
  following_ = false;
}

void ScrollLink::FollowCurrent(SlotList* to, int row) {
  // Row -1 means no current row, and the other list may be shorter; item(row) would be null for
  // both.
  if (!linked_ || following_ || row < 0 || row >= to->count()) return;
  following_ = true;
  to->scrollToItem(to->item(row), QAbstractItemView::EnsureVisible);
  following_ = false;
}

}  // namespace tessaly::window
