// The header of a drawing: signature, version, memo and every setting up to the text
// settings, after which the entity part begins.
//
// The layout is written once, as templates over a Reading or a Writing. Where writing
// follows rules of its own, the value is worked out first and then goes through the
// same template (the SXF slots), or the field is spelt out on each side (the maximum
// drawing width, the print option word).
//
// Versions 2.31 to 2.99: the sky-map pair (SkyMapLevel, SkyMapDiameter) is read AND
// written for every version above 2.30, and kept in the document, so that such a file
// reads back exactly as it was written. Nothing else writes these versions.
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "jww/fieldlist.h"
#include "jww/jwwunit.h"
#include "jww/slotbytes.h"
#include "jww/vocabulary.h"
#include "text/archive.h"
#include "text/jwwstring.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr std::string_view kSignature = "JwwData.";

class Reading {
 public:
  explicit Reading(ArchiveReader& in) : in_(in) {}
  void I32(int32_t& v, What what) { v = in_.I32(what); }
  void F64(double& v, What what) { v = in_.F64(what); }
  void Field(int32_t& v, What what) { I32(v, what); }
  void Field(double& v, What what) { F64(v, what); }
  // A run of fields is taken from the reader's buffer in one piece when it is all
  // there; otherwise field by field, so that a file cut inside the run fails at the
  // field it cuts, as it always has.
  template <class... Values>
  void Fields(What what, Values&... values) {
    if (const uint8_t* p = in_.TakeBuffered((sizeof(Values) + ...))) {
      SpanReader r(p);
      (r.Field(values), ...);
    } else {
      (Field(values, what), ...);
    }
  }
  template <class Array>
  void ArrayFields(What what, Array& values) {
    if (const uint8_t* p = in_.TakeBuffered(values.size() * sizeof values[0])) {
      SpanReader r(p);
      for (auto& v : values) r.Field(v);
    } else {
      for (auto& v : values) Field(v, what);
    }
  }
  // Names lose their control characters on the way in.
  void Name(JwwString& s, What what) { ReadStringInto(in_, s, what); }
  void SlotName(JwwString& s, What what) { Name(s, what); }
  // The names of a table's entries, stored one after another; the entry's index
  // follows `what` in an error.
  template <class Table>
  void Names(Table& table, std::string_view what) {
    ReadStringsInto(
        in_, table.size(), [&](size_t i) -> JwwString& { return table[i].Name; },
        [&](size_t i) { return What(what, static_cast<int64_t>(i)); });
  }

 private:
  ArchiveReader& in_;
};

class Writing {
 public:
  Writing(ArchiveWriter& out, StringForm form) : out_(out), form_(form) {}
  void I32(int32_t v, What what) { out_.I32(v, what); }
  void F64(double v, What what) { out_.F64(v, what); }
  void Field(int32_t v, What what) { I32(v, what); }
  void Field(double v, What what) { F64(v, what); }
  template <class... Values>
  void Fields(What what, const Values&... values) {
    (Field(values, what), ...);
  }
  template <class Array>
  void ArrayFields(What what, const Array& values) {
    for (const auto& v : values) Field(v, what);
  }
  // Names lose "^m" pairs and control characters on the way out.
  void Name(const JwwString& s, What what) { WriteCleanString(out_, s, form_, what); }
  // Any text, in the document's form.
  void Text(const JwwString& s, What what) { WriteString(out_, s, form_, what); }
  // A slot name as given: the slot rules have made it what the file receives.
  void SlotName(const JwwString& s, What what) { Text(s, what); }
  template <class Table>
  void Names(const Table& table, std::string_view what) {
    for (size_t i = 0; i < table.size(); ++i) {
      Name(table[i].Name, What(what, static_cast<int64_t>(i)));
    }
  }
  StringForm Form() const { return form_; }

 private:
  ArchiveWriter& out_;
  StringForm form_;
};

// ---- the parts that read and write alike; Doc is TJwwData or const TJwwData ----

// Fields in file order, each an int32 or a double by its type in the document.
template <class Io, class... Values>
void Fields(Io& io, What what, Values&... values) {
  io.Fields(what, values...);
}

template <class Io, class Array>
void ArrayFields(Io& io, What what, Array& values) {
  io.ArrayFields(what, values);
}

