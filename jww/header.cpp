// The header of a drawing: signature, version, memo and every setting up to the text
// settings, after which the entity part begins.
//
// The parts of the layout that read and write alike are written once, as templates
// over a Reading or a Writing; the parts where writing follows rules of its own (the
// maximum drawing width, the print option word, the SXF tables) are spelt out on each
// side.
//
// Versions 2.31 to 2.99: the sky-map pair (SkyMapLevel, SkyMapDiameter) is read AND
// written for every version above 2.30, and kept in the document, so that such a file
// reads back exactly as it was written. Nothing else writes these versions.
#include <cerrno>
#include <string>
#include <string_view>
#include <type_traits>

#include "jww/jwwunit.h"
#include "jww/slotbytes.h"
#include "jww/vocabulary.h"
#include "text/archive.h"
#include "text/jwwstring.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr std::string_view kSignature = "JwwData.";

std::string Numbered(std::string_view noun, int n, std::string_view tail = "") {
  return std::string(noun) + std::to_string(n) + std::string(tail);
}

class Reading {
 public:
  explicit Reading(ArchiveReader& in) : in_(in) {}
  static std::string What(std::string_view noun) { return "reading " + std::string(noun); }
  void I32(int32_t& v, std::string_view what) { v = in_.I32(what); }
  void F64(double& v, std::string_view what) { v = in_.F64(what); }
  // Names lose their control characters on the way in.
  void Name(JwwString& s, std::string_view what) { s = ReadString(in_, what); }

 private:
  ArchiveReader& in_;
};

class Writing {
 public:
  Writing(ArchiveWriter& out, StringForm form) : out_(out), form_(form) {}
  static std::string What(std::string_view noun) { return "writing " + std::string(noun); }
  void I32(int32_t v, std::string_view what) { out_.I32(v, what); }
  void F64(double v, std::string_view what) { out_.F64(v, what); }
  // Names lose "^m" pairs and control characters on the way out.
  void Name(const JwwString& s, std::string_view what) { WriteCleanString(out_, s, form_, what); }
  // Any text, in the document's form.
  void Text(const JwwString& s, std::string_view what) { WriteString(out_, s, form_, what); }
  StringForm Form() const { return form_; }

 private:
  ArchiveWriter& out_;
  StringForm form_;
};

// ---- the parts that read and write alike; Doc is TJwwData or const TJwwData ----

// Fields 4 to 9: paper, current group, the 16 groups each with its 16 layers, the
// reserved words (kept as read) and the dimension settings.
template <class Io, class Doc>
void LayerGroupBlock(Io& io, Doc& doc) {
  auto& h = doc.Header;
  io.I32(h.PaperSize, io.What("the paper size"));
  io.I32(h.WriteLayerGroup, io.What("the current layer group"));
  for (int g = 0; g < 16; ++g) {
    auto& group = doc.LayerGroups[g];
    const std::string what = io.What(Numbered("the record of layer group ", g));
    io.I32(group.State, what);
    io.I32(group.WriteLayer, what);
    io.F64(group.Scale, what);
    io.I32(group.Protect, what);
    for (int l = g * 16; l < g * 16 + 16; ++l) {
      const std::string layer_what = io.What(Numbered("the record of layer ", l));
      io.I32(doc.Layers[l].State, layer_what);
      io.I32(doc.Layers[l].Protect, layer_what);
    }
  }
  const std::string reserved = io.What("the reserved words after the layer groups");
  for (auto& w : h.Reserved7) io.I32(w, reserved);
  const std::string dimensions = io.What("the dimension settings");
  for (auto& w : h.DimensionSettings) io.I32(w, dimensions);
  io.I32(h.Reserved9, io.What("the reserved word after the dimension settings"));
}

// Fields 11 to 17.
template <class Io, class H>
void PrintAndScaleMarks(Io& io, H& h) {
  const std::string print = io.What("the print settings");
  io.F64(h.PrintOriginX, print);
  io.F64(h.PrintOriginY, print);
  io.F64(h.PrintScale, print);
  io.I32(h.PrintSetting, print);
  const std::string marks = io.What("the scale-mark settings");
  io.I32(h.ScaleMarkMode, marks);
  io.F64(h.ScaleMarkMinInterval, marks);
  io.F64(h.ScaleMarkIntervalX, marks);
  io.F64(h.ScaleMarkIntervalY, marks);
  io.F64(h.ScaleMarkOriginX, marks);
  io.F64(h.ScaleMarkOriginY, marks);
}

