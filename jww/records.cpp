// The common attribute block and the bodies of lines, arcs, points, solids, texts
// and block inserts.
//
// Each body's fields are listed once (FieldList) and serve both reading and writing.
// A fixed body is decoded field by field straight from the reader's buffer (one
// bounds check, no copy), or from a small local buffer that it is read into in one
// transfer when the buffer ends inside it, and encoded into such a buffer for one
// write; records keep their natural alignment in memory and the file keeps its
// packed layout. What differs between the two sides stays in the readers
// and writers below: the attribute block's translation for the target, the renumbered
// block of an insert, and the cleaning of texts.
#include <array>

#include "jww/bodysizes.h"
#include "jww/fieldlist.h"
#include "jww/format.h"
#include "jww/vocabulary.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

// ---- the field lists ----

// The attribute block: PenWidth stands between these two parts from version 3.51 on.
constexpr FieldList<&TEntJwwAttr::Group, &TEntJwwAttr::PenStyle, &TEntJwwAttr::PenColor>
    kAttrBeforeWidth{};
constexpr FieldList<&TEntJwwAttr::Layer, &TEntJwwAttr::LayerGroup, &TEntJwwAttr::Flags>
    kAttrAfterWidth{};
constexpr size_t kOldAttrBytes = kAttrBeforeWidth.kBytes + kAttrAfterWidth.kBytes;
constexpr size_t kAttrBytes = kOldAttrBytes + sizeof(TEntJwwAttr::PenWidth);
static_assert(kAttrBytes == 15 && kOldAttrBytes == 13);

constexpr FieldList<&TEntJwwLine::StartX, &TEntJwwLine::StartY, &TEntJwwLine::EndX,
                    &TEntJwwLine::EndY>
    kLineFields{};
constexpr FieldList<&TEntJwwArc::CenterX, &TEntJwwArc::CenterY, &TEntJwwArc::Radius,
                    &TEntJwwArc::StartAngle, &TEntJwwArc::ArcAngle, &TEntJwwArc::TiltAngle,
                    &TEntJwwArc::Flatness, &TEntJwwArc::FullCircle>
    kArcFields{};
constexpr FieldList<&TEntJwwPoint::X, &TEntJwwPoint::Y, &TEntJwwPoint::Temporary> kPointFields{};
// Only behind a point whose PenStyle is 100.
constexpr FieldList<&TEntJwwPoint::Code, &TEntJwwPoint::Angle, &TEntJwwPoint::Scale>
    kPointCodeFields{};
constexpr FieldList<&TEntJwwSolid::Corner1X, &TEntJwwSolid::Corner1Y, &TEntJwwSolid::Corner2X,
                    &TEntJwwSolid::Corner2Y, &TEntJwwSolid::Corner3X, &TEntJwwSolid::Corner3Y,
                    &TEntJwwSolid::Corner4X, &TEntJwwSolid::Corner4Y>
    kSolidFields{};
// Only behind a solid whose PenColor is 10.
constexpr FieldList<&TEntJwwSolid::Color> kSolidColorFields{};
// The fixed part; the font name and the content follow as strings.
constexpr FieldList<&TEntJwwText::StartX, &TEntJwwText::StartY, &TEntJwwText::EndX,
                    &TEntJwwText::EndY, &TEntJwwText::TextKind, &TEntJwwText::SizeX,
                    &TEntJwwText::SizeY, &TEntJwwText::Spacing, &TEntJwwText::Angle>
    kTextFields{};
constexpr FieldList<&TEntJwwBlockInsert::X, &TEntJwwBlockInsert::Y, &TEntJwwBlockInsert::ScaleX,
                    &TEntJwwBlockInsert::ScaleY, &TEntJwwBlockInsert::Angle,
                    &TEntJwwBlockInsert::BlockNumber>
    kBlockInsertFields{};

// The fixed bodies as Jw_cad lays them out (version 3.51 on).
static_assert(kAttrBytes + kLineFields.kBytes == 47);
static_assert(kAttrBytes + kArcFields.kBytes == 75);
static_assert(kAttrBytes + kPointFields.kBytes == 35 && kPointCodeFields.kBytes == 20);
static_assert(kAttrBytes + kSolidFields.kBytes == 79 && kSolidColorFields.kBytes == 4);
static_assert(kAttrBytes + kTextFields.kBytes == 83);
static_assert(kAttrBytes + kBlockInsertFields.kBytes == 59);

size_t AttrBytes(int32_t version) { return version >= 351 ? kAttrBytes : kOldAttrBytes; }