// Fields 4 to 9: paper, current group, the 16 groups each with its 16 layers, the
// reserved words (kept as read) and the dimension settings.
template <class Io, class Doc>
void LayerGroupBlock(Io& io, Doc& doc) {
  auto& h = doc.Header;
  Fields(io, "the paper size", h.PaperSize);
  Fields(io, "the current layer group", h.WriteLayerGroup);
  for (int g = 0; g < 16; ++g) {
    auto& group = doc.LayerGroups[g];
    Fields(io, What("the record of layer group ", g), group.State, group.WriteLayer,
           group.Scale, group.Protect);
    for (int l = g * 16; l < g * 16 + 16; ++l) {
      Fields(io, What("the record of layer ", l), doc.Layers[l].State,
             doc.Layers[l].Protect);
    }
  }
  ArrayFields(io, "the reserved words after the layer groups", h.Reserved7);
  ArrayFields(io, "the dimension settings", h.DimensionSettings);
  Fields(io, "the reserved word after the dimension settings", h.Reserved9);
}

// Fields 11 to 17.
template <class Io, class H>
void PrintAndScaleMarks(Io& io, H& h) {
  Fields(io, "the print settings", h.PrintOriginX, h.PrintOriginY, h.PrintScale,
         h.PrintSetting);
  Fields(io, "the scale-mark settings", h.ScaleMarkMode, h.ScaleMarkMinInterval,
         h.ScaleMarkIntervalX, h.ScaleMarkIntervalY, h.ScaleMarkOriginX, h.ScaleMarkOriginY);
}

// Fields 18 and 19: 256 layer names (group-major), then 16 group names.
template <class Io, class Doc>
void LayerNames(Io& io, Doc& doc) {
  io.Names(doc.Layers, "the name of layer ");
  io.Names(doc.LayerGroups, "the name of layer group ");
}

// Fields 20 to 29.
template <class Io, class H>
void ShadowAndView(Io& io, H& h, int32_t version) {
  Fields(io, "the shadow settings", h.ShadowLevel, h.Latitude, h.ShadowHoursFlag,
         h.WallShadowLevel);
  if (version > 230) Fields(io, "the sky-map settings", h.SkyMapLevel, h.SkyMapDiameter);
  Fields(io, "the view settings", h.MmUnit3D, h.ViewScale, h.ViewOriginX, h.ViewOriginY,
         h.RangeScale, h.RangeOriginX, h.RangeOriginY);
}

// Fields 30 and 31: up to 2.30 four jumps without a layer group; above it eight jumps
// with their groups and the two extra records shaped like them.
template <class Io, class H>
void MarkJumps(Io& io, H& h, int32_t version) {
  const bool with_groups = version > 230;
  const int jumps = with_groups ? 8 : 4;
  for (int j = 0; j < jumps; ++j) {
    const What what("mark jump ", j + 1);
    Fields(io, what, h.MarkJumpScale[j], h.MarkJumpX[j], h.MarkJumpY[j]);
    if (with_groups) Fields(io, what, h.MarkJumpGroup[j]);
  }
  if (!with_groups) return;
  for (int r = 0; r < 2; ++r) {
    auto& extra = h.ExtraRecords[r];
    Fields(io, What("extra record ", r + 1, " after the mark jumps"), extra.Scale,
           extra.X, extra.Y, extra.Group);
  }
}

// Fields 32 to 39.
template <class Io, class Doc>
void PenAndLineTables(Io& io, Doc& doc) {
  const What parallel("the parallel-line settings");
  ArrayFields(io, parallel, doc.Header.ParallelSpacings);
  Fields(io, parallel, doc.Header.ParallelEndExtension);
  for (int p = 0; p < 10; ++p) {
    auto& pen = doc.PenColors[p];
    Fields(io, What("the pen colour screen table (pen ", p, ")"), pen.ScreenColor,
           pen.ScreenWidth);
  }
  for (int p = 0; p < 10; ++p) {
    auto& pen = doc.PenColors[p];
    Fields(io, What("the pen colour print table (pen ", p, ")"), pen.PrintColor,
           pen.PrintWidth, pen.PrintPointRadius);
  }
  const What types("the line-type table");
  for (auto& t : doc.LineTypes) Fields(io, types, t.Pattern, t.DotsPerUnit, t.Pitch, t.PrintPitch);
  const What random("the random-line table");
  for (auto& r : doc.RandomLines) {
    Fields(io, random, r.Pattern, r.Amplitude, r.Pitch, r.PrintAmplitude, r.PrintPitch);
  }
  const What doubles("the double-pitch line-type table");
  for (auto& t : doc.DoubleLineTypes) {
    Fields(io, doubles, t.Pattern, t.DotsPerUnit, t.Pitch, t.PrintPitch);
  }
  ArrayFields(io, "the drawing options", doc.Header.DrawOptions);
}

