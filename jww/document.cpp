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

void TJwwData::SizeTables() {
  LayerGroups.assign(16, {});
  Layers.assign(256, {});
  PenColors.assign(10, {});
  LineTypes.assign(8, {});
  RandomLines.assign(5, {});
  DoubleLineTypes.assign(4, {});
  TextKinds.assign(10, {});
  SxfColors.assign(257, {});
  SxfLineTypes.assign(33, {});
}

void TJwwData::Release() {
  for (TEntJwwBlockDef& def : BlockDefs) def.ClearLists();
  Clear();
}

}  // namespace tessaly