// Fields 18 and 19: 256 layer names (group-major), then 16 group names.
template <class Io, class Doc>
void LayerNames(Io& io, Doc& doc) {
  for (int l = 0; l < 256; ++l) io.Name(doc.Layers[l].Name, io.What(Numbered("the name of layer ", l)));
  for (int g = 0; g < 16; ++g) {
    io.Name(doc.LayerGroups[g].Name, io.What(Numbered("the name of layer group ", g)));
  }
}

// Fields 20 to 29.
template <class Io, class H>
void ShadowAndView(Io& io, H& h, int32_t version) {
  const std::string shadow = io.What("the shadow settings");
  io.F64(h.ShadowLevel, shadow);
  io.F64(h.Latitude, shadow);
  io.I32(h.ShadowHoursFlag, shadow);
  io.F64(h.WallShadowLevel, shadow);
  if (version > 230) {
    const std::string sky = io.What("the sky-map settings");
    io.F64(h.SkyMapLevel, sky);
    io.F64(h.SkyMapDiameter, sky);
  }
  const std::string view = io.What("the view settings");
  io.I32(h.MmUnit3D, view);
  io.F64(h.ViewScale, view);
  io.F64(h.ViewOriginX, view);
  io.F64(h.ViewOriginY, view);
  io.F64(h.RangeScale, view);
  io.F64(h.RangeOriginX, view);
  io.F64(h.RangeOriginY, view);
}

// Fields 30 and 31: up to 2.30 four jumps without a layer group; above it eight jumps
// with their groups and the two extra records shaped like them.
template <class Io, class H>
void MarkJumps(Io& io, H& h, int32_t version) {
  const bool with_groups = version > 230;
  const int jumps = with_groups ? 8 : 4;
  for (int j = 0; j < jumps; ++j) {
    const std::string what = io.What(Numbered("mark jump ", j + 1));
    io.F64(h.MarkJumpScale[j], what);
    io.F64(h.MarkJumpX[j], what);
    io.F64(h.MarkJumpY[j], what);
    if (with_groups) io.I32(h.MarkJumpGroup[j], what);
  }
  if (!with_groups) return;
  for (int r = 0; r < 2; ++r) {
    const std::string what = io.What(Numbered("extra record ", r + 1, " after the mark jumps"));
    io.F64(h.ExtraRecords[r].Scale, what);
    io.F64(h.ExtraRecords[r].X, what);
    io.F64(h.ExtraRecords[r].Y, what);
    io.I32(h.ExtraRecords[r].Group, what);
  }
}

// Fields 32 to 39.
template <class Io, class Doc>
void PenAndLineTables(Io& io, Doc& doc) {
  const std::string parallel = io.What("the parallel-line settings");
  for (auto& s : doc.Header.ParallelSpacings) io.F64(s, parallel);
  io.F64(doc.Header.ParallelEndExtension, parallel);
  for (int p = 0; p < 10; ++p) {
    const std::string what = io.What(Numbered("the pen colour screen table (pen ", p, ")"));
    io.I32(doc.PenColors[p].ScreenColor, what);
    io.I32(doc.PenColors[p].ScreenWidth, what);
  }
  for (int p = 0; p < 10; ++p) {
    const std::string what = io.What(Numbered("the pen colour print table (pen ", p, ")"));
    io.I32(doc.PenColors[p].PrintColor, what);
    io.I32(doc.PenColors[p].PrintWidth, what);
    io.F64(doc.PenColors[p].PrintPointRadius, what);
  }
  const std::string types = io.What("the line-type table");
  for (auto& t : doc.LineTypes) {
    io.I32(t.Pattern, types);
    io.I32(t.DotsPerUnit, types);
    io.I32(t.Pitch, types);
    io.I32(t.PrintPitch, types);
  }
  const std::string random = io.What("the random-line table");
  for (auto& r : doc.RandomLines) {
    io.I32(r.Pattern, random);
    io.I32(r.Amplitude, random);
    io.I32(r.Pitch, random);
    io.I32(r.PrintAmplitude, random);
    io.I32(r.PrintPitch, random);
  }
  const std::string doubles = io.What("the double-pitch line-type table");
  for (auto& t : doc.DoubleLineTypes) {
    io.I32(t.Pattern, doubles);
    io.I32(t.DotsPerUnit, doubles);
    io.I32(t.Pitch, doubles);
    io.I32(t.PrintPitch, doubles);
  }
  const std::string options = io.What("the drawing options");
  for (auto& w : doc.Header.DrawOptions) io.I32(w, options);
}