// Fields 41 to 49, the rest of the option block after the print option word: the
// block is 44 bytes below 2.23, 104 up to 2.24, 136 up to 2.29 and 144 from 2.30 on.
template <class Io, class H>
void OptionBlockTail(Io& io, H& h, int32_t version) {
  if (version >= 223) {
    const What eye("the editing time and 2.5D settings");
    Fields(io, eye, h.DrawingTime, h.EyeSet);
    ArrayFields(io, eye, h.EyeHorizontal);
    ArrayFields(io, eye, h.EyeValues);
  }
  if (version >= 225) {
    Fields(io, "the last entered sizes", h.LastLineLength, h.LastBoxWidth,
           h.LastBoxHeight, h.LastCircleRadius);
  }
  if (version >= 230) {
    Fields(io, "the solid colour settings", h.SolidColorMode, h.SolidColor);
  }
}

// Fields 54 to 60 (380 bytes).
template <class Io, class Doc>
void TextSettings(Io& io, Doc& doc) {
  for (int k = 0; k < 10; ++k) {
    auto& kind = doc.TextKinds[k];
    Fields(io, What("the text kinds (kind ", k + 1, ")"), kind.Width, kind.Height,
           kind.Spacing, kind.Color);
  }
  auto& h = doc.Header;
  Fields(io, "the current text settings", h.CurrentTextWidth, h.CurrentTextHeight,
         h.CurrentTextSpacing, h.CurrentTextColor, h.CurrentTextKind);
  Fields(io, "the text arrangement settings", h.ArrangeLineSpacing, h.ArrangeCount);
  const What offsets("the text reference-point offsets");
  Fields(io, offsets, h.TextOffsetsOn);
  ArrayFields(io, offsets, h.TextOffsetX);
  ArrayFields(io, offsets, h.TextOffsetY);
}

// ---- the SXF slot tables, fields 50 to 53, from version 4.20 on ----
//
// Each slot stands in two tables: screen then print for a colour, pattern then
// segments for a line type. One function per part, so that the bytes of a single slot
// can be had alone (WrittenSlotBytes). Writing is given the slots as the file receives
// them (the rules below have already been applied), so both sides list the same fields.

template <class Io, class Color>
void ColorScreen(Io& io, Color& c, int n) {
  Fields(io, What("the SXF colour screen table (slot ", n, ")"), c.ScreenColor,
         c.ScreenWidth);
}

template <class Io, class Color>
void ColorPrint(Io& io, Color& c, int n) {
  const What what("the SXF colour print table (slot ", n, ")");
  io.SlotName(c.Name, what);
  Fields(io, what, c.PrintColor, c.PrintWidth, c.PrintPointRadius);
}

template <class Io, class LineType>
void LineTypePattern(Io& io, LineType& t, int n) {
  Fields(io, What("the SXF line-type pattern table (slot ", n, ")"), t.Pattern,
         t.DotsPerUnit, t.Pitch, t.PrintPitch);
}

template <class Io, class LineType>
void LineTypeSegments(Io& io, LineType& t, int n) {
  const What what("the SXF line-type segment table (slot ", n, ")");
  io.SlotName(t.Name, what);
  Fields(io, what, t.SegmentCount);
  ArrayFields(io, what, t.Segments);
}

// Colours and LineTypes: the document's tables when reading, the slots as written
// when writing.
template <class Io, class Colors, class LineTypes>
void SxfTables(Io& io, Colors& colors, LineTypes& line_types) {
  for (int n = 0; n < kColorSlotCount; ++n) ColorScreen(io, colors[n], n);
  for (int n = 0; n < kColorSlotCount; ++n) ColorPrint(io, colors[n], n);
  for (int n = 0; n < kLineTypeSlotCount; ++n) LineTypePattern(io, line_types[n], n);
  for (int n = 0; n < kLineTypeSlotCount; ++n) LineTypeSegments(io, line_types[n], n);
}

