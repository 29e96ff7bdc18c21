// The save of a list whose records are still those of the file it was loaded from.
//
// A body that the target takes as it is stored (the same attribute layout, nothing to
// translate or replace, strings already clean and in the drawing's form, a block
// number that stays) is copied from the kept file. Any other is decoded and written
// by the same writer as an edited list's records, so that both give the same bytes.
#include <algorithm>

#include "jww/format.h"

namespace tessaly {
namespace {

// One record of each kind, decoded for writing; reused, so that the strings of texts
// keep their memory from one record to the next.
struct DecodedRecords {
  TEntJwwLine Line;
  TEntJwwArc Arc;
  TEntJwwPoint Point;
  TEntJwwText Text;
  TEntJwwDimension Dimension;
  TEntJwwSolid Solid;
  TEntJwwBlockInsert BlockInsert;
};

bool WrittenAsStored(const TJwwData& doc, const BodySizes& sizes, const WriteTarget& target,
                     int32_t kind, const uint8_t* body, size_t readable) {
  const int32_t version = sizes.Version;
  switch (kind) {
    case kKindText: return TextWrittenAsStored(body, version, target, doc.Form);
    case kKindBlockInsert: {
      const uint32_t number = StoredBlockNumberAt(sizes, body);
      return AttrWrittenAsStored(body, version, target, kind) &&
             MapBlockNumber(doc, number) == number;
    }
    // Checked part by part rather than decoded and written again: in a drawing full
    // of dimensions that costs more than copying all the rest.
    case kKindDimension:
      return DimensionWrittenAsStored(body, readable, sizes, target, doc.Form);
    default: return AttrWrittenAsStored(body, version, target, kind);
  }
}

void WriteDecoded(ArchiveWriter& out, const TJwwData& doc, ArchiveReader& in, int32_t version,
                  int32_t kind, const WriteTarget& target, ArchiveClassState& state,
                  DecodedRecords& r) {
  switch (kind) {
    case kKindLine:
      ReadLine(in, version, r.Line);
      return WriteLine(out, target, r.Line);
    case kKindArc:
      ReadArc(in, version, r.Arc);
      return WriteArc(out, target, r.Arc);
    case kKindPoint:
      ReadPoint(in, version, r.Point);
      return WritePoint(out, target, r.Point);
    case kKindText:
      ReadText(in, version, r.Text);
      return WriteText(out, target, doc.Form, r.Text);
    case kKindDimension:
      ReadDimension(in, version, r.Dimension);
      return WriteDimension(out, target, doc.Header.Version, doc.Form, r.Dimension, state);
    case kKindSolid:
      ReadSolid(in, version, r.Solid);
      return WriteSolid(out, target, r.Solid);
    case kKindBlockInsert:
      ReadBlockInsert(in, version, r.BlockInsert);
      return WriteBlockInsert(out, doc, target.Version, r.BlockInsert);
    default:
      return;
  }
}

// A stretch of the kept file that is written as it is: objects one after another whose
// class tags and bodies all come out as they are stored. It goes out in one write from
// the kept file, which outlives the save; a long run goes out in pieces as it grows, so
// that the file takes the first while the objects after it are still being checked.
// The first piece is small, so that the file's writer starts at once; the pieces then
// grow, so that a large drawing goes out in few writes (1 MiB pieces throughout cost
// about a millisecond more on a 77 MB drawing).
class StoredRun {
 public:
  static constexpr size_t kFirstPieceBytes = size_t{512} << 10;
  static constexpr size_t kLargestPieceBytes = size_t{4} << 20;

  StoredRun(ArchiveWriter& out, const KeptFile& file) : out_(out), file_(file) {}
  // Adds the object stored at [begin, end); true when it continues the run.
  bool Extend(size_t begin, size_t end) {
    if (begin != end_ || begin_ == end_) return false;
    end_ = end;
    if (end_ - begin_ >= piece_bytes_) {
      Flush();
      piece_bytes_ = std::min(2 * piece_bytes_, kLargestPieceBytes);
    }
    return true;
  }
  void Start(size_t begin, size_t end) {
    Flush();
    begin_ = begin;
    end_ = end;
  }
  void Flush() {
    if (begin_ != end_) {
      out_.WriteLasting(file_.Bytes.get() + begin_, end_ - begin_, "a run of records");
    }
    begin_ = end_ = 0;
  }

 private:
  ArchiveWriter& out_;
  const KeptFile& file_;
  size_t begin_ = 0, end_ = 0;
  size_t piece_bytes_ = kFirstPieceBytes;
};

}  // namespace

void WriteKeptObjectList(ArchiveWriter& out, const TJwwData& doc,
                         const TEntJwwEntityLists& lists, int32_t target,
                         ArchiveClassState& state) {
  const KeptFile& file = *lists.Kept();
  const WriteTarget pens(target, doc.Context);
  // The bodies lie in the file in list order: one reader moves forward to each body
  // that is decoded.
  ArchiveReader in = ArchiveReader::FromMemory(file.Bytes.get(), file.Size);
  DecodedRecords decoded;
  const BodySizes sizes = BodySizesFor(file.Version);
  StoredRun run(out, file);
  const std::vector<TEntJwwOrder>& order = lists.EntityOrder();
  const std::vector<uint32_t>& bodies = lists.BodyOffsets();
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t kind = order[i].Kind;
    const uint8_t* body = file.Bytes.get() + bodies[i];
    const size_t readable = file.Size - bodies[i];
    if (!WrittenAsStored(doc, sizes, pens, kind, body, readable)) {
      run.Flush();
      WriteClassTag(out, kind, target, state);
      in.TakeBuffered(static_cast<size_t>(bodies[i] - in.Offset()));
      WriteDecoded(out, doc, in, file.Version, kind, pens, state, decoded);
    } else if (const size_t bytes = BodyBytes(sizes, body, readable, kind);
               ClassTagWrittenAs(state, kind, body - 2)) {
      // Tag and body as they lie in the file, with the objects before them if they did.
      const size_t end = bodies[i] + bytes;
      if (!run.Extend(bodies[i] - 2, end)) run.Start(bodies[i] - 2, end);
    } else {
      run.Flush();
      WriteClassTag(out, kind, target, state);
      out.WriteFrom(body, bytes, readable, "a record");
    }
    ++state.Counter;
  }
  run.Flush();
}

}  // namespace tessaly
