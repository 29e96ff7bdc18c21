#include "jww/jwwunit.h"

namespace tessaly {

void TEntJwwEntityLists::ClearLists() {
  EntityCount = 0;
  EntityOrder = {};
  Lines = {};
  Arcs = {};
  Points = {};
  Texts = {};
  Dimensions = {};
  Solids = {};
  BlockInserts = {};
}

size_t TEntJwwEntityLists::RecordCount() const {
  return Lines.size() + Arcs.size() + Points.size() + Texts.size() + Dimensions.size() +
         Solids.size() + BlockInserts.size();
}

void TJwwData::Clear() {
  ClearLists();
  Header = TEntJwwHeader{};
  Form = StringForm::ShiftJis;
  LayerGroups = {};
  Layers = {};
  PenColors = {};
  LineTypes = {};
  RandomLines = {};
  DoubleLineTypes = {};
  SxfColors = {};
  SxfLineTypes = {};
  TextKinds = {};
  BlockDefs = {};
  BlockTree = {};
  UsedBlockDefCount = 0;
  BlockDefPlacements = {};
  BlockDefIndexByNumber = {};
}

void TJwwData::Release() {
  for (TEntJwwBlockDef& def : BlockDefs) def.ClearLists();
  Clear();
}

}  // namespace tessaly