// Fields 41 to 49, the rest of the option block after the print option word: the
// block is 44 bytes below 2.23, 104 up to 2.24, 136 up to 2.29 and 144 from 2.30 on.
template <class Io, class H>
void OptionBlockTail(Io& io, H& h, int32_t version) {
  if (version >= 223) {
    const std::string eye = io.What("the editing time and 2.5D settings");
    io.I32(h.DrawingTime, eye);
    io.I32(h.EyeSet, eye);
    for (auto& a : h.EyeHorizontal) io.I32(a, eye);
    for (auto& e : h.EyeValues) io.F64(e, eye);
  }
  if (version >= 225) {
    const std::string last = io.What("the last entered sizes");
    io.F64(h.LastLineLength, last);
    io.F64(h.LastBoxWidth, last);
    io.F64(h.LastBoxHeight, last);
    io.F64(h.LastCircleRadius, last);
  }
  if (version >= 230) {
    const std::string solid = io.What("the solid colour settings");
    io.I32(h.SolidColorMode, solid);
    io.I32(h.SolidColor, solid);
  }
}

// Fields 54 to 60 (380 bytes).
template <class Io, class Doc>
void TextSettings(Io& io, Doc& doc) {
  for (int k = 0; k < 10; ++k) {
    const std::string what = io.What(Numbered("the text kinds (kind ", k + 1, ")"));
    io.F64(doc.TextKinds[k].Width, what);
    io.F64(doc.TextKinds[k].Height, what);
    io.F64(doc.TextKinds[k].Spacing, what);
    io.I32(doc.TextKinds[k].Color, what);
  }
  auto& h = doc.Header;
  const std::string current = io.What("the current text settings");
  io.F64(h.CurrentTextWidth, current);
  io.F64(h.CurrentTextHeight, current);
  io.F64(h.CurrentTextSpacing, current);
  io.I32(h.CurrentTextColor, current);
  io.I32(h.CurrentTextKind, current);
  const std::string arrange = io.What("the text arrangement settings");
  io.F64(h.ArrangeLineSpacing, arrange);
  io.F64(h.ArrangeCount, arrange);
  const std::string offsets = io.What("the text reference-point offsets");
  io.I32(h.TextOffsetsOn, offsets);
  for (auto& x : h.TextOffsetX) io.F64(x, offsets);
  for (auto& y : h.TextOffsetY) io.F64(y, offsets);
}

// ---- reading only ----

