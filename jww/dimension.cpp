// Dimension bodies: the dimension's own attributes, its line and text records, and
// from version 4.20 on the SXF mode with two lines and four points. A target below
// 4.20 cannot hold that extension inside the dimension, so it follows the dimension
// as six objects of their own.
//
// The parts that read and write alike are listed once, as templates over a reading or
// a writing side; what a target below 4.20 needs instead is spelt out on each side.
#include <array>
#include <string_view>

#include "jww/format.h"
#include "jww/vocabulary.h"

namespace tessaly {
namespace {


// The parts of a dimension in the form each side takes them: the records of a line,
// a text and a point go through their own readers and writers.
class PartReading {
 public:
  PartReading(ArchiveReader& in, int32_t version) : in_(in), version_(version) {}
  void Attr(TEntJwwAttr& attr, int32_t /*kind*/) { ReadAttr(in_, version_, attr); }
  void Line(TEntJwwLine& line) { ReadLine(in_, version_, line); }
  void Text(TEntJwwText& text) { ReadText(in_, version_, text); }
  void Point(TEntJwwPoint& point) { ReadPoint(in_, version_, point); }
  void U16(uint16_t& v, What what) { v = in_.U16(what); }

 private:
  ArchiveReader& in_;
  int32_t version_;
};

class PartWriting {
 public:
  PartWriting(ArchiveWriter& out, WriteTarget target, StringForm form)
      : out_(out), target_(target), form_(form) {}
  // The block as the target takes it (WriteAttr translates and validates it).
  void Attr(const TEntJwwAttr& attr, int32_t kind) { WriteAttr(out_, target_, attr, kind); }
  void Line(const TEntJwwLine& line) { WriteLine(out_, target_, line); }
  void Text(const TEntJwwText& text) { WriteText(out_, target_, form_, text); }
  void Point(const TEntJwwPoint& point) { WritePoint(out_, target_, point); }
  void U16(uint16_t v, What what) { out_.U16(v, what); }

 private:
  ArchiveWriter& out_;
  WriteTarget target_;
  StringForm form_;
};

// The six extension parts in file order; Dim is TEntJwwDimension or its const form.
template <class Dim>
auto ExtLines(Dim& rec) {
  return std::array{&rec.ExtLine1, &rec.ExtLine2};
}
template <class Dim>
auto ExtPoints(Dim& rec) {
  return std::array{&rec.ExtPoint1, &rec.ExtPoint2, &rec.ExtPoint3, &rec.ExtPoint4};
}

// What every version holds: the dimension's attributes, its line and its text.
template <class Side, class Dim>
void CommonParts(Side& side, Dim& rec) {
  side.Attr(rec.Attr, kKindDimension);
  side.Line(rec.Line);
  side.Text(rec.Text);
}

// What follows from version 4.20 on.
template <class Side, class Dim>
void SxfParts(Side& side, Dim& rec) {
  side.U16(rec.SxfMode, "the SXF mode of a dimension");
  for (auto* line : ExtLines(rec)) side.Line(*line);
  for (auto* point : ExtPoints(rec)) side.Point(*point);
}

// A drawing before 4.20 has no extension: its parts carry the dimension's attributes
// and zero values, and points no style at all.
void FillMissingExtension(TEntJwwDimension& rec) {
  rec.SxfMode = 0;
  for (TEntJwwLine* line : ExtLines(rec)) {
    *line = TEntJwwLine{};
    CopyAttr(rec.Attr, line->Attr);
  }
  for (TEntJwwPoint* point : ExtPoints(rec)) {
    *point = TEntJwwPoint{};
    CopyAttr(rec.Attr, point->Attr);
    point->Attr.PenStyle = 0;
  }
}

// The six extension parts as plain line and point objects, each framed like any
// object of its class. The archive counter moves on before each one: the object
// written before it (the dimension, then each part in turn) takes that index.
void WriteExtensionObjects(ArchiveWriter& out, WriteTarget target, const TEntJwwDimension& rec,
                           ArchiveClassState& state) {
  for (const TEntJwwLine* line : ExtLines(rec)) {
    ++state.Counter;
    WriteClassTag(out, kKindLine, target.Version, state);
    WriteLine(out, target, *line);
  }
  int n = 0;
  for (const TEntJwwPoint* point : ExtPoints(rec)) {
    ++state.Counter;
    WriteClassTag(out, kKindPoint, target.Version, state);
    // The third and fourth points go out as temporary points, whatever they hold.
    if (++n >= 3) {
      TEntJwwPoint temporary = *point;
      temporary.Temporary = 1;
      WritePoint(out, target, temporary);
    } else {
      WritePoint(out, target, *point);
    }
  }
}

}  // namespace

void ReadDimension(ArchiveReader& in, int32_t version, TEntJwwDimension& rec) {
  PartReading side(in, version);
  CommonParts(side, rec);
  if (version >= kSlotTablesVersion) {
    SxfParts(side, rec);
  } else {
    FillMissingExtension(rec);
  }
}

size_t StoredDimensionBytes(const uint8_t* p, size_t avail, const BodySizes& sizes) {
  size_t at = sizes.Attr;
  if (at > avail) return 0;
  auto part = [&](int32_t kind) {
    const size_t n = BodyBytes(sizes, p + at, avail - at, kind);
    at += n;
    return n != 0;
  };
  if (!part(kKindLine) || !part(kKindText)) return 0;
  if (sizes.Version < kSlotTablesVersion) return at;
  at += sizeof(TEntJwwDimension::SxfMode);
  if (at > avail) return 0;
  for (int i = 0; i < 2; ++i) {
    if (!part(kKindLine)) return 0;
  }
  for (int i = 0; i < 4; ++i) {
    if (!part(kKindPoint)) return 0;
  }
  return at;
}

bool DimensionWrittenAsStored(const uint8_t* body, size_t avail, const BodySizes& sizes,
                              const WriteTarget& target, StringForm form) {
  const int32_t version = sizes.Version;
  if ((version >= kSlotTablesVersion) != (target.Version >= kSlotTablesVersion)) return false;
  if (!AttrWrittenAsStored(body, version, target, kKindDimension)) return false;
  size_t at = sizes.Attr;
  // Each part in file order, as WriteDimension writes it (CommonParts, SxfParts).
  auto part = [&](int32_t kind) {
    const uint8_t* p = body + at;
    const bool kept = kind == kKindText ? TextWrittenAsStored(p, version, target, form)
                                        : AttrWrittenAsStored(p, version, target, kind);
    at += BodyBytes(sizes, p, avail - at, kind);
    return kept;
  };
  if (!part(kKindLine) || !part(kKindText)) return false;
  if (version < kSlotTablesVersion) return true;
  at += sizeof(TEntJwwDimension::SxfMode);
  for (int i = 0; i < 2; ++i) {
    if (!part(kKindLine)) return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!part(kKindPoint)) return false;
  }
  return true;
}

bool SplitsDimension(const TEntJwwDimension& rec, int32_t doc_version, int32_t target) {
  return target < kSlotTablesVersion && doc_version >= kSlotTablesVersion && rec.SxfMode != 0;
}

void WriteDimension(ArchiveWriter& out, WriteTarget target, int32_t doc_version, StringForm form,
                    const TEntJwwDimension& rec, ArchiveClassState& state) {
  PartWriting side(out, target, form);
  CommonParts(side, rec);
  if (target.Version >= kSlotTablesVersion) {
    SxfParts(side, rec);
  } else if (SplitsDimension(rec, doc_version, target.Version)) {
    WriteExtensionObjects(out, target, rec, state);
  }
}

}  // namespace tessaly
