// The common attribute block and the bodies of lines, arcs, points, solids, texts
// and block inserts.
//
// A fixed body is moved between the file and a small local buffer in one transfer
// (one bounds check on the reader's inline path) and decoded or encoded field by
// field from there, so records keep their natural alignment in memory and the file
// keeps its packed layout.
#include <cstring>

#include "jww/format.h"
#include "jww/globals.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr size_t kAttrBytes = 15;     // with PenWidth, from version 3.51 on
constexpr size_t kOldAttrBytes = 13;  // without PenWidth, before 3.51

size_t AttrBytes(int32_t version) { return version >= 351 ? kAttrBytes : kOldAttrBytes; }

// Reads packed little-endian fields from a buffer already filled from the file.
class FieldReader {
 public:
  explicit FieldReader(const uint8_t* p) : p_(p) {}
  template <typename T>
  T Take() {
    T v;
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  double F64() { return Take<double>(); }
  uint32_t U32() { return Take<uint32_t>(); }

 private:
  const uint8_t* p_;
};

// Packs fields into a buffer that then goes to the file in one write.
class FieldWriter {
 public:
  explicit FieldWriter(uint8_t* p) : begin_(p), p_(p) {}
  template <typename T>
  void Put(T v) {
    std::memcpy(p_, &v, sizeof v);
    p_ += sizeof v;
  }
  void F64(double v) { Put(v); }
  void U32(uint32_t v) { Put(v); }
  size_t Size() const { return static_cast<size_t>(p_ - begin_); }

 private:
  uint8_t* begin_;
  uint8_t* p_;
};

void DecodeAttr(FieldReader& r, int32_t version, TEntJwwAttr& attr) {
  attr.Group = r.Take<uint32_t>();
  attr.PenStyle = r.Take<uint8_t>();
  attr.PenColor = r.Take<uint16_t>();
  attr.PenWidth = version >= 351 ? r.Take<uint16_t>() : uint16_t{0};
  attr.Layer = r.Take<uint16_t>();
  attr.LayerGroup = r.Take<uint16_t>();
  attr.Flags = r.Take<uint16_t>();
}

// ---- write-time translation and validation ----

// SXF-compatible line types 31..45 as the standard type an old target knows.
constexpr uint8_t kOldStyleFor31To45[15] = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};
// SXF-compatible colours 101..116 as the standard colour an old target knows.
constexpr uint16_t kOldColorFor101To116[16] = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2};

uint8_t StyleForOldTarget(uint8_t style, uint8_t fallback) {
  if (style >= 31 && style <= 45) return kOldStyleFor31To45[style - 31];
  if (style >= 46 && style <= 62) return fallback;
  return style;
}

uint16_t ColorForOldTarget(uint16_t color, uint16_t fallback) {
  if (color >= 101 && color <= 116) return kOldColorFor101To116[color - 101];
  if (color >= 117 && color <= 356) return fallback;
  return color;
}

bool InRange(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

bool IsDrawingStyle(uint8_t s) { return InRange(s, 1, 9) || InRange(s, 11, 19) || InRange(s, 31, 62); }
bool IsPenColor(uint16_t c) { return InRange(c, 1, 9) || InRange(c, 101, 356); }

void ValidateStyle(TEntJwwAttr& a, int32_t kind, uint8_t fallback) {
  switch (kind) {
    case kKindLine:
    case kKindArc:
      if (!IsDrawingStyle(a.PenStyle)) a.PenStyle = fallback;
      break;
    case kKindPoint:
      if (a.PenStyle != 1 && a.PenStyle != 100) a.PenStyle = 1;
      break;
    case kKindText:
      if (!InRange(a.PenStyle, 1, 9)) a.PenStyle = 1;
      break;
    default:  // dimensions, solids, block inserts and definitions take any style
      break;
  }
}

void ValidateColor(TEntJwwAttr& a, int32_t kind, uint16_t fallback) {
  if (kind >= kKindLine && kind <= kKindDimension) {
    if (!IsPenColor(a.PenColor)) a.PenColor = fallback;
  } else if (kind == kKindSolid) {
    if (!IsPenColor(a.PenColor) && a.PenColor != 10) a.PenColor = fallback;
  }
}

// The block as it is written for the target: old targets get standard line types and
// colours, and values no target accepts are replaced. The document keeps its values.
TEntJwwAttr AttrForTarget(const TEntJwwAttr& stored, int32_t target, int32_t kind) {
  const JwwGlobals& g = Globals();
  TEntJwwAttr a = stored;
  if (target < 420) {
    if (kind == kKindLine || kind == kKindArc)
      a.PenStyle = StyleForOldTarget(a.PenStyle, g.DefaultPenStyle);
    if (kind >= kKindLine && kind <= kKindSolid)
      a.PenColor = ColorForOldTarget(a.PenColor, g.DefaultPenColor);
  }
  ValidateStyle(a, kind, g.DefaultPenStyle);
  ValidateColor(a, kind, g.DefaultPenColor);
  if (a.Layer > 15) a.Layer = 0;
  if (a.LayerGroup > 15) a.LayerGroup = 0;
  if (a.PenWidth > 30000) a.PenWidth = 0;
  return a;
}

void EncodeAttr(FieldWriter& w, int32_t target, const TEntJwwAttr& stored, int32_t kind) {
  TEntJwwAttr a = AttrForTarget(stored, target, kind);
  w.Put(a.Group);
  w.Put(a.PenStyle);
  w.Put(a.PenColor);
  if (target >= 351) w.Put(a.PenWidth);
  w.Put(a.Layer);
  w.Put(a.LayerGroup);
  w.Put(a.Flags);
}

// The point's code, angle and scale follow its body only for PenStyle 100.
constexpr uint8_t kCodedPointStyle = 100;
// A solid carries a colour value of its own only for PenColor 10.
constexpr uint16_t kColoredSolidColor = 10;

}  // namespace