// ---- writing only ----

int32_t WrittenMaxDrawWidth(int32_t stored, int32_t version) {
  return version <= 420 && stored < -101 ? -101 : stored;
}

// Before 6.00 the units digit alone; from 6.00 on the tens always count at least 1.
// Computed with wrap-around: the two numbers of a document made in memory may be any.
int32_t WrittenPrintOptionWord(const TEntJwwHeader& h, int32_t version) {
  if (version < 600) return h.PrintOptionUnits;
  const uint32_t tens = h.PrintOptionTens > 0 ? static_cast<uint32_t>(h.PrintOptionTens) : 1u;
  return static_cast<int32_t>(static_cast<uint32_t>(h.PrintOptionUnits) + 10u * tens);
}

// "Color_20": the prefix and the slot number, in ASCII, made in `buffer`.
std::string_view GeneratedText(std::string_view prefix, int slot, std::array<char, 32>& buffer) {
  const size_t length = prefix.copy(buffer.data(), buffer.size() - 12);
  const char* end = std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), slot).ptr;
  return std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data()));
}

JwwString GeneratedName(std::string_view prefix, int slot, StringForm form) {
  std::array<char, 32> buffer;
  JwwString ascii;  // the same bytes in Shift-JIS
  ascii.bytes = GeneratedText(prefix, slot, buffer);
  return form == StringForm::Unicode ? ToForm(ascii, form) : ascii;
}

// A slot name is written cleaned; a name that is blank after cleaning is replaced by
// the prefix and the slot number, so that Jw_cad never shows an empty slot name.
JwwString WrittenSlotName(const JwwString& name, std::string_view prefix, int slot,
                          StringForm form) {
  // Most names are already in the form they are written in and clean: no cleaned copy.
  if (name.form == form && WriteCleaningKeeps(name)) {
    return HasNonBlank(name) ? name : GeneratedName(prefix, slot, form);
  }
  // Cleaned in the form it is written in (a conversion may bring control characters).
  JwwString cleaned = WriteCleaning(ToForm(name, form));
  if (HasNonBlank(cleaned)) return cleaned;
  return GeneratedName(prefix, slot, form);
}

// WrittenSlotName(name, ...) == name: a clean name in the form it is written in, which
// a copy of the slot already holds.
bool NameWrittenAsStored(const JwwString& name, StringForm form) {
  return name.form == form && WriteCleaningKeeps(name) && HasNonBlank(name);
}

// A user line type whose segment count is not 2, 4, 6 or 8 cannot be drawn: it is
// written as the default user line type instead.
bool WrittenAsDefaultLineType(const TEntJwwLineTypeExNo& t, int slot) {
  if (slot < kFirstUserSlot) return false;
  const int32_t c = t.SegmentCount;
  return !(c == 2 || c == 4 || c == 6 || c == 8);
}

int32_t WrittenPrintColor(const TEntJwwColorExNo& c, int n) {
  return n >= kFirstUserSlot ? c.ScreenColor : c.PrintColor;  // user colours print so
}

// The slot as the file receives it.
TEntJwwColorExNo Written(const TEntJwwColorExNo& c, int n, StringForm form) {
  TEntJwwColorExNo written = c;
  if (!NameWrittenAsStored(c.Name, form)) written.Name = WrittenSlotName(c.Name, "Color_", n, form);
  written.PrintColor = WrittenPrintColor(c, n);
  return written;
}

TEntJwwLineTypeExNo Written(const TEntJwwLineTypeExNo& t, int n, StringForm form) {
  TEntJwwLineTypeExNo written = t;
  if (WrittenAsDefaultLineType(t, n)) {
    written.Pattern = static_cast<int32_t>(0xC3C3C3C3u);
    written.DotsPerUnit = 8;
    written.Pitch = 1;
    written.PrintPitch = 8;
    written.Name = GeneratedName("LType_", n, form);
    written.SegmentCount = 2;
    for (size_t s = 0; s < written.Segments.size(); ++s) written.Segments[s] = s < 2 ? 1.0 : 0.0;
    return written;
  }
  if (t.Pattern == 0) written.Pattern = -1;  // pattern 0 would draw nothing: solid
  if (!NameWrittenAsStored(t.Name, form)) written.Name = WrittenSlotName(t.Name, "LType_", n, form);
  return written;
}

