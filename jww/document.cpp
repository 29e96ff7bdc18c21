/*
 * Empties and sizes a drawing's tables, and keeps two separate records: where reading a damaged
 * file stopped, and the last failure. Clear leaves the tables without entries, so SizeTables has
 * to run before a slot is indexed. The stopping point becomes a failure only while UnreadBytes is
 * nonzero, which makes ConvertRefusal refuse the drawing.
 */
#include "jww/jwwunit.h"

#include <algorithm>
#include <string>
#include <utility>

#include "text/archive.h"

namespace tessaly {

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
  BlockTree_.Reset();
  UsedBlockDefCount = 0;
  BlockDefPlacements = {};
  BlockDefsInNumberOrder = false;
  BlockDefIndexByNumber = {};
  ReadStoppedAt_ = 0;
  ReadFileSize_ = 0;
  ReadStoppedWhy_.clear();
}

void TJwwData::NoteWhereReadingStopped(uint64_t offset, uint64_t file_size, std::string why) {
  ReadFileSize_ = file_size;
  // Kept within the file: offset 120 in a file of 100 bytes is stored as 100.
  ReadStoppedAt_ = std::min(offset, file_size);
  ReadStoppedWhy_ = std::move(why);
}

std::string DamageError(const TJwwData& doc) {
  if (doc.UnreadBytes() == 0) return {};
  return "reading stopped at offset " + HexOffset(doc.ReadStoppedAt_) + " of " +
         HexOffset(doc.ReadFileSize_) + " bytes: " + doc.ReadStoppedWhy_ + "; the " +
         std::to_string(doc.UnreadBytes()) + " bytes after it were not read";
}

Failure DamageFailure(const TJwwData& doc, const std::string& path) {
  Failure f;
  // The default Failure tests false, so callers can use the result directly as a condition.
  if (doc.UnreadBytes() == 0) return f;
  f.Kind = FailureKind::DamagedDrawing;
  f.Path = path;
  f.Offset = doc.ReadStoppedAt_;
  f.UnreadBytes = doc.UnreadBytes();
  f.Detail = DamageError(doc);
  return f;
}

void TJwwData::NoteFailure(Failure failure) {
  LastFailure_ = std::move(failure);
  // Described from the member, since `failure` has been moved from by now.
  LastError_ = LastFailure_.Description();
}

void TJwwData::ForgetFailure() {
  LastFailure_ = Failure{};
  LastError_.clear();
}

namespace {

// `n` entries of initial value, made in place (assign would copy a made one, with
// its strings, into each).
template <typename Entry>
void Fresh(std::vector<Entry>& table, size_t n) {
  // Without this, resize would keep the old values of entries already there.
  table.clear();
  table.resize(n);
}

}  // namespace

void TJwwData::SizeTables() {
  Fresh(LayerGroups, 16);
  Fresh(Layers, 256);
  Fresh(PenColors, 10);
  Fresh(LineTypes, 8);
  Fresh(RandomLines, 5);
  Fresh(DoubleLineTypes, 4);
  Fresh(TextKinds, 10);
  // Slot numbers index directly, so the last slots, 256 here and 32 below, need one entry more.
  Fresh(SxfColors, 257);
  Fresh(SxfLineTypes, 33);
}

const std::vector<TEntJwwBlockTree>& TJwwData::BlockTree() const {
  return BlockTree_.Get([&] { return GrowBlockTree(*this); });
}

void TJwwData::Release() {
  // Must come before Clear, which drops the definitions themselves.
  for (TEntJwwBlockDef& def : BlockDefs) def.ClearLists();
  Clear();
}

}  // namespace tessaly