// ---- attribute block ----

void ReadAttr(ArchiveReader& in, int32_t version, TEntJwwAttr& attr) {
  uint8_t buf[kAttrBytes];
  in.Read(buf, AttrBytes(version), "an attribute block");
  FieldReader r(buf);
  DecodeAttr(r, version, attr);
}

void CopyAttr(const TEntJwwAttr& from, TEntJwwAttr& to) { to = from; }

void WriteAttr(ArchiveWriter& out, int32_t target, const TEntJwwAttr& attr, int32_t kind) {
  uint8_t buf[kAttrBytes];
  FieldWriter w(buf);
  EncodeAttr(w, target, attr, kind);
  out.Write(buf, w.Size(), "an attribute block");
}

// ---- reading ----

void ReadLine(ArchiveReader& in, int32_t version, TEntJwwLine& rec) {
  uint8_t buf[kAttrBytes + 4 * 8];
  in.Read(buf, AttrBytes(version) + 4 * 8, "a line");
  FieldReader r(buf);
  DecodeAttr(r, version, rec.Attr);
  rec.StartX = r.F64();
  rec.StartY = r.F64();
  rec.EndX = r.F64();
  rec.EndY = r.F64();
}

void ReadArc(ArchiveReader& in, int32_t version, TEntJwwArc& rec) {
  uint8_t buf[kAttrBytes + 7 * 8 + 4];
  in.Read(buf, AttrBytes(version) + 7 * 8 + 4, "an arc");
  FieldReader r(buf);
  DecodeAttr(r, version, rec.Attr);
  rec.CenterX = r.F64();
  rec.CenterY = r.F64();
  rec.Radius = r.F64();
  rec.StartAngle = r.F64();
  rec.ArcAngle = r.F64();
  rec.TiltAngle = r.F64();
  rec.Flatness = r.F64();
  rec.FullCircle = r.U32();
}

void ReadPoint(ArchiveReader& in, int32_t version, TEntJwwPoint& rec) {
  uint8_t buf[kAttrBytes + 2 * 8 + 4];
  in.Read(buf, AttrBytes(version) + 2 * 8 + 4, "a point");
  FieldReader r(buf);
  DecodeAttr(r, version, rec.Attr);
  rec.X = r.F64();
  rec.Y = r.F64();
  rec.Temporary = r.U32();
  if (rec.Attr.PenStyle != kCodedPointStyle) {
    rec.Code = 0;
    rec.Angle = 0;
    rec.Scale = 0;
    return;
  }
  uint8_t code[4 + 2 * 8];
  in.Read(code, sizeof code, "the code of a point");
  FieldReader c(code);
  rec.Code = c.U32();
  rec.Angle = c.F64();
  rec.Scale = c.F64();
}

void ReadSolid(ArchiveReader& in, int32_t version, TEntJwwSolid& rec) {
  uint8_t buf[kAttrBytes + 8 * 8];
  in.Read(buf, AttrBytes(version) + 8 * 8, "a solid");
  FieldReader r(buf);
  DecodeAttr(r, version, rec.Attr);
  rec.Corner1X = r.F64();
  rec.Corner1Y = r.F64();
  rec.Corner2X = r.F64();
  rec.Corner2Y = r.F64();
  rec.Corner3X = r.F64();
  rec.Corner3Y = r.F64();
  rec.Corner4X = r.F64();
  rec.Corner4Y = r.F64();
  rec.Color = rec.Attr.PenColor == kColoredSolidColor ? in.U32("the colour of a solid") : 0;
}

void ReadText(ArchiveReader& in, int32_t version, TEntJwwText& rec) {
  uint8_t buf[kAttrBytes + 8 * 8 + 4];
  in.Read(buf, AttrBytes(version) + 8 * 8 + 4, "a text");
  FieldReader r(buf);
  DecodeAttr(r, version, rec.Attr);
  rec.StartX = r.F64();
  rec.StartY = r.F64();
  rec.EndX = r.F64();
  rec.EndY = r.F64();
  rec.TextKind = r.U32();
  rec.SizeX = r.F64();
  rec.SizeY = r.F64();
  rec.Spacing = r.F64();
  rec.Angle = r.F64();
  // Kept whole, however long: cutting them would damage the drawing when it is saved.
  rec.FontName = ReadString(in, "the font name of a text");
  rec.Content = ReadString(in, "the content of a text");
}

