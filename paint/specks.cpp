/*
 * Marks lit specks on copies, leaving the shapes' lists as they are. DrawingSpecks marks the
 * drawing's own list at construction and a definition's at its first Of. It keeps references to
 * the shapes and the highlight, so both must outlive it.
 */
#include "paint/specks.h"

namespace tessaly::paint {
namespace {

std::vector<Speck> Marked(const std::vector<Speck>& specks, const SlotHighlight& lit) {
  std::vector<Speck> marked = specks;
  for (Speck& k : marked) k.Lit = lit.Lights(k);
  return marked;
}

}  // namespace

SpeckLists LitSpecks(const ShapeList& shapes, const SlotHighlight& lit) {
  const SpeckLists& s = shapes.Specks;
  return {Marked(s.Solids, lit), Marked(s.Images, lit), Marked(s.Lines, lit),
          Marked(s.Arcs, lit),   Marked(s.Points, lit), Marked(s.Texts, lit)};
}

DrawingSpecks::DrawingSpecks(const DrawingShapes& shapes, const SlotHighlight& lit)
    : shapes_(shapes), lit_(lit), any_(lit.Any()) {
  if (!any_) return;
  own_ = LitSpecks(shapes.Own, lit);
  // Sized once here, so a reference returned by Of stays valid while other definitions are filled
  // in.
  definitions_.resize(shapes.Definitions.size());
  made_.assign(shapes.Definitions.size(), false);
}

const SpeckLists& DrawingSpecks::Own() const { return any_ ? own_ : shapes_.Own.Specks; }

const SpeckLists& DrawingSpecks::Of(size_t definition) {
  if (!any_) return shapes_.Definitions[definition].Specks;
  if (!made_[definition]) {
    definitions_[definition] = LitSpecks(shapes_.Definitions[definition], lit_);
    made_[definition] = true;
  }
  return definitions_[definition];
}

}  // namespace tessaly::paint
