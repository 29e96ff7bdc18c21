// Two lists of the same slots kept side by side: while linked, scrolling one scrolls
// the other to the same rows, and the row made current in one is brought into view in
// the other, so that slot 27 of the source stands beside slot 27 of the destination.
#pragma once

#include <QObject>

namespace tessaly::window {

class SlotList;

class ScrollLink : public QObject {
  Q_OBJECT
 public:
  ScrollLink(SlotList* first, SlotList* second, QObject* parent);
  // Turning it on brings the second list to the first's rows at once.
  void SetLinked(bool linked);
  bool Linked() const { return linked_; }

 private:
  void Connect(SlotList* from, SlotList* to);
  void FollowScroll(SlotList* from, SlotList* to);
  void FollowCurrent(SlotList* to, int row);

  SlotList* first_;
  SlotList* second_;
  bool linked_ = true;
  bool following_ = false;  // the other list's move must not move this one back
};

}  // namespace tessaly::window
