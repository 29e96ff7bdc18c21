// Dimension bodies: the dimension's own attributes, its line and text records, and
// from version 4.20 on the SXF mode with two lines and four points. A target below
// 4.20 cannot hold that extension inside the dimension, so it follows the dimension
// as six objects of their own.
#include "jww/format.h"

namespace tessaly {
namespace {

constexpr int32_t kSxfVersion = 420;

// A drawing before 4.20 has no extension: its parts carry the dimension's attributes
// and zero values, and points no style at all.
void FillMissingExtension(TEntJwwDimension& rec) {
  rec.SxfMode = 0;
  for (TEntJwwLine* line : {&rec.ExtLine1, &rec.ExtLine2}) {
    *line = TEntJwwLine{};
    CopyAttr(rec.Attr, line->Attr);
  }
  for (TEntJwwPoint* point : {&rec.ExtPoint1, &rec.ExtPoint2, &rec.ExtPoint3, &rec.ExtPoint4}) {
    *point = TEntJwwPoint{};
    CopyAttr(rec.Attr, point->Attr);
    point->Attr.PenStyle = 0;
  }
}

// The six extension parts as plain line and point objects, each framed like any
// object of its class. The archive counter moves on before each one: the object
// written before it (the dimension, then each part in turn) takes that index.
void WriteExtensionObjects(ArchiveWriter& out, int32_t target, const TEntJwwDimension& rec,
                           ArchiveClassState& state) {
  for (const TEntJwwLine* line : {&rec.ExtLine1, &rec.ExtLine2}) {
    ++state.Counter;
    WriteClassTag(out, kKindLine, target, state);
    WriteLine(out, target, *line);
  }
  int n = 0;
  for (const TEntJwwPoint* point : {&rec.ExtPoint1, &rec.ExtPoint2, &rec.ExtPoint3, &rec.ExtPoint4}) {
    ++state.Counter;
    WriteClassTag(out, kKindPoint, target, state);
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
  ReadAttr(in, version, rec.Attr);
  ReadLine(in, version, rec.Line);
  ReadText(in, version, rec.Text);
  if (version < kSxfVersion) {
    FillMissingExtension(rec);
    return;
  }
  rec.SxfMode = in.U16("the SXF mode of a dimension");
  ReadLine(in, version, rec.ExtLine1);
  ReadLine(in, version, rec.ExtLine2);
  ReadPoint(in, version, rec.ExtPoint1);
  ReadPoint(in, version, rec.ExtPoint2);
  ReadPoint(in, version, rec.ExtPoint3);
  ReadPoint(in, version, rec.ExtPoint4);
}

bool SplitsDimension(const TEntJwwDimension& rec, int32_t doc_version, int32_t target) {
  return target < kSxfVersion && doc_version >= kSxfVersion && rec.SxfMode != 0;
}

void WriteDimension(ArchiveWriter& out, int32_t target, int32_t doc_version, StringForm form,
                    const TEntJwwDimension& rec, ArchiveClassState& state) {
  WriteAttr(out, target, rec.Attr, kKindDimension);
  WriteLine(out, target, rec.Line);
  WriteText(out, target, form, rec.Text);
  if (target >= kSxfVersion) {
    out.U16(rec.SxfMode, "the SXF mode of a dimension");
    WriteLine(out, target, rec.ExtLine1);
    WriteLine(out, target, rec.ExtLine2);
    WritePoint(out, target, rec.ExtPoint1);
    WritePoint(out, target, rec.ExtPoint2);
    WritePoint(out, target, rec.ExtPoint3);
    WritePoint(out, target, rec.ExtPoint4);
    return;
  }
  if (SplitsDimension(rec, doc_version, target)) WriteExtensionObjects(out, target, rec, state);
}

}  // namespace tessaly