// ---- a slot compared with what it is written as, without building it ----

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameSegments(const TEntJwwLineTypeExNo& a, const TEntJwwLineTypeExNo& b) {
  for (size_t i = 0; i < a.Segments.size(); ++i) {
    if (!SameBits(a.Segments[i], b.Segments[i])) return false;
  }
  return true;
}

// Two line types written to the same bytes: fields equal, names compared in their
// (common) form and doubles by their bits.
bool SameWritten(const TEntJwwLineTypeExNo& a, const TEntJwwLineTypeExNo& b) {
  return a.Pattern == b.Pattern && a.DotsPerUnit == b.DotsPerUnit && a.Pitch == b.Pitch &&
         a.PrintPitch == b.PrintPitch && a.Name == b.Name && a.SegmentCount == b.SegmentCount &&
         SameSegments(a, b);
}

bool IsGeneratedName(const JwwString& name, std::string_view prefix, int slot) {
  std::array<char, 32> buffer;
  const std::string_view ascii = GeneratedText(prefix, slot, buffer);
  if (!name.IsUnicode()) return name.bytes == ascii;
  if (name.bytes.size() != ascii.size() * 2) return false;
  for (size_t i = 0; i < ascii.size(); ++i) {
    if (name.bytes[2 * i] != ascii[i] || name.bytes[2 * i + 1] != '\0') return false;
  }
  return true;
}

// WrittenSlotName(name, ...) == written, without making the name where it can be
// compared as it lies (an audit compares every slot of every drawing of a set).
bool WrittenNameIs(const JwwString& name, std::string_view prefix, int slot, StringForm form,
                   const JwwString& written, NameWritten hint) {
  if (written.form != form) return false;
  if (name.form == form && WriteCleaningKeeps(name)) {
    if (HasNonBlank(name)) return name.bytes == written.bytes;
    if (hint != NameWritten::Unknown) return hint == NameWritten::MadeForBlank;
    return IsGeneratedName(written, prefix, slot);
  }
  return WrittenSlotName(name, prefix, slot, form) == written;
}

// AsStored writes the fields as they are, which is what the file they were read from
// holds.
enum class SlotRules { Apply, AsStored };

template <typename Slot>
Slot AsWritten(const Slot& slot, int n, StringForm form, SlotRules rules) {
  return rules == SlotRules::Apply ? Written(slot, n, form) : slot;
}

// ---- the fields where the two sides differ, and the whole layout after the memo ----

void MaxDrawWidth(Reading& io, TJwwData& doc, int32_t) {
  io.I32(doc.Header.MaxDrawWidth, "the maximum drawing width");
}
void MaxDrawWidth(Writing& io, const TJwwData& doc, int32_t version) {
  io.I32(WrittenMaxDrawWidth(doc.Header.MaxDrawWidth, version),
         "the maximum drawing width");
}

// The print option word holds two numbers, its units digit and its tens.
void PrintOptionWord(Reading& io, TJwwData& doc, int32_t) {
  int32_t word = 0;
  io.I32(word, "the print option word");
  doc.Header.PrintOptionUnits = word % 10;  // both truncate toward zero
  doc.Header.PrintOptionTens = word / 10;
}
void PrintOptionWord(Writing& io, const TJwwData& doc, int32_t version) {
  io.I32(WrittenPrintOptionWord(doc.Header, version), "the print option word");
}

void SlotTables(Reading& io, TJwwData& doc) { SxfTables(io, doc.SxfColors, doc.SxfLineTypes); }
// A colour slot as Written makes it, with the stored name borrowed where it is written
// as it is: a save writes 257 colour slots, and copying each slot's name for it was
// much of what saving a small drawing costs.
struct WrittenColorView {
  int32_t ScreenColor;
  int32_t ScreenWidth;
  const JwwString& Name;
  int32_t PrintColor;
  int32_t PrintWidth;
  double PrintPointRadius;
};

