// Framing of the entity part: object counts, class tags, the archive index that
// classes and objects share, and the order in which objects are held and written
// back. The same framing serves the drawing's own list and every block definition's
// list, with one ArchiveClassState carried through both.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "jww/format.h"
#include "jww/vocabulary.h"
#include "text/hugepages.h"

namespace tessaly {
namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kLongClassRefTag = 0x7FFF;
constexpr uint16_t kShortClassRefBase = 0x8000;
constexpr uint32_t kLongClassRefBit = 0x80000000u;
constexpr uint16_t kLongCountMark = 0xFFFF;
// Longer class names do not occur; a longer one marks a damaged file.
constexpr size_t kMaxClassNameBytes = 2048;

// Class names in the file, by kind code (0: no object).
constexpr std::string_view kClassNames[9] = {
    "",           "CDataSen",   "CDataEnko",  "CDataTen", "CDataMoji",
    "CDataSunpou", "CDataSolid", "CDataBlock", "CDataList",
};

int32_t KindOfClassName(std::string_view name) {
  for (int32_t kind = kKindLine; kind <= kKindBlockInsert; ++kind)
    if (kClassNames[kind] == name) return kind;
  return kKindNone;
}

// The kind whose class received `class_index` when it was defined, or none.
int32_t KindOfClassIndex(const ArchiveClassState& state, uint32_t class_index) {
  if (class_index == 0) return kKindNone;  // 0 marks a slot not yet defined
  // Without a branch per kind: the kinds of a drawing's objects follow no pattern
  // that a branch could predict. Every class has an index of its own, so at most
  // one kind matches.
  int32_t kind = kKindNone;
  for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k)
    kind |= state.Slots[static_cast<size_t>(k)] == class_index ? k : 0;
  return kind;
}

// Reads the schema and name of a new-class tag into `name` (at least
// kMaxClassNameBytes long) and returns the name's length.
size_t ReadNewClassName(ArchiveReader& in, char* name) {
  in.U16("the schema of a class");
  uint16_t length = in.U16("the name length of a class");
  if (length > kMaxClassNameBytes) {
    throw IoError(0, in.Offset(),
                  "class name of " + std::to_string(length) + " bytes at offset " +
                      HexOffset(in.Offset()) + " is longer than the 2048 bytes allowed");
  }
  in.Read(name, length, "the name of a class");
  return length;
}

// The rest of a new-class tag: the class takes the next archive index, and its kind
// slot when the name is one of ours.
int32_t ReadNewObjectClass(ArchiveReader& in, ArchiveClassState& state) {
  char name[kMaxClassNameBytes];
  size_t length = ReadNewClassName(in, name);
  int32_t kind = KindOfClassName(std::string_view(name, length));
  if (kind != kKindNone) state.Slots[static_cast<size_t>(kind)] = state.Counter;
  ++state.Counter;
  return kind;
}

// Reads one class tag and returns the kind of the object that follows it (0 for a
// class this program does not know). A new class takes an archive index even when
// its name is not recognised.
int32_t ReadObjectClassTag(ArchiveReader& in, ArchiveClassState& state) {
  uint16_t tag = in.U16("a class tag");
  if (tag == kNewClassTag) return ReadNewObjectClass(in, state);
  if (tag == kLongClassRefTag) {
    return KindOfClassIndex(state, in.U32("a class reference") & ~kLongClassRefBit);
  }
  // A tag below 0x8000 would be a negative index, which names no class.
  if (tag < kShortClassRefBase) return kKindNone;
  return KindOfClassIndex(state, tag - kShortClassRefBase);
}

// How far the reading of one object list has come, for sizing its record lists.
struct ListProgress {
  uint32_t announced = 0;  // objects the list's count announces
  uint32_t done = 0;       // objects read so far
  uint64_t bytes_left = 0;
};

// The fewest bytes an object of each kind takes in any version (a two-byte class
// reference and the 13-byte attribute block included): what bounds the number of
// records the rest of a file can still hold.
constexpr uint64_t kMinObjectBytes[8] = {1, 47, 75, 35, 85, 143, 79, 59};
// Objects read before the list's mix of kinds is taken as known.
constexpr uint32_t kMixSample = 4096;