// The attribute block for either side; Attr is TEntJwwAttr or const TEntJwwAttr.
// Inlined into every body, so that the span's position stays in a register.
template <class Side, class Attr>
[[gnu::always_inline]] inline void AttrFields(Side& side, Attr& attr, int32_t version) {
  kAttrBeforeWidth.Visit(side, attr);
  if (version >= 351) side.Field(attr.PenWidth);
  kAttrAfterWidth.Visit(side, attr);
}

[[gnu::always_inline]] inline void DecodeAttr(SpanReader& r, int32_t version, TEntJwwAttr& attr) {
  if (version < 351) attr.PenWidth = 0;
  AttrFields(r, attr, version);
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

constexpr bool InRange(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

constexpr bool IsDrawingStyle(uint8_t s) { return InRange(s, 1, 9) || InRange(s, 11, 19) || InRange(s, 31, 62); }
constexpr bool IsPenColor(uint16_t c) { return InRange(c, 1, 9) || InRange(c, 101, 356); }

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
TEntJwwAttr AttrForTarget(const TEntJwwAttr& stored, const WriteTarget& target, int32_t kind) {
  TEntJwwAttr a = stored;
  if (target.Version < 420) {
    if (kind == kKindLine || kind == kKindArc)
      a.PenStyle = StyleForOldTarget(a.PenStyle, target.DefaultPenStyle);
    if (kind >= kKindLine && kind <= kKindSolid)
      a.PenColor = ColorForOldTarget(a.PenColor, target.DefaultPenColor);
  }
  ValidateStyle(a, kind, target.DefaultPenStyle);
  ValidateColor(a, kind, target.DefaultPenColor);
  if (a.Layer > 15) a.Layer = 0;
  if (a.LayerGroup > 15) a.LayerGroup = 0;
  if (a.PenWidth > 30000) a.PenWidth = 0;
  return a;
}

// The attribute block and the fields of List, decoded straight from the reader's
// buffer when it holds the whole body (no copy; each field is a load of a constant
// size), else read in one transfer into a local buffer first.
template <class Rec, class List>
void ReadBody(ArchiveReader& in, int32_t version, Rec& rec, const What& what, List) {
  const size_t bytes = AttrBytes(version) + List::kBytes;
  const uint8_t* body = in.TakeBuffered(bytes);
  uint8_t buf[kAttrBytes + List::kBytes];
  if (!body) {
    in.Read(buf, bytes, what);
    body = buf;
  }
  SpanReader r(body);
  DecodeAttr(r, version, rec.Attr);
  List::Visit(r, rec);
}

// Sets every field it visits to 0.
struct Zeroing {
  template <typename T>
  void Field(T& v) {
    v = T{};
  }
};

// Fields that follow a body only when `present` (the extensions of points and
// solids); when absent they are set to 0.
template <class Rec, class List>
void ReadExtension(ArchiveReader& in, Rec& rec, bool present, const What& what, List) {
  if (!present) {
    Zeroing zero;
    List::Visit(zero, rec);
    return;
  }
  uint8_t buf[List::kBytes];
  in.Read(buf, sizeof buf, what);
  SpanReader r(buf);
  List::Visit(r, rec);
}

// The attribute block, the fields of List and, when `with_extension`, those of
// Extension, in one transfer. `attr` is the block as written for the target
// (AttrForTarget), not the stored one.
template <class Rec, class List, class Extension = FieldList<>>
void WriteBody(ArchiveWriter& out, const WriteTarget& target, const TEntJwwAttr& attr, const Rec& rec,
               What what, List, Extension = {}, bool with_extension = false) {
  uint8_t buf[kAttrBytes + List::kBytes + Extension::kBytes];
  SpanWriter w(buf);
  AttrFields(w, attr, target.Version);
  List::Visit(w, rec);
  if (with_extension) Extension::Visit(w, rec);
  out.Write(buf, w.Size(), what);
}

}  // namespace

// ---- attribute block ----

void ReadAttr(ArchiveReader& in, int32_t version, TEntJwwAttr& attr) {
  uint8_t buf[kAttrBytes];
  in.Read(buf, AttrBytes(version), "an attribute block");
  SpanReader r(buf);
  DecodeAttr(r, version, attr);
}

void CopyAttr(const TEntJwwAttr& from, TEntJwwAttr& to) { to = from; }

void WriteAttr(ArchiveWriter& out, WriteTarget target, const TEntJwwAttr& attr, int32_t kind) {
  uint8_t buf[kAttrBytes];
  SpanWriter w(buf);
  const TEntJwwAttr written = AttrForTarget(attr, target, kind);
  AttrFields(w, written, target.Version);
  out.Write(buf, w.Size(), "an attribute block");
}

// ---- reading ----

void ReadLine(ArchiveReader& in, int32_t version, TEntJwwLine& rec) {
  ReadBody(in, version, rec, "a line", kLineFields);
}

void ReadArc(ArchiveReader& in, int32_t version, TEntJwwArc& rec) {
  ReadBody(in, version, rec, "an arc", kArcFields);
}

void ReadPoint(ArchiveReader& in, int32_t version, TEntJwwPoint& rec) {
  ReadBody(in, version, rec, "a point", kPointFields);
  ReadExtension(in, rec, rec.Attr.PenStyle == kCodedPointStyle, "the code of a point",
                kPointCodeFields);
}

void ReadSolid(ArchiveReader& in, int32_t version, TEntJwwSolid& rec) {
  ReadBody(in, version, rec, "a solid", kSolidFields);
  ReadExtension(in, rec, rec.Attr.PenColor == kColoredSolidColor, "the colour of a solid",
                kSolidColorFields);
}

void ReadText(ArchiveReader& in, int32_t version, TEntJwwText& rec) {
  ReadBody(in, version, rec, "a text", kTextFields);
  // Kept whole, however long: cutting them would damage the drawing when it is saved.
  ReadStringInto(in, rec.FontName, "the font name of a text");
  ReadStringInto(in, rec.Content, "the content of a text");
}

void ReadBlockInsert(ArchiveReader& in, int32_t version, TEntJwwBlockInsert& rec) {
  ReadBody(in, version, rec, "a block insert", kBlockInsertFields);
}

// ---- writing ----

void WriteLine(ArchiveWriter& out, WriteTarget target, const TEntJwwLine& rec) {
  WriteBody(out, target, AttrForTarget(rec.Attr, target, kKindLine), rec, "a line", kLineFields);
}

void WriteArc(ArchiveWriter& out, WriteTarget target, const TEntJwwArc& rec) {
  WriteBody(out, target, AttrForTarget(rec.Attr, target, kKindArc), rec, "an arc", kArcFields);
}

void WritePoint(ArchiveWriter& out, WriteTarget target, const TEntJwwPoint& rec) {
  // Decided on the stored style: validation never turns 100 into another style, so
  // the block written in front agrees.
  const bool coded = rec.Attr.PenStyle == kCodedPointStyle;
  WriteBody(out, target, AttrForTarget(rec.Attr, target, kKindPoint), rec, "a point",
            kPointFields, kPointCodeFields, coded);
}

void WriteSolid(ArchiveWriter& out, WriteTarget target, const TEntJwwSolid& rec) {
  // Decided on the stored colour, which validation keeps at 10.
  const bool colored = rec.Attr.PenColor == kColoredSolidColor;
  WriteBody(out, target, AttrForTarget(rec.Attr, target, kKindSolid), rec, "a solid",
            kSolidFields, kSolidColorFields, colored);
}

void WriteText(ArchiveWriter& out, WriteTarget target, StringForm form, const TEntJwwText& rec) {
  WriteBody(out, target, AttrForTarget(rec.Attr, target, kKindText), rec, "a text", kTextFields);
  // Cleaned on the way out: "^m" pairs and control characters are dropped.
  WriteCleanString(out, rec.FontName, form, "the font name of a text");
  WriteCleanString(out, rec.Content, form, "the content of a text");
}

void WriteBlockInsert(ArchiveWriter& out, const TJwwData& doc, int32_t target,
                      const TEntJwwBlockInsert& rec) {
  // The insert names its definition by the number the definition is saved under.
  TEntJwwBlockInsert renumbered = rec;
  renumbered.BlockNumber = MapBlockNumber(doc, rec.BlockNumber);
  const WriteTarget pens(target, doc.Context);
  WriteBody(out, pens, AttrForTarget(rec.Attr, pens, kKindBlockInsert), renumbered,
            "a block insert", kBlockInsertFields);
}

// ---- bodies kept in memory ----

void DecodeStoredAttr(const uint8_t* body, int32_t version, TEntJwwAttr& attr) {
  SpanReader r(body);
  DecodeAttr(r, version, attr);
}

void DecodeStoredPoint(const uint8_t* body, int32_t version, TEntJwwPoint& rec) {
  SpanReader r(body);
  DecodeAttr(r, version, rec.Attr);
  kPointFields.Visit(r, rec);
  if (rec.Attr.PenStyle == kCodedPointStyle) {
    kPointCodeFields.Visit(r, rec);
  } else {
    Zeroing zero;
    kPointCodeFields.Visit(zero, rec);
  }
}

void DecodeStoredTextFields(const uint8_t* body, int32_t version, TEntJwwText& rec) {
  SpanReader r(body);
  DecodeAttr(r, version, rec.Attr);
  kTextFields.Visit(r, rec);
}

BodySizes BodySizesFor(int32_t version) {
  const auto attr = static_cast<uint16_t>(AttrBytes(version));
  BodySizes s;
  s.Version = version;
  s.Attr = attr;
  s.Forms[kKindLine].Base = attr + kLineFields.kBytes;
  s.Forms[kKindArc].Base = attr + kArcFields.kBytes;
  s.Forms[kKindBlockInsert].Base = attr + kBlockInsertFields.kBytes;
  s.Forms[kKindPoint] = {static_cast<uint16_t>(attr + kPointFields.kBytes), kPointCodeFields.kBytes, 0};
  s.Forms[kKindSolid] = {static_cast<uint16_t>(attr + kSolidFields.kBytes), 0, kSolidColorFields.kBytes};
  s.TextFixed = attr + kTextFields.kBytes;
  // The block number is the last field of an insert.
  s.BlockNumberAt = attr + kBlockInsertFields.kBytes - sizeof(TEntJwwBlockInsert::BlockNumber);
  return s;
}

namespace {

// What a target of 4.20 or later takes as it is, by kind (ValidateStyle and
// ValidateColor): a look-up each, so that the check of every copied body costs no
// branch on its kind. A value left out here is written through AttrForTarget, which
// gives the same bytes for any value it keeps: the tables may only be stricter.
struct KeptValues {
  std::array<std::array<bool, 256>, 9> Style{};
  std::array<std::array<bool, 357>, 9> Color{};  // colours above 356 pass for no kind
  std::array<bool, 9> AnyColor{};
};

constexpr KeptValues MakeKeptValues() {
  KeptValues v;
  for (int kind = 0; kind <= kKindBlockDef; ++kind) {
    for (unsigned s = 0; s < 256; ++s) {
      const auto style = static_cast<uint8_t>(s);
      bool ok = true;
      if (kind == kKindLine || kind == kKindArc) ok = IsDrawingStyle(style);
      if (kind == kKindPoint) ok = style == 1 || style == kCodedPointStyle;
      if (kind == kKindText) ok = InRange(style, 1, 9);
      v.Style[kind][s] = ok;
    }
    v.AnyColor[kind] = kind < kKindLine || kind > kKindSolid;
    for (unsigned c = 0; c < 357; ++c) {
      const auto color = static_cast<uint16_t>(c);
      v.Color[kind][c] = IsPenColor(color) || (kind == kKindSolid && color == kColoredSolidColor);
    }
  }
  return v;
}

constexpr KeptValues kKeptValues = MakeKeptValues();

bool KeptAsStored(const TEntJwwAttr& a, int32_t kind) {
  const auto k = static_cast<size_t>(kind);
  const bool color = kKeptValues.AnyColor[k] || (a.PenColor < 357 && kKeptValues.Color[k][a.PenColor]);
  return kKeptValues.Style[k][a.PenStyle] & color & (a.Layer <= 15) & (a.LayerGroup <= 15) &
         (a.PenWidth <= 30000);
}

}  // namespace

bool AttrWrittenAsStored(const uint8_t* body, int32_t version, const WriteTarget& target,
                         int32_t kind) {
  if ((version >= 351) != (target.Version >= 351)) return false;
  TEntJwwAttr stored;
  DecodeStoredAttr(body, version, stored);
  // Below 4.20 the target also translates SXF pens.
  if (target.Version < kSlotTablesVersion) return AttrForTarget(stored, target, kind) == stored;
  return KeptAsStored(stored, kind);
}

bool TextWrittenAsStored(const uint8_t* body, int32_t version, const WriteTarget& target,
                         StringForm form) {
  if (!AttrWrittenAsStored(body, version, target, kKindText)) return false;
  const uint8_t* font = body + AttrBytes(version) + kTextFields.kBytes;
  if (!StringWrittenAsStored(font, form)) return false;
  // Both strings were found whole when the list was read.
  return StringWrittenAsStored(font + StoredStringBytes(font, SIZE_MAX), form);
}

}  // namespace tessaly
