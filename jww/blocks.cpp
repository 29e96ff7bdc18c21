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

void ReadBlockDef(ArchiveReader& in, int32_t version, uint32_t k, TEntJwwBlockDef& def,
                  ArchiveClassState& state) {
  ReadAnyClassTag(in, state);
  ReadAttr(in, version, def.Attr);
  def.Number = in.U32(What("the number of block definition ", k));
  def.Referenced = in.I32(What("the referenced flag of block definition ", k));
  def.Time = in.I32(What("the time stamp of block definition ", k));
  if (def.Time < 0) {
    // The 64-bit form of the time stamp: its other 8 bytes are dropped and the
    // definition's 1-based position stands in for it.
    in.Skip(8, What("the long time stamp of block definition ", k));
    def.Time = static_cast<int32_t>(k);
  }
  def.Name = ReadString(in, What("the name of block definition ", k));
  uint32_t objects = ReadCount(in, What("the object count of block definition ", k));
  state.Counter += 1;  // the definition object itself takes an archive index
  // An empty definition gets no lists at all.
  if (objects > 0) {
    ReadObjectList(in, version, def.Lists(), objects, state);
  }
}

}  // namespace

int32_t FindBlockDef(const TJwwData& doc, uint32_t number) {
  const auto& defs = doc.BlockDefs;
  if (doc.BlockDefsInNumberOrder) {
    // Definitions numbered first, first + 1, ... (as every writer numbers them): the
    // number is its own index. Sorted numbers that rise by one at each of i steps hold
    // no repeat before i, so defs[i] is the first with its number.
    if (!defs.empty() && number >= defs[0].Number) {
      const size_t guess = number - defs[0].Number;
      if (guess < defs.size() && defs[guess].Number == number) return static_cast<int32_t>(guess);
    }
    auto it = std::lower_bound(defs.begin(), defs.end(), number,
                               [](const TEntJwwBlockDef& d, uint32_t n) { return d.Number < n; });
    return it != defs.end() && it->Number == number ? static_cast<int32_t>(it - defs.begin())
                                                    : -1;
  }
  const auto& index = doc.BlockDefIndexByNumber;
  if (!index.empty()) {
    auto number_at = [&](int32_t i) {
      return i >= 0 && static_cast<size_t>(i) < defs.size() ? defs[static_cast<size_t>(i)].Number
                                                            : UINT32_MAX;
    };
    auto it = std::lower_bound(index.begin(), index.end(), number,
                               [&](int32_t i, uint32_t n) { return number_at(i) < n; });
    return it != index.end() && number_at(*it) == number ? *it : -1;
  }
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].Number == number) return static_cast<int32_t>(i);
  }
  return -1;
}

void IndexBlockDefs(TJwwData& doc) {
  const auto& defs = doc.BlockDefs;
  doc.BlockDefIndexByNumber.clear();
  doc.BlockDefsInNumberOrder = std::is_sorted(
      defs.begin(), defs.end(),
      [](const TEntJwwBlockDef& a, const TEntJwwBlockDef& b) { return a.Number < b.Number; });
  if (doc.BlockDefsInNumberOrder) return;
  auto& index = doc.BlockDefIndexByNumber;
  index.resize(defs.size());
  for (size_t i = 0; i < defs.size(); ++i) index[i] = static_cast<int32_t>(i);
  // Stable: among equal numbers the first stored comes first, and lower_bound finds it.
  std::stable_sort(index.begin(), index.end(), [&](int32_t a, int32_t b) {
    return defs[static_cast<size_t>(a)].Number < defs[static_cast<size_t>(b)].Number;
  });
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
    WriteAttr(out, WriteTarget(target, doc.Context), def.Attr, kKindBlockDef);
    out.U32(MapBlockNumber(doc, def.Number), What("the number of block definition ", written));
    out.I32(def.Referenced, What("the referenced flag of block definition ", written));
    out.I32(def.Time, What("the time stamp of block definition ", written));
    WriteCleanString(out, def.Name, doc.Form, What("the name of block definition ", written));
    WriteCount(out, WrittenObjectCount(def.Lists(), doc.Header.Version, target));
    state.Counter += 1;
    WriteObjectList(out, doc, def.Lists(), target, state);
  }
}

}  // namespace tessaly