// Gives a full record list room for the records still to come. Left to itself a
// vector doubles: every record is copied about once more and the memory touched is
// about twice the list's final size, and on a large drawing those fresh pages cost
// more than the parsing itself. Once the first objects show the list's mix, a list
// that fills up gets room for its share of all the objects announced. The count is
// only a claim: the room never exceeds what the bytes left in the file can hold (so
// a damaged count reserves at most address space in proportion to the file, and
// only what is read is touched), and an estimate that falls short costs one more
// growth of at least half the size. The new room is asked to be backed by huge pages
// before the first record is written into it (PreferHugePages).
template <typename Record>
void MakeRoom(std::vector<Record>& list, int32_t kind, const ListProgress& progress) {
  const size_t size = list.size();
  if (size < list.capacity() || progress.done < kMixSample) return;
  uint64_t share = uint64_t{size} * progress.announced / progress.done;
  uint64_t wanted = std::max<uint64_t>(share + share / 16, size + size / 2);
  uint64_t can_hold = std::min<uint64_t>(progress.announced - progress.done,
                                         progress.bytes_left / kMinObjectBytes[kind]);
  list.reserve(static_cast<size_t>(std::max<uint64_t>(std::min(wanted, size + can_hold), size + 1)));
  PreferHugePages(list.data(), list.capacity() * sizeof(Record));
}

// Appends a record to `list` and reads its body. A body that cannot be read is
// dropped with its element, its reason kept in `why`; the caller goes on with the
// next object.
template <typename Record, typename ReadBody>
bool ReadRecordInto(std::vector<Record>& list, int32_t kind, const ListProgress& progress,
                    int32_t& index, std::string& why, ReadBody read_body) {
  MakeRoom(list, kind, progress);
  list.emplace_back();
  try {
    read_body(list.back());
  } catch (const IoError& e) {
    list.pop_back();
    why = e.what();
    return false;
  }
  index = static_cast<int32_t>(list.size() - 1);
  return true;
}

bool ReadObjectBody(ArchiveReader& in, int32_t version, int32_t kind, TEntJwwEntityLists& lists,
                    const ListProgress& progress, int32_t& index, std::string& why) {
  auto into = [&](auto& list, auto read_body) {
    return ReadRecordInto(list, kind, progress, index, why, read_body);
  };
  switch (kind) {
    case kKindLine:
      return into(lists.EditLines(), [&](auto& r) { ReadLine(in, version, r); });
    case kKindArc:
      return into(lists.EditArcs(), [&](auto& r) { ReadArc(in, version, r); });
    case kKindPoint:
      return into(lists.EditPoints(), [&](auto& r) { ReadPoint(in, version, r); });
    case kKindText:
      return into(lists.EditTexts(), [&](auto& r) { ReadText(in, version, r); });
    case kKindDimension:
      return into(lists.EditDimensions(), [&](auto& r) { ReadDimension(in, version, r); });
    case kKindSolid:
      return into(lists.EditSolids(), [&](auto& r) { ReadSolid(in, version, r); });
    case kKindBlockInsert:
      return into(lists.EditBlockInserts(), [&](auto& r) { ReadBlockInsert(in, version, r); });
    default:
      return false;
  }
}

// Room for the objects a list announces, no more than the rest of the file can hold.
size_t ObjectsTheRestCanHold(const ArchiveReader& in, uint32_t count) {
  return static_cast<size_t>(std::min<uint64_t>(count, in.Remaining() / kMinObjectBytes[kKindPoint]));
}

[[noreturn, gnu::cold]] void FailTooManyObjects(uint64_t record_start) {
  throw IoError(EFBIG, record_start, "more objects of one kind than a drawing can hold");
}

inline void CheckOrderIndex(int64_t index, uint64_t record_start) {
  if (index > kMaxOrderIndex) FailTooManyObjects(record_start);
}

// A record that was cut off: a short read leaves the reader at the end of the file,
// so whatever followed the first dropped record's start is gone with it.
void NoteDropped(ArchiveClassState& state, uint64_t record_start, std::string why) {
  if (record_start < state.DroppedAt) {
    state.DroppedAt = record_start;
    state.DroppedWhy = std::move(why);
  }
}

// Decodes one body into a list of its own, for what the decoder says about it; true
// when it reads whole after all.
bool DecodesWhole(ArchiveReader& in, int32_t version, int32_t kind, std::string& why) {
  TEntJwwEntityLists scratch;
  int32_t index = 0;
  return ReadObjectBody(in, version, kind, scratch, ListProgress{}, index, why);
}

