// The entity lists of a loaded drawing: records decoded from the kept file, one kind
// at a time, when they are first asked for.
//
// Each kind is decoded once (RunOnce), by its first reader; a reader that comes
// meanwhile waits. Decoding a kind writes only that kind's vector, so readers of
// other kinds go on undisturbed.
#include <algorithm>
#include <new>

#include "jww/format.h"
#include "text/hugepages.h"

namespace tessaly {
namespace {

// Calls visit(&RecordLists::Lines) or the member of another kind (1..7).
template <class Visit>
void VisitMember(int32_t kind, Visit visit) {
  switch (kind) {
    case kKindLine: return visit(&RecordLists::Lines);
    case kKindArc: return visit(&RecordLists::Arcs);
    case kKindPoint: return visit(&RecordLists::Points);
    case kKindText: return visit(&RecordLists::Texts);
    case kKindDimension: return visit(&RecordLists::Dimensions);
    case kKindSolid: return visit(&RecordLists::Solids);
    case kKindBlockInsert: return visit(&RecordLists::BlockInserts);
    default: return;
  }
}

// Calls visit(lists.Lines) or the vector of another kind.
template <class Lists, class Visit>
void VisitKind(Lists& lists, int32_t kind, Visit visit) {
  VisitMember(kind, [&](auto member) { visit(lists.*member); });
}

void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwLine& r) { ReadLine(in, version, r); }
void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwArc& r) { ReadArc(in, version, r); }
void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwPoint& r) { ReadPoint(in, version, r); }
void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwText& r) { ReadText(in, version, r); }
void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwDimension& r) {
  ReadDimension(in, version, r);
}
void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwSolid& r) { ReadSolid(in, version, r); }
void ReadRecord(ArchiveReader& in, int32_t version, TEntJwwBlockInsert& r) {
  ReadBlockInsert(in, version, r);
}

constexpr int32_t kKinds[] = {kKindLine,      kKindArc,   kKindPoint,      kKindText,
                              kKindDimension, kKindSolid, kKindBlockInsert};

}  // namespace

size_t TEntJwwEntityLists::Count(int32_t kind) const {
  if (kind < kKindLine || kind > kKindBlockInsert) return 0;
  if (kept_) return kept_counts_[static_cast<size_t>(kind)];
  size_t n = 0;
  VisitKind(records_, kind, [&](const auto& list) { n = list.size(); });
  return n;
}

size_t TEntJwwEntityLists::RecordCount() const {
  size_t n = 0;
  for (int32_t kind : kKinds) n += Count(kind);
  return n;
}

bool TEntJwwEntityLists::IsDecoded(int32_t kind) const {
  return !kept_ || decoded_[static_cast<size_t>(kind)].Done();
}

void TEntJwwEntityLists::ClearLists() {
  EntityCount = 0;
  order_ = {};
  bodies_ = {};
  insert_numbers_ = {};
  kept_.reset();
  kept_counts_ = {};
  records_ = {};
  for (RunOnce& decoded : decoded_) decoded.Set(false);
}

void TEntJwwEntityLists::KeepFile(std::shared_ptr<const KeptFile> file, size_t expected) {
  ClearLists();
  kept_ = std::move(file);
  order_.reserve(expected);
  bodies_.reserve(expected);
  PreferHugePages(order_.data(), order_.capacity() * sizeof(TEntJwwOrder));
  PreferHugePages(bodies_.data(), bodies_.capacity() * sizeof(uint32_t));
}

const RecordLists& TEntJwwEntityLists::Decoded(int32_t kind) const {
  if (kept_) decoded_[static_cast<size_t>(kind)].Run([&] { DecodeKind(kind); });
  return records_;
}

// The bodies lie in the file in the order of the list, so one reader moves forward
// from each to the next (all of the file is in its buffer). The scan that kept them
// has checked every one whole.
void TEntJwwEntityLists::DecodeKind(int32_t kind) const {
  const KeptFile& file = *kept_;
  ArchiveReader in = ArchiveReader::FromMemory(file.Bytes.get(), file.Size);
  VisitKind(records_, kind, [&](auto& list) {
    list.clear();
    list.reserve(kept_counts_[static_cast<size_t>(kind)]);
    PreferHugePages(list.data(), list.capacity() * sizeof(list[0]));
    if (file.DecodesRunOutOfMemory) throw std::bad_alloc();
    for (size_t i = 0; i < order_.size(); ++i) {
      if (order_[i].Kind != kind) continue;
      in.TakeBuffered(static_cast<size_t>(bodies_[i] - in.Offset()));
      ReadRecord(in, file.Version, list.emplace_back());
    }
  });
}

void TEntJwwEntityLists::DecodeAll() const {
  for (int32_t kind : kKinds) Decoded(kind);
}

TEntJwwEntityLists& TEntJwwEntityLists::Own() {
  if (!kept_) return *this;
  DecodeAll();
  kept_.reset();
  bodies_ = {};
  insert_numbers_ = {};
  kept_counts_ = {};
  return *this;
}

void TEntJwwEntityLists::CopyFrom(const TEntJwwEntityLists& other) {
  EntityCount = other.EntityCount;
  order_ = other.order_;
  bodies_ = other.bodies_;
  insert_numbers_ = other.insert_numbers_;
  kept_ = other.kept_;
  kept_counts_ = other.kept_counts_;
  for (int32_t kind : kKinds) {
    const bool decoded = other.IsDecoded(kind);
    VisitMember(kind, [&](auto member) {
      auto& list = records_.*member;
      if (decoded) {
        list = other.records_.*member;
      } else {
        list = {};
      }
    });
    decoded_[static_cast<size_t>(kind)].Set(decoded);
  }
}

}  // namespace tessaly
