// The specks a pass paints by: each list's own (collected with its objects) when no
// slot is lit, a copy marking the lit ones otherwise.
#pragma once

#include <vector>

#include "jww/shapelist.h"
#include "jww/slotlight.h"

namespace tessaly::paint {

// The specks of `shapes` with the objects whose slots are lit marked.
SpeckLists LitSpecks(const ShapeList& shapes, const SlotHighlight& lit);

// The specks of a drawing's own objects and of each definition, marked once for a
// picture (both passes of a highlight use them) and a definition's only once it is
// placed large enough to show its objects.
class DrawingSpecks {
 public:
  DrawingSpecks(const DrawingShapes& shapes, const SlotHighlight& lit);
  const SpeckLists& Own() const;
  const SpeckLists& Of(size_t definition);

 private:
  const DrawingShapes& shapes_;
  const SlotHighlight& lit_;
  bool any_;  // any slot lit: the marked copies are used
  SpeckLists own_;
  std::vector<SpeckLists> definitions_;
  std::vector<bool> made_;
};

}  // namespace tessaly::paint