void SlotTables(Writing& io, const TJwwData& doc) {
  const StringForm form = io.Form();
  std::vector<JwwString> made(kColorSlotCount);  // names not written as stored
  std::vector<WrittenColorView> colors;
  colors.reserve(kColorSlotCount);
  for (int n = 0; n < kColorSlotCount; ++n) {
    const TEntJwwColorExNo& c = doc.SxfColors[n];
    const bool as_stored = NameWrittenAsStored(c.Name, form);
    if (!as_stored) made[n] = WrittenSlotName(c.Name, "Color_", n, form);
    colors.push_back({c.ScreenColor, c.ScreenWidth, as_stored ? c.Name : made[n],
                      WrittenPrintColor(c, n), c.PrintWidth, c.PrintPointRadius});
  }
  std::vector<TEntJwwLineTypeExNo> line_types;
  line_types.reserve(kLineTypeSlotCount);
  for (int n = 0; n < kLineTypeSlotCount; ++n) {
    line_types.push_back(Written(doc.SxfLineTypes[n], n, form));
  }
  SxfTables(io, std::as_const(colors), std::as_const(line_types));
}

// Fields 4 to 60, everything after the memo.
template <class Io, class Doc>
void FieldsAfterMemo(Io& io, Doc& doc, int32_t version) {
  LayerGroupBlock(io, doc);
  MaxDrawWidth(io, doc, version);
  PrintAndScaleMarks(io, doc.Header);
  LayerNames(io, doc);
  ShadowAndView(io, doc.Header, version);
  MarkJumps(io, doc.Header, version);
  PenAndLineTables(io, doc);
  PrintOptionWord(io, doc, version);
  OptionBlockTail(io, doc.Header, version);
  if (version >= kSlotTablesVersion) SlotTables(io, doc);
  TextSettings(io, doc);
}

bool TablesHaveTheirLengths(const TJwwData& doc) {
  return doc.LayerGroups.size() == 16 && doc.Layers.size() == 256 && doc.PenColors.size() == 10 &&
         doc.LineTypes.size() == 8 && doc.RandomLines.size() == 5 &&
         doc.DoubleLineTypes.size() == 4 && doc.TextKinds.size() == 10 &&
         doc.SxfColors.size() == kColorSlotCount && doc.SxfLineTypes.size() == kLineTypeSlotCount;
}

// The first eight bytes must be the signature: anything else is not a drawing, and
// its next bytes are no version. A file that ends inside the signature it has begun
// is a drawing cut short.
std::string ReadSignature(ArchiveReader& in) {
  const uint64_t start = in.Offset();
  std::string signature(kSignature.size(), '\0');
  const size_t got = in.ReadUpTo(signature.data(), signature.size());
  signature.resize(got);
  if (got > 0 && got < kSignature.size() && kSignature.starts_with(signature)) {
    throw IoError(FailureKind::CutShort, 0, start,
                  "unexpected end of file at offset " + HexOffset(start) +
                      " while reading the signature");
  }
  if (signature != kSignature) {
    throw IoError(FailureKind::NotADrawing, 0, 0,
                  "not a JWW drawing: the file does not start with \"JwwData.\"");
  }
  return signature;
}

}  // namespace

void ReadHeader(TJwwData& doc, ArchiveReader& in) {
  doc.SizeTables();
  doc.Header = TEntJwwHeader{};
  doc.Form = StringForm::ShiftJis;
  TEntJwwHeader& h = doc.Header;
  h.Signature = ReadSignature(in);
  h.Version = in.I32("reading the version");
  const int32_t version = h.Version;
  if (version < kOldestReadableVersion) return;  // the caller refuses the file

  // The memo is kept exactly as read; its form is the form of every string of the file.
  h.Memo = ReadRawString(in, "reading the memo");
  doc.Form = h.Memo.form;
  Reading io(in);
  FieldsAfterMemo(io, doc, version);
}