void ReadBlockInsert(ArchiveReader& in, int32_t version, TEntJwwBlockInsert& rec) {
  uint8_t buf[kAttrBytes + 5 * 8 + 4];
  in.Read(buf, AttrBytes(version) + 5 * 8 + 4, "a block insert");
  FieldReader r(buf);
  DecodeAttr(r, version, rec.Attr);
  rec.X = r.F64();
  rec.Y = r.F64();
  rec.ScaleX = r.F64();
  rec.ScaleY = r.F64();
  rec.Angle = r.F64();
  rec.BlockNumber = r.U32();
}

// ---- writing ----

void WriteLine(ArchiveWriter& out, int32_t target, const TEntJwwLine& rec) {
  uint8_t buf[kAttrBytes + 4 * 8];
  FieldWriter w(buf);
  EncodeAttr(w, target, rec.Attr, kKindLine);
  w.F64(rec.StartX);
  w.F64(rec.StartY);
  w.F64(rec.EndX);
  w.F64(rec.EndY);
  out.Write(buf, w.Size(), "a line");
}

void WriteArc(ArchiveWriter& out, int32_t target, const TEntJwwArc& rec) {
  uint8_t buf[kAttrBytes + 7 * 8 + 4];
  FieldWriter w(buf);
  EncodeAttr(w, target, rec.Attr, kKindArc);
  w.F64(rec.CenterX);
  w.F64(rec.CenterY);
  w.F64(rec.Radius);
  w.F64(rec.StartAngle);
  w.F64(rec.ArcAngle);
  w.F64(rec.TiltAngle);
  w.F64(rec.Flatness);
  w.U32(rec.FullCircle);
  out.Write(buf, w.Size(), "an arc");
}

void WritePoint(ArchiveWriter& out, int32_t target, const TEntJwwPoint& rec) {
  uint8_t buf[kAttrBytes + 2 * 8 + 4 + 4 + 2 * 8];
  FieldWriter w(buf);
  EncodeAttr(w, target, rec.Attr, kKindPoint);
  w.F64(rec.X);
  w.F64(rec.Y);
  w.U32(rec.Temporary);
  // Decided on the stored style: validation never turns 100 into another style, so
  // the block written in front agrees.
  if (rec.Attr.PenStyle == kCodedPointStyle) {
    w.U32(rec.Code);
    w.F64(rec.Angle);
    w.F64(rec.Scale);
  }
  out.Write(buf, w.Size(), "a point");
}

void WriteSolid(ArchiveWriter& out, int32_t target, const TEntJwwSolid& rec) {
  uint8_t buf[kAttrBytes + 8 * 8 + 4];
  FieldWriter w(buf);
  EncodeAttr(w, target, rec.Attr, kKindSolid);
  w.F64(rec.Corner1X);
  w.F64(rec.Corner1Y);
  w.F64(rec.Corner2X);
  w.F64(rec.Corner2Y);
  w.F64(rec.Corner3X);
  w.F64(rec.Corner3Y);
  w.F64(rec.Corner4X);
  w.F64(rec.Corner4Y);
  if (rec.Attr.PenColor == kColoredSolidColor) w.U32(rec.Color);
  out.Write(buf, w.Size(), "a solid");
}

void WriteText(ArchiveWriter& out, int32_t target, StringForm form, const TEntJwwText& rec) {
  uint8_t buf[kAttrBytes + 8 * 8 + 4];
  FieldWriter w(buf);
  EncodeAttr(w, target, rec.Attr, kKindText);
  w.F64(rec.StartX);
  w.F64(rec.StartY);
  w.F64(rec.EndX);
  w.F64(rec.EndY);
  w.U32(rec.TextKind);
  w.F64(rec.SizeX);
  w.F64(rec.SizeY);
  w.F64(rec.Spacing);
  w.F64(rec.Angle);
  out.Write(buf, w.Size(), "a text");
  WriteCleanString(out, rec.FontName, form, "the font name of a text");
  WriteCleanString(out, rec.Content, form, "the content of a text");
}

void WriteBlockInsert(ArchiveWriter& out, const TJwwData& doc, int32_t target,
                      const TEntJwwBlockInsert& rec) {
  uint8_t buf[kAttrBytes + 5 * 8 + 4];
  FieldWriter w(buf);
  EncodeAttr(w, target, rec.Attr, kKindBlockInsert);
  w.F64(rec.X);
  w.F64(rec.Y);
  w.F64(rec.ScaleX);
  w.F64(rec.ScaleY);
  w.F64(rec.Angle);
  w.U32(MapBlockNumber(doc, rec.BlockNumber));
  out.Write(buf, w.Size(), "a block insert");
}

}  // namespace tessaly