void WriteObjectBody(ArchiveWriter& out, const TJwwData& doc, const TEntJwwEntityLists& lists,
                     TEntJwwOrder entry, int32_t version, ArchiveClassState& state) {
  const auto i = static_cast<size_t>(entry.Index);
  const WriteTarget target(version, doc.Context);
  switch (entry.Kind) {
    case kKindLine: return WriteLine(out, target, lists.Lines()[i]);
    case kKindArc: return WriteArc(out, target, lists.Arcs()[i]);
    case kKindPoint: return WritePoint(out, target, lists.Points()[i]);
    case kKindText: return WriteText(out, target, doc.Form, lists.Texts()[i]);
    case kKindDimension:
      return WriteDimension(out, target, doc.Header.Version, doc.Form, lists.Dimensions()[i],
                            state);
    case kKindSolid: return WriteSolid(out, target, lists.Solids()[i]);
    case kKindBlockInsert: return WriteBlockInsert(out, doc, version, lists.BlockInserts()[i]);
    default: return;
  }
}

}  // namespace

// ---- counts and class tags ----

uint32_t ReadCount(ArchiveReader& in, const What& what) {
  uint16_t count = in.U16(what);
  if (count != kLongCountMark) return count;
  return in.U32(what);
}

void WriteCount(ArchiveWriter& out, uint32_t count) {
  if (count < kLongCountMark) {
    out.U16(static_cast<uint16_t>(count), "an object count");
    return;
  }
  out.U16(kLongCountMark, "an object count");
  out.U32(count, "an object count");
}

void WriteClassRef(ArchiveWriter& out, uint32_t class_index) {
  if (class_index < kLongClassRefTag) {
    out.U16(static_cast<uint16_t>(kShortClassRefBase + class_index), "a class reference");
    return;
  }
  out.U16(kLongClassRefTag, "a class reference");
  out.U32(class_index | kLongClassRefBit, "a class reference");
}

void WriteClassTag(ArchiveWriter& out, int32_t kind, int32_t version, ArchiveClassState& state) {
  uint32_t& slot = state.Slots[static_cast<size_t>(kind)];
  if (slot != 0) {
    WriteClassRef(out, slot);
    return;
  }
  std::string_view name = kClassNames[kind];
  out.U16(kNewClassTag, "a class tag");
  out.U16(static_cast<uint16_t>(version), "the schema of a class");
  out.U16(static_cast<uint16_t>(name.size()), "the name length of a class");
  out.Write(name.data(), name.size(), "the name of a class");
  slot = state.Counter++;
}

bool ClassTagWrittenAs(const ArchiveClassState& state, int32_t kind, const uint8_t* stored) {
  const uint32_t slot = state.Slots[static_cast<size_t>(kind)];
  if (slot == 0 || slot >= kLongClassRefTag) return false;
  uint16_t tag = 0;
  std::memcpy(&tag, stored, sizeof tag);
  return tag == kShortClassRefBase + slot;
}

void ReadAnyClassTag(ArchiveReader& in, ArchiveClassState& state) {
  uint16_t tag = in.U16("a class tag");
  if (tag == kNewClassTag) {
    char name[kMaxClassNameBytes];
    ReadNewClassName(in, name);
    ++state.Counter;
  } else if (tag == kLongClassRefTag) {
    in.U32("a class reference");
  }
}

// ---- object lists ----

namespace {

// Decodes every object into the records of `lists` (a drawing whose file is not kept).
void DecodeObjectList(ArchiveReader& in, int32_t version, TEntJwwEntityLists& lists,
                      uint32_t count, ArchiveClassState& state) {
  std::vector<TEntJwwOrder>& order = lists.EditEntityOrder();
  // The order gets one entry per object: room for as many as the count announces and
  // the rest of the file can hold. The record lists are sized as they fill (MakeRoom).
  order.reserve(ObjectsTheRestCanHold(in, count));
  PreferHugePages(order.data(), order.capacity() * sizeof(TEntJwwOrder));
  ListProgress progress;
  progress.announced = count;
  for (uint32_t done = 0; done < count;) {
    // Every pass reads a tag of at least two bytes, so a damaged file reaches its
    // end and fails instead of looping.
    const uint64_t record_start = in.Offset();
    int32_t kind = ReadObjectClassTag(in, state);
    if (kind == kKindNone) continue;
    progress.done = done;
    progress.bytes_left = in.Remaining();
    int32_t index = 0;
    std::string why;
    if (ReadObjectBody(in, version, kind, lists, progress, index, why)) {
      CheckOrderIndex(index, record_start);
      order.push_back(TEntJwwOrder::Of(kind, index));
    } else {
      NoteDropped(state, record_start, std::move(why));
    }
    ++done;
    ++state.Counter;
  }
}

// What the scan needs of each class of ours, found by the low bits of its short
// reference: one look-up gives the kind and the size of a body without strings. The
// look-up and the size are the chain that every object waits for, so they are kept to
// two loads. A class whose place another took goes the general way.
class ScanClasses {
 public:
  struct Class {
    uint32_t Tag = UINT32_MAX;  // the class's short reference; no tag is UINT32_MAX
    int32_t Kind = kKindNone;
    FixedForm Form;
  };