// Fields 50 to 53, from version 4.20 on.
void ReadSxfTables(Reading& io, TJwwData& doc) {
  for (int n = 0; n < kColorSlotCount; ++n) {
    const std::string what = io.What(Numbered("the SXF colour screen table (slot ", n, ")"));
    io.I32(doc.SxfColors[n].ScreenColor, what);
    io.I32(doc.SxfColors[n].ScreenWidth, what);
  }
  for (int n = 0; n < kColorSlotCount; ++n) {
    TEntJwwColorExNo& c = doc.SxfColors[n];
    const std::string what = io.What(Numbered("the SXF colour print table (slot ", n, ")"));
    io.Name(c.Name, what);
    io.I32(c.PrintColor, what);
    io.I32(c.PrintWidth, what);
    io.F64(c.PrintPointRadius, what);
  }
  for (int n = 0; n < kLineTypeSlotCount; ++n) {
    TEntJwwLineTypeExNo& t = doc.SxfLineTypes[n];
    const std::string what = io.What(Numbered("the SXF line-type pattern table (slot ", n, ")"));
    io.I32(t.Pattern, what);
    io.I32(t.DotsPerUnit, what);
    io.I32(t.Pitch, what);
    io.I32(t.PrintPitch, what);
  }
  for (int n = 0; n < kLineTypeSlotCount; ++n) {
    TEntJwwLineTypeExNo& t = doc.SxfLineTypes[n];
    const std::string what = io.What(Numbered("the SXF line-type segment table (slot ", n, ")"));
    io.Name(t.Name, what);
    io.I32(t.SegmentCount, what);
    for (double& s : t.Segments) io.F64(s, what);
  }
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

JwwString GeneratedName(std::string_view prefix, int slot, StringForm form) {
  JwwString name;
  name.form = form;
  for (char c : std::string(prefix) + std::to_string(slot)) name.AppendUnit(static_cast<uint8_t>(c));
  return name;
}

// A slot name is written cleaned; a name that is blank after cleaning is replaced by
// the prefix and the slot number, so that Jw_cad never shows an empty slot name.
JwwString WrittenSlotName(const JwwString& name, std::string_view prefix, int slot,
                          StringForm form) {
  // Cleaned in the form it is written in (a conversion may bring control characters).
  JwwString cleaned = WriteCleaning(ToForm(name, form));
  if (!StripBlanks(cleaned).empty()) return cleaned;
  return GeneratedName(prefix, slot, form);
}

// A user line type whose segment count is not 2, 4, 6 or 8 cannot be drawn: it is
// written as the default user line type instead.
bool WrittenAsDefaultLineType(const TEntJwwLineTypeExNo& t, int slot) {
  if (slot < kFirstUserSlot) return false;
  const int32_t c = t.SegmentCount;
  return !(c == 2 || c == 4 || c == 6 || c == 8);
}

// Each slot is written in two parts, in two tables: screen then print for a colour,
// pattern then segments for a line type. One function per part, so that the bytes of
// a single slot can be had alone (WrittenSlotBytes). AsStored writes the fields as
// they are, which is what the file they were read from holds.
enum class SlotRules { Apply, AsStored };

void WriteColorScreen(Writing& io, const TEntJwwColorExNo& c, int n) {
  const std::string what = io.What(Numbered("the SXF colour screen table (slot ", n, ")"));
  io.I32(c.ScreenColor, what);
  io.I32(c.ScreenWidth, what);
}

void WriteColorPrint(Writing& io, const TEntJwwColorExNo& c, int n,
                     SlotRules rules = SlotRules::Apply) {
  const std::string what = io.What(Numbered("the SXF colour print table (slot ", n, ")"));
  if (rules == SlotRules::AsStored) {
    io.Text(c.Name, what);
    io.I32(c.PrintColor, what);
  } else {
    io.Text(WrittenSlotName(c.Name, "Color_", n, io.Form()), what);
    // User colours print in their screen colour.
    io.I32(n < kFirstUserSlot ? c.PrintColor : c.ScreenColor, what);
  }
  io.I32(c.PrintWidth, what);
  io.F64(c.PrintPointRadius, what);
}

void WriteLineTypePattern(Writing& io, const TEntJwwLineTypeExNo& t, int n,
                          SlotRules rules = SlotRules::Apply) {
  const std::string what = io.What(Numbered("the SXF line-type pattern table (slot ", n, ")"));
  if (rules == SlotRules::AsStored) {
    io.I32(t.Pattern, what);
  } else if (WrittenAsDefaultLineType(t, n)) {
    io.I32(static_cast<int32_t>(0xC3C3C3C3u), what);
    io.I32(8, what);
    io.I32(1, what);
    io.I32(8, what);
    return;
  } else {
    io.I32(t.Pattern == 0 ? -1 : t.Pattern, what);  // pattern 0 would draw nothing: solid
  }
  io.I32(t.DotsPerUnit, what);
  io.I32(t.Pitch, what);
  io.I32(t.PrintPitch, what);
}

void WriteLineTypeSegments(Writing& io, const TEntJwwLineTypeExNo& t, int n,
                           SlotRules rules = SlotRules::Apply) {
  const std::string what = io.What(Numbered("the SXF line-type segment table (slot ", n, ")"));
  if (rules == SlotRules::AsStored) {
    io.Text(t.Name, what);
  } else if (WrittenAsDefaultLineType(t, n)) {
    io.Text(GeneratedName("LType_", n, io.Form()), what);
    io.I32(2, what);
    for (int s = 0; s < 10; ++s) io.F64(s < 2 ? 1.0 : 0.0, what);
    return;
  } else {
    io.Text(WrittenSlotName(t.Name, "LType_", n, io.Form()), what);
  }
  io.I32(t.SegmentCount, what);
  for (double s : t.Segments) io.F64(s, what);
}

void WriteSxfColors(Writing& io, const TJwwData& doc) {
  for (int n = 0; n < kColorSlotCount; ++n) WriteColorScreen(io, doc.SxfColors[n], n);
  for (int n = 0; n < kColorSlotCount; ++n) WriteColorPrint(io, doc.SxfColors[n], n);
}

void WriteSxfLineTypes(Writing& io, const TJwwData& doc) {
  for (int n = 0; n < kLineTypeSlotCount; ++n) WriteLineTypePattern(io, doc.SxfLineTypes[n], n);
  for (int n = 0; n < kLineTypeSlotCount; ++n) WriteLineTypeSegments(io, doc.SxfLineTypes[n], n);
}

bool TablesHaveTheirLengths(const TJwwData& doc) {
  return doc.LayerGroups.size() == 16 && doc.Layers.size() == 256 && doc.PenColors.size() == 10 &&
         doc.LineTypes.size() == 8 && doc.RandomLines.size() == 5 &&
         doc.DoubleLineTypes.size() == 4 && doc.TextKinds.size() == 10 &&
         doc.SxfColors.size() == kColorSlotCount && doc.SxfLineTypes.size() == kLineTypeSlotCount;
}

}  // namespace