void WriteHeader(const TJwwData& doc, ArchiveWriter& out, int32_t version) {
  if (!TablesHaveTheirLengths(doc)) {
    throw IoError(EINVAL, out.Offset(), "a drawing whose header was never read cannot be written");
  }
  out.Write(kSignature.data(), kSignature.size(), "writing the signature");
  out.I32(version, "writing the version");
  if (version < kOldestReadableVersion) return;  // such a file holds nothing more

  Writing io(out, doc.Form);
  io.Text(doc.Header.Memo, "writing the memo");
  FieldsAfterMemo(io, doc, version);
}

namespace {

template <typename Slot>
std::vector<uint8_t> SlotBytes(const Slot& slot, int number, StringForm form, int32_t version,
                               SlotRules rules) {
  std::vector<uint8_t> bytes;
  if (version < kSlotTablesVersion) return bytes;
  ArchiveWriter out = ArchiveWriter::ToMemory(bytes);
  Writing io(out, form);
  const Slot written = AsWritten(slot, number, form, rules);
  if constexpr (std::is_same_v<Slot, TEntJwwColorExNo>) {
    ColorScreen(io, written, number);
    ColorPrint(io, written, number);
  } else {
    LineTypePattern(io, written, number);
    LineTypeSegments(io, written, number);
  }
  out.Close();
  return bytes;
}

}  // namespace

std::vector<uint8_t> WrittenSlotBytes(const TEntJwwColorExNo& slot, int number, StringForm form,
                                      int32_t version) {
  return SlotBytes(slot, number, form, version, SlotRules::Apply);
}
std::vector<uint8_t> WrittenSlotBytes(const TEntJwwLineTypeExNo& slot, int number,
                                      StringForm form, int32_t version) {
  return SlotBytes(slot, number, form, version, SlotRules::Apply);
}
TEntJwwColorExNo WrittenSlot(const TEntJwwColorExNo& slot, int number, StringForm form) {
  return Written(slot, number, form);
}
TEntJwwLineTypeExNo WrittenSlot(const TEntJwwLineTypeExNo& slot, int number, StringForm form) {
  return Written(slot, number, form);
}

// The rules of Written, field by field.
NameWritten WrittenNameOf(const TEntJwwColorExNo& written, int number) {
  return IsGeneratedName(written.Name, "Color_", number) ? NameWritten::MadeForBlank
                                                         : NameWritten::Other;
}
NameWritten WrittenNameOf(const TEntJwwLineTypeExNo& written, int number) {
  return IsGeneratedName(written.Name, "LType_", number) ? NameWritten::MadeForBlank
                                                         : NameWritten::Other;
}

bool WritesAs(const TEntJwwColorExNo& slot, int number, StringForm form,
              const TEntJwwColorExNo& written, NameWritten hint) {
  const int32_t print = number >= kFirstUserSlot ? slot.ScreenColor : slot.PrintColor;
  return slot.ScreenColor == written.ScreenColor && slot.ScreenWidth == written.ScreenWidth &&
         print == written.PrintColor && slot.PrintWidth == written.PrintWidth &&
         SameBits(slot.PrintPointRadius, written.PrintPointRadius) &&
         WrittenNameIs(slot.Name, "Color_", number, form, written.Name, hint);
}
bool WritesAs(const TEntJwwLineTypeExNo& slot, int number, StringForm form,
              const TEntJwwLineTypeExNo& written, NameWritten hint) {
  if (WrittenAsDefaultLineType(slot, number)) {
    return SameWritten(Written(slot, number, form), written);  // rare: made whole
  }
  const int32_t pattern = slot.Pattern == 0 ? -1 : slot.Pattern;
  return pattern == written.Pattern && slot.DotsPerUnit == written.DotsPerUnit &&
         slot.Pitch == written.Pitch && slot.PrintPitch == written.PrintPitch &&
         slot.SegmentCount == written.SegmentCount && SameSegments(slot, written) &&
         WrittenNameIs(slot.Name, "LType_", number, form, written.Name, hint);
}
std::vector<uint8_t> StoredSlotBytes(const TEntJwwColorExNo& slot, int number, StringForm form,
                                     int32_t version) {
  return SlotBytes(slot, number, form, version, SlotRules::AsStored);
}
std::vector<uint8_t> StoredSlotBytes(const TEntJwwLineTypeExNo& slot, int number,
                                     StringForm form, int32_t version) {
  return SlotBytes(slot, number, form, version, SlotRules::AsStored);
}

}  // namespace tessaly