  ScanClasses(const ArchiveClassState& state, const BodySizes& sizes) {
    for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k) {
      const uint32_t index = state.Slots[static_cast<size_t>(k)];
      if (index == 0 || index >= kLongClassRefTag) continue;
      Class& c = classes_[index & kMask];
      if (c.Tag != UINT32_MAX) continue;
      c.Tag = kShortClassRefBase + index;
      c.Kind = k;
      c.Form = sizes.Forms[static_cast<size_t>(k)];
    }
  }
  const Class& For(uint16_t tag) const { return classes_[tag & kMask]; }

 private:
  static constexpr size_t kMask = 15;
  std::array<Class, kMask + 1> classes_{};
};

// Adds the object whose body lies whole in the kept file at `at` (and in memory at
// `body`) to `lists`; `record_start` is where its class tag begins.
void AddScanned(TEntJwwEntityLists& lists, const BodySizes& sizes, int32_t kind, uint64_t at,
                const uint8_t* body, uint64_t record_start) {
  const auto offset = static_cast<uint32_t>(at);
  const size_t index = kind == kKindBlockInsert
                           ? lists.AddKeptInsert(offset, StoredBlockNumberAt(sizes, body))
                           : lists.AddKeptObject(kind, offset);
  CheckOrderIndex(static_cast<int64_t>(index), record_start);
}

// Takes the usual objects one after another, up to `left` of them, without the
// reader's checks and messages: a short reference to a class of ours and a body that
// lies whole in what is read. Stops, with that object not taken, at anything else (the
// general path below reads it). Returns the number taken.
uint32_t ScanSoundRun(ArchiveReader& in, const BodySizes& sizes, TEntJwwEntityLists& lists,
                      ArchiveClassState& state, uint32_t left) {
  const ScanClasses classes(state, sizes);
  const uint8_t* const begin = in.PeekBuffered(0);
  const uint8_t* const end = begin + in.Buffered();
  const uint64_t begin_offset = in.Offset();
  const uint8_t* p = begin;
  uint32_t taken = 0;
  while (taken < left && end - p >= 2) {
    uint16_t tag = 0;
    std::memcpy(&tag, p, 2);
    const uint8_t* body = p + 2;
    const auto avail = static_cast<size_t>(end - body);
    const ScanClasses::Class& c = classes.For(tag);
    const bool known = c.Tag == tag;
    int32_t kind = c.Kind;
    if (!known) {
      if (tag < kShortClassRefBase || tag == kNewClassTag) break;
      kind = KindOfClassIndex(state, tag - kShortClassRefBase);
      if (kind == kKindNone) break;
    }
    // A body without strings is sized from the class's entry, saving a look-up.
    const size_t bytes = known && c.Form.Base != 0 && c.Form.Base <= avail
                             ? FixedFormBytes(c.Form, body)
                             : BodyBytes(sizes, body, avail, kind);
    if (bytes == 0 || bytes > avail) break;
    const uint64_t record_start = begin_offset + static_cast<uint64_t>(p - begin);
    AddScanned(lists, sizes, kind, record_start + 2, body, record_start);
    p = body + bytes;
    ++taken;
  }
  in.TakeBuffered(static_cast<size_t>(p - begin));
  state.Counter += taken;
  return taken;
}

// How far ahead of the scan a file being read into memory is read: the scan then
// finds the bytes in the cache.
constexpr size_t kScanAhead = size_t{1} << 18;