void ReadHeader(TJwwData& doc, ArchiveReader& in) {
  doc.SizeTables();
  doc.Header = TEntJwwHeader{};
  doc.Form = StringForm::ShiftJis;
  TEntJwwHeader& h = doc.Header;
  h.Signature.resize(kSignature.size());
  in.Read(h.Signature.data(), h.Signature.size(), "reading the signature");
  h.Version = in.I32("reading the version");
  const int32_t version = h.Version;
  if (version < kOldestReadableVersion) return;  // the caller refuses the file

  // The memo is kept exactly as read; its form is the form of every string of the file.
  h.Memo = ReadRawString(in, "reading the memo");
  doc.Form = h.Memo.form;
  Reading io(in);
  LayerGroupBlock(io, doc);
  io.I32(h.MaxDrawWidth, io.What("the maximum drawing width"));
  PrintAndScaleMarks(io, h);
  LayerNames(io, doc);
  ShadowAndView(io, h, version);
  MarkJumps(io, h, version);
  PenAndLineTables(io, doc);
  const int32_t word = in.I32("reading the print option word");
  h.PrintOptionUnits = word % 10;  // both truncate toward zero
  h.PrintOptionTens = word / 10;
  OptionBlockTail(io, h, version);
  if (version >= kSlotTablesVersion) ReadSxfTables(io, doc);
  TextSettings(io, doc);
}

void WriteHeader(const TJwwData& doc, ArchiveWriter& out, int32_t version) {
  if (!TablesHaveTheirLengths(doc)) {
    throw IoError(EINVAL, out.Offset(), "a drawing whose header was never read cannot be written");
  }
  const TEntJwwHeader& h = doc.Header;
  out.Write(kSignature.data(), kSignature.size(), "writing the signature");
  out.I32(version, "writing the version");
  if (version < kOldestReadableVersion) return;  // such a file holds nothing more

  Writing io(out, doc.Form);
  io.Text(h.Memo, "writing the memo");
  LayerGroupBlock(io, doc);
  io.I32(WrittenMaxDrawWidth(h.MaxDrawWidth, version), io.What("the maximum drawing width"));
  PrintAndScaleMarks(io, h);
  LayerNames(io, doc);
  ShadowAndView(io, h, version);
  MarkJumps(io, h, version);
  PenAndLineTables(io, doc);
  io.I32(WrittenPrintOptionWord(h, version), "writing the print option word");
  OptionBlockTail(io, h, version);
  if (version >= kSlotTablesVersion) {
    WriteSxfColors(io, doc);
    WriteSxfLineTypes(io, doc);
  }
  TextSettings(io, doc);
}

namespace {

template <typename Slot>
std::vector<uint8_t> SlotBytes(const Slot& slot, int number, StringForm form, int32_t version,
                               SlotRules rules) {
  std::vector<uint8_t> bytes;
  if (version < kSlotTablesVersion) return bytes;
  ArchiveWriter out = ArchiveWriter::ToMemory(bytes);
  Writing io(out, form);
  if constexpr (std::is_same_v<Slot, TEntJwwColorExNo>) {
    WriteColorScreen(io, slot, number);
    WriteColorPrint(io, slot, number, rules);
  } else {
    WriteLineTypePattern(io, slot, number, rules);
    WriteLineTypeSegments(io, slot, number, rules);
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
std::vector<uint8_t> StoredSlotBytes(const TEntJwwColorExNo& slot, int number, StringForm form,
                                     int32_t version) {
  return SlotBytes(slot, number, form, version, SlotRules::AsStored);
}
std::vector<uint8_t> StoredSlotBytes(const TEntJwwLineTypeExNo& slot, int number,
                                     StringForm form, int32_t version) {
  return SlotBytes(slot, number, form, version, SlotRules::AsStored);
}

}  // namespace tessaly
