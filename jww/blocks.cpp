// The block-definition section and the renumbering of block numbers on save.
#include <algorithm>
#include <string>

#include "jww/blocklookup.h"
#include "jww/format.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

// The fewest bytes one definition can take: a class reference, the short attribute
// block, Number, Referenced and Time, an empty name and a zero object count. The
// announced count is a claim; nothing is reserved beyond what the file can hold.
constexpr uint64_t kSmallestDefinitionBytes = 2 + 13 + 12 + 1 + 2;

std::string DefinitionWhat(uint32_t k, const char* part) {
  return std::string(part) + " of block definition " + std::to_string(k);
}

void ReadBlockDef(ArchiveReader& in, int32_t version, uint32_t k, TEntJwwBlockDef& def,
                  ArchiveClassState& state) {
  ReadAnyClassTag(in, state);
  ReadAttr(in, version, def.Attr);
  def.Number = in.U32(DefinitionWhat(k, "the number"));
  def.Referenced = in.I32(DefinitionWhat(k, "the referenced flag"));
  def.Time = in.I32(DefinitionWhat(k, "the time stamp"));
  if (def.Time < 0) {
    // The 64-bit form of the time stamp: its other 8 bytes are dropped and the
    // definition's 1-based position stands in for it.
    in.Skip(8, DefinitionWhat(k, "the long time stamp"));
    def.Time = static_cast<int32_t>(k);
  }
  def.Name = ReadString(in, DefinitionWhat(k, "the name"));
  uint32_t objects = ReadCount(in, DefinitionWhat(k, "the object count"));
  def.EntityCount = static_cast<int32_t>(objects);
  state.Counter += 1;  // the definition object itself takes an archive index
  ReadObjectList(in, version, def, objects, ListOwner::BlockDefinition, state);
}

}  // namespace

int32_t FindBlockDef(const TJwwData& doc, uint32_t number) {
  if (!doc.BlockDefIndexByNumber.empty()) {
    auto it = doc.BlockDefIndexByNumber.find(number);
    if (it == doc.BlockDefIndexByNumber.end()) return -1;
    int32_t index = it->second;
    return index >= 0 && static_cast<size_t>(index) < doc.BlockDefs.size() ? index : -1;
  }
  for (size_t i = 0; i < doc.BlockDefs.size(); ++i) {
    if (doc.BlockDefs[i].Number == number) return static_cast<int32_t>(i);
  }
  return -1;
}

void IndexBlockDefs(TJwwData& doc) {
  doc.BlockDefIndexByNumber.clear();
  doc.BlockDefIndexByNumber.reserve(doc.BlockDefs.size());
  for (size_t i = 0; i < doc.BlockDefs.size(); ++i) {
    doc.BlockDefIndexByNumber.try_emplace(doc.BlockDefs[i].Number, static_cast<int32_t>(i));
  }
}

uint32_t MapBlockNumber(const TJwwData& doc, uint32_t number) {
  int32_t index = FindBlockDef(doc, number);
  if (index < 0) return 0;
  const TEntJwwBlockDef& def = doc.BlockDefs[static_cast<size_t>(index)];
  return def.Used ? static_cast<uint32_t>(def.NewNumber) : number;
}

void ReadBlockDefs(ArchiveReader& in, TJwwData& doc, ArchiveClassState& state) {
  doc.BlockDefs.clear();
  uint32_t count = ReadCount(in, "the block-definition count");
  doc.Header.BlockDefCountRead = static_cast<int32_t>(count);
  if (count == 0) return;
  doc.BlockDefs.reserve(
      static_cast<size_t>(std::min<uint64_t>(count, in.Remaining() / kSmallestDefinitionBytes)));
  for (uint32_t k = 1; k <= count; ++k) {
    ReadBlockDef(in, doc.Header.Version, k, doc.BlockDefs.emplace_back(), state);
  }
}

void WriteBlockDefs(ArchiveWriter& out, const TJwwData& doc, int32_t target,
                    ArchiveClassState& state) {
  // The count written is the number of definitions that follow; after BuildBlockTree
  // it equals UsedBlockDefCount.
  uint32_t used = static_cast<uint32_t>(std::count_if(
      doc.BlockDefs.begin(), doc.BlockDefs.end(), [](const TEntJwwBlockDef& d) { return d.Used; }));
  WriteCount(out, used);
  uint32_t written = 0;
  for (const TEntJwwBlockDef& def : doc.BlockDefs) {
    if (!def.Used) continue;
    ++written;
    WriteClassTag(out, kKindBlockDef, target, state);
    WriteAttr(out, target, def.Attr, kKindBlockDef);
    out.U32(MapBlockNumber(doc, def.Number), DefinitionWhat(written, "the number"));
    out.I32(def.Referenced, DefinitionWhat(written, "the referenced flag"));
    out.I32(def.Time, DefinitionWhat(written, "the time stamp"));
    WriteCleanString(out, def.Name, doc.Form, DefinitionWhat(written, "the name"));
    WriteCount(out, WrittenObjectCount(def, doc.Header.Version, target));
    state.Counter += 1;
    WriteObjectList(out, doc, def, target, state);
  }
}

}  // namespace tessaly