// Finds where each object's body lies in the kept file and moves past it without
// decoding it (TEntJwwEntityLists decodes the records when they are asked for). A
// body that does not fit whole is handed to its decoder, which raises the error it
// raises when reading eagerly, and is dropped as it is there.
void ScanObjectList(ArchiveReader& in, int32_t version, TEntJwwEntityLists& lists,
                    uint32_t count, ArchiveClassState& state) {
  lists.KeepFile(state.Kept, ObjectsTheRestCanHold(in, count));
  lists.EntityCount = static_cast<int32_t>(count);
  const BodySizes sizes = BodySizesFor(version);
  for (uint32_t done = 0; done < count;) {
    in.FillAhead(kScanAhead);
    const uint32_t taken = ScanSoundRun(in, sizes, lists, state, count - done);
    done += taken;
    if (done == count) break;
    if (taken != 0) continue;  // a body that runs past what is read yet, or anything else
    const uint64_t record_start = in.Offset();
    int32_t kind = ReadObjectClassTag(in, state);
    if (kind == kKindNone) continue;
    const uint64_t body = in.Offset();
    // A body larger than the stretch read ahead is read through the decoder, which
    // reads on as far as it needs.
    const size_t bytes = BodyBytes(sizes, in.PeekBuffered(0), in.Buffered(), kind);
    std::string why;
    if (bytes != 0 || DecodesWhole(in, version, kind, why)) {
      if (bytes != 0) in.TakeBuffered(bytes);
      // The body is in the kept file now, whichever way it was taken.
      AddScanned(lists, sizes, kind, body, state.Kept->Bytes.get() + body, record_start);
    } else {
      NoteDropped(state, record_start, std::move(why));
    }
    ++done;
    ++state.Counter;
  }
}

}  // namespace

void ReadObjectList(ArchiveReader& in, int32_t version, TEntJwwEntityLists& lists,
                    uint32_t count, ArchiveClassState& state) {
  if (state.Kept) {
    ScanObjectList(in, version, lists, count, state);
  } else {
    lists.EntityCount = static_cast<int32_t>(count);
    DecodeObjectList(in, version, lists, count, state);
  }
}

uint32_t WrittenObjectCount(const TEntJwwEntityLists& lists, int32_t doc_version,
                            int32_t target) {
  auto count = static_cast<uint32_t>(lists.RecordCount());
  // Only a dimension of a 4.20-or-later drawing saved below 4.20 is split.
  if (target >= kSlotTablesVersion || doc_version < kSlotTablesVersion) return count;
  const std::vector<TEntJwwDimension>& dimensions = lists.Dimensions();
  for (const TEntJwwOrder& entry : lists.EntityOrder()) {
    if (entry.Kind != kKindDimension) continue;
    const auto i = static_cast<size_t>(entry.Index);
    if (i < dimensions.size() && SplitsDimension(dimensions[i], doc_version, target)) count += 6;
  }
  return count;
}

void WriteObjectList(ArchiveWriter& out, const TJwwData& doc, const TEntJwwEntityLists& lists,
                     int32_t target, ArchiveClassState& state) {
  if (lists.Kept()) {
    WriteKeptObjectList(out, doc, lists, target, state);
    return;
  }
  for (const TEntJwwOrder& entry : lists.EntityOrder()) {
    if (entry.Kind < kKindLine || entry.Kind > kKindBlockInsert) continue;
    if (entry.Index < 0 || static_cast<size_t>(entry.Index) >= lists.Count(entry.Kind)) {
      throw IoError(EINVAL, out.Offset(), "the object order names a record that does not exist");
    }
    WriteClassTag(out, entry.Kind, target, state);
    WriteObjectBody(out, doc, lists, entry, target, state);
    ++state.Counter;
  }
}

// ---- the entity part ----

void ReadEntities(TJwwData& doc, ArchiveReader& in, std::shared_ptr<const KeptFile> kept) {
  ArchiveClassState state;
  state.Kept = std::move(kept);
  const int32_t version = doc.Header.Version;
  uint32_t count = ReadCount(in, "the object count of the drawing");
  ReadObjectList(in, version, doc, count, state);
  ReadBlockDefs(in, doc, state);
  uint64_t stopped = in.Offset();
  std::string why = "the drawing's last section ends there";
  if (version >= 700) {
    if (doc.Context.BindImagesEnabled) {
      stopped = ReadBindImages(in, doc.Context, &why);
    } else {
      stopped = SkipBindImages(in, why);
    }
  }
  if (state.DroppedAt < stopped) {
    stopped = state.DroppedAt;
    why = "a record that begins there was cut off and dropped (" + state.DroppedWhy + ")";
  }
  doc.NoteWhereReadingStopped(stopped, in.Size(), why);
}

void WriteEntities(const TJwwData& doc, ArchiveWriter& out, int32_t version) {
  ArchiveClassState state;
  WriteCount(out, WrittenObjectCount(doc, doc.Header.Version, version));
  WriteObjectList(out, doc, doc, version, state);
  WriteBlockDefs(out, doc, version, state);
  if (version >= 700) WriteBindImages(out, doc);
}

}  // namespace tessaly
