/*
 * Turns the header values held in a TJwwData into the bytes of a drawing header, and makes the
 * value sets that tests feed to it. HeaderBytes calls one helper per run of fields, and each
 * helper appends to the same Bytes, so the order of the calls is the file layout. The version
 * passed in, not the one held in the values, decides which fields are written. BlankHeaderValues
 * and DistinctHeaderValues give the two starting points, and MinimalHeader joins the blank one to
 * the writer.
 */
#include "support/headerbuilder.h"

#include <stdexcept>
#include <string>

namespace tessaly::test {
namespace {

// An empty text passes whatever form it is tagged with, because nothing in it needs converting. A
// non-empty one in the other form throws, since its bytes would be written under the wrong prefix.
void Text(Bytes& b, const JwwString& s, StringForm form) {
  if (!s.empty() && s.form != form) {
    throw std::logic_error("header fixture: a text is held in the other string form");
  }
  if (form == StringForm::Unicode) {
    // The length counts 16-bit units, not bytes: three characters held in 6 bytes give 3.
    b.u8(0xFF).u16(0xFFFE).length(s.bytes.size() / 2);
    b.raw(s.bytes.data(), s.bytes.size());
  } else {
    b.str(s.bytes);
  }
}

// Wraps instead of overflowing: a fixture may hold any pair of numbers.
int32_t PrintWord(const TEntJwwHeader& h) {
  // Units 3 and tens 2 give 3 + 10 * 2 = 23. The sum is done unsigned because signed overflow is
  // undefined behaviour.
  return static_cast<int32_t>(static_cast<uint32_t>(h.PrintOptionUnits) +
                              10u * static_cast<uint32_t>(h.PrintOptionTens));
}

// Fields 4 to 17.
void LayerAndPrintSettings(Bytes& b, const TJwwData& v) {
  const TEntJwwHeader& h = v.Header;
  b.i32(h.PaperSize).i32(h.WriteLayerGroup);
  // Each group's own record is followed at once by its 16 layers, before the next group starts.
  // Names are not part of these records; HeaderBytes writes them after the last of these fields.
  for (int g = 0; g < 16; ++g) {
    const TEntJwwLayerGroup& group = v.LayerGroups.at(g);
    b.i32(group.State).i32(group.WriteLayer).f64(group.Scale).i32(group.Protect);
    for (int l = 0; l < 16; ++l) {
      // Layers is one flat table: group 2, layer 3 is entry 2 * 16 + 3 = 35.
      const TEntJwwLayer& layer = v.Layers.at(g * 16 + l);
      b.i32(layer.State).i32(layer.Protect);
    }
  }
  for (int32_t w : h.Reserved7) b.i32(w);
  for (int32_t w : h.DimensionSettings) b.i32(w);
  b.i32(h.Reserved9).i32(h.MaxDrawWidth);
  b.f64(h.PrintOriginX).f64(h.PrintOriginY).f64(h.PrintScale).i32(h.PrintSetting);
  b.i32(h.ScaleMarkMode).f64(h.ScaleMarkMinInterval).f64(h.ScaleMarkIntervalX);
  b.f64(h.ScaleMarkIntervalY).f64(h.ScaleMarkOriginX).f64(h.ScaleMarkOriginY);
}

// Fields 20 to 31.
void ViewAndMarkJumps(Bytes& b, const TEntJwwHeader& h, int32_t version) {
  // The tests here are "above 230", while OptionBlock asks for "230 or later". A header of version
  // 230 itself therefore has the short view block with four jumps, but does carry the solid colour
  // pair.
  b.f64(h.ShadowLevel).f64(h.Latitude).i32(h.ShadowHoursFlag).f64(h.WallShadowLevel);
  if (version > 230) b.f64(h.SkyMapLevel).f64(h.SkyMapDiameter);
  b.i32(h.MmUnit3D).f64(h.ViewScale).f64(h.ViewOriginX).f64(h.ViewOriginY);
  b.f64(h.RangeScale).f64(h.RangeOriginX).f64(h.RangeOriginY);
  const int jumps = version > 230 ? 8 : 4;
  for (int j = 0; j < jumps; ++j) {
    b.f64(h.MarkJumpScale[j]).f64(h.MarkJumpX[j]).f64(h.MarkJumpY[j]);
    // The group word is what makes a long jump record 28 bytes instead of 24.
    if (version > 230) b.i32(h.MarkJumpGroup[j]);
  }
  if (version > 230) {
    for (const TEntJwwExtraRecord& r : h.ExtraRecords) b.f64(r.Scale).f64(r.X).f64(r.Y).i32(r.Group);
  }
}

// Fields 32 to 38.
void PenAndLineTables(Bytes& b, const TJwwData& v) {
  for (double s : v.Header.ParallelSpacings) b.f64(s);
  b.f64(v.Header.ParallelEndExtension);
  // The pens are walked twice because the file holds the screen values of the whole table first
  // and the print values after them. Joining the loops would interleave the two.
  for (const TEntJwwPenColor& p : v.PenColors) b.i32(p.ScreenColor).i32(p.ScreenWidth);
  for (const TEntJwwPenColor& p : v.PenColors) {
    b.i32(p.PrintColor).i32(p.PrintWidth).f64(p.PrintPointRadius);
  }
  for (const TEntJwwLineType& t : v.LineTypes) {
    b.i32(t.Pattern).i32(t.DotsPerUnit).i32(t.Pitch).i32(t.PrintPitch);
  }
  for (const TEntJwwRandomLine& r : v.RandomLines) {
    b.i32(r.Pattern).i32(r.Amplitude).i32(r.Pitch).i32(r.PrintAmplitude).i32(r.PrintPitch);
  }
  for (const TEntJwwLineType& t : v.DoubleLineTypes) {
    b.i32(t.Pattern).i32(t.DotsPerUnit).i32(t.Pitch).i32(t.PrintPitch);
  }
}

// Fields 39 to 49: 44, 104, 136 or 144 bytes.
void OptionBlock(Bytes& b, const TEntJwwHeader& h, int32_t version, int32_t word) {
  // The sizes build up by version: 44 bytes always, 60 more from 223, 32 more from 225 and 8 more
  // from 230. Version 225 thus takes 44 + 60 + 32 = 136. The print word comes in as a parameter so
  // that a fixture can replace the computed one.
  for (int32_t w : h.DrawOptions) b.i32(w);
  b.i32(word);
  if (version >= 223) {
    b.i32(h.DrawingTime).i32(h.EyeSet);
    for (int32_t a : h.EyeHorizontal) b.i32(a);
    for (double e : h.EyeValues) b.f64(e);
  }
  if (version >= 225) {
    b.f64(h.LastLineLength).f64(h.LastBoxWidth).f64(h.LastBoxHeight).f64(h.LastCircleRadius);
  }
  if (version >= 230) b.i32(h.SolidColorMode).i32(h.SolidColor);
}

// Fields 50 to 53.
void SxfTables(Bytes& b, const TJwwData& v, StringForm form) {
  // Both tables are split into a screen pass and a second pass, and the names belong to the
  // second. Only the names vary in length.
  for (const TEntJwwColorExNo& c : v.SxfColors) b.i32(c.ScreenColor).i32(c.ScreenWidth);
  for (const TEntJwwColorExNo& c : v.SxfColors) {
    Text(b, c.Name, form);
    b.i32(c.PrintColor).i32(c.PrintWidth).f64(c.PrintPointRadius);
  }
  for (const TEntJwwLineTypeExNo& t : v.SxfLineTypes) {
    b.i32(t.Pattern).i32(t.DotsPerUnit).i32(t.Pitch).i32(t.PrintPitch);
  }
  for (const TEntJwwLineTypeExNo& t : v.SxfLineTypes) {
    Text(b, t.Name, form);
    b.i32(t.SegmentCount);
    // The whole Segments array is written whatever SegmentCount says, so the count never changes
    // the record's size.
    for (double s : t.Segments) b.f64(s);
  }
}

// Fields 54 to 60: 380 bytes.
void TextSettings(Bytes& b, const TJwwData& v) {
  const TEntJwwHeader& h = v.Header;
  for (const TEntJwwTextKind& k : v.TextKinds) b.f64(k.Width).f64(k.Height).f64(k.Spacing).i32(k.Color);
  b.f64(h.CurrentTextWidth).f64(h.CurrentTextHeight).f64(h.CurrentTextSpacing);
  b.i32(h.CurrentTextColor).i32(h.CurrentTextKind);
  b.f64(h.ArrangeLineSpacing).f64(h.ArrangeCount).i32(h.TextOffsetsOn);
  for (double x : h.TextOffsetX) b.f64(x);
  for (double y : h.TextOffsetY) b.f64(y);
}

// Hands out distinct values: integers 1001, 1002, ... and doubles 1001.5, 1002.5, ...
class Distinct {
 public:
  // One counter serves both methods: i() and then d() give 1001 and 1002.5. No number is handed
  // out twice, so a field read from the wrong place shows up as a wrong value.
  int32_t i() { return ++n_; }
  double d() { return ++n_ + 0.5; }

 private:
  int32_t n_ = 1000;
};

// The last character makes byte length and character count differ in Shift_JIS: "Layer 0" becomes
// 9 bytes there, but 8 units in Unicode.
JwwString Name(const std::string& ascii, StringForm form) {
  // A double-byte character at the end: "あ" (0x82 0xA0 in code page 932).
  if (form == StringForm::Unicode) {
    JwwString s = AsciiText(ascii, form);
    s.AppendUnit(0x3042);
    return s;
  }
  return JwwString::Sjis(ascii + "\x82\xa0");
}

// Signature, version, memo and the tables are left to the callers. Values follow the order of the
// draws, so PaperSize is 1001 and WriteLayerGroup 1002, and a draw added in the middle shifts
// every later number.
void FillHeaderFields(TEntJwwHeader& h, Distinct& n) {
  h.PaperSize = n.i();
  h.WriteLayerGroup = n.i();
  for (int32_t& w : h.Reserved7) w = n.i();
  for (int32_t& w : h.DimensionSettings) w = n.i();
  h.Reserved9 = n.i();
  h.MaxDrawWidth = n.i();
  for (double* d : {&h.PrintOriginX, &h.PrintOriginY, &h.PrintScale}) *d = n.d();
  h.PrintSetting = n.i();
  h.ScaleMarkMode = n.i();
  for (double* d : {&h.ScaleMarkMinInterval, &h.ScaleMarkIntervalX, &h.ScaleMarkIntervalY,
                    &h.ScaleMarkOriginX, &h.ScaleMarkOriginY, &h.ShadowLevel, &h.Latitude}) {
    *d = n.d();
  }
  h.ShadowHoursFlag = n.i();
  for (double* d : {&h.WallShadowLevel, &h.SkyMapLevel, &h.SkyMapDiameter}) *d = n.d();
  h.MmUnit3D = n.i();
  for (double* d : {&h.ViewScale, &h.ViewOriginX, &h.ViewOriginY, &h.RangeScale,
                    &h.RangeOriginX, &h.RangeOriginY}) {
    *d = n.d();
  }
  for (int j = 0; j < 8; ++j) {
    h.MarkJumpScale[j] = n.d();
    h.MarkJumpX[j] = n.d();
    h.MarkJumpY[j] = n.d();
    h.MarkJumpGroup[j] = n.i();
  }
  // A braced list is evaluated from left to right, so the draws have a fixed order here and in
  // FillTables. Arguments of a function call would not give that guarantee.
  for (TEntJwwExtraRecord& r : h.ExtraRecords) r = {n.d(), n.d(), n.d(), n.i()};
  for (double& s : h.ParallelSpacings) s = n.d();
  h.ParallelEndExtension = n.d();
  for (int32_t& w : h.DrawOptions) w = n.i();
  // These two are not drawn from the counter: they must be single digits for the stored word 23 to
  // split back into tens 2 and units 3.
  h.PrintOptionUnits = 3;
  h.PrintOptionTens = 2;
  h.DrawingTime = n.i();
  h.EyeSet = n.i();
  for (int32_t& a : h.EyeHorizontal) a = n.i();
  for (double& e : h.EyeValues) e = n.d();
  for (double* d : {&h.LastLineLength, &h.LastBoxWidth, &h.LastBoxHeight, &h.LastCircleRadius}) {
    *d = n.d();
  }
  h.SolidColorMode = n.i();
  h.SolidColor = n.i();
  for (double* d : {&h.CurrentTextWidth, &h.CurrentTextHeight, &h.CurrentTextSpacing}) *d = n.d();
  h.CurrentTextColor = n.i();
  h.CurrentTextKind = n.i();
  h.ArrangeLineSpacing = n.d();
  h.ArrangeCount = n.d();
  h.TextOffsetsOn = n.i();
  for (double& x : h.TextOffsetX) x = n.d();
  for (double& y : h.TextOffsetY) y = n.d();
}

void FillTables(TJwwData& v, Distinct& n, StringForm form) {
  for (size_t g = 0; g < v.LayerGroups.size(); ++g) {
    v.LayerGroups[g] = {n.i(), n.i(), n.d(), n.i(), Name("Group " + std::to_string(g), form)};
  }
  for (size_t l = 0; l < v.Layers.size(); ++l) {
    v.Layers[l] = {n.i(), n.i(), Name("Layer " + std::to_string(l), form)};
  }
  for (TEntJwwPenColor& p : v.PenColors) p = {n.i(), n.i(), n.i(), n.i(), n.d()};
  for (TEntJwwLineType& t : v.LineTypes) t = {n.i(), n.i(), n.i(), n.i()};
  for (TEntJwwRandomLine& r : v.RandomLines) r = {n.i(), n.i(), n.i(), n.i(), n.i()};
  for (TEntJwwLineType& t : v.DoubleLineTypes) t = {n.i(), n.i(), n.i(), n.i()};
  for (int s = 0; s <= 256; ++s) {
    TEntJwwColorExNo& c = v.SxfColors[s];
    c.ScreenColor = n.i();
    c.ScreenWidth = n.i();
    c.Name = Name("Colour " + std::to_string(s), form);
    // Slot 16 still draws a print colour of its own; from slot 17 on the screen colour is
    // repeated, the one place where two fields share a value on purpose.
    c.PrintColor = s > 16 ? c.ScreenColor : n.i();
    c.PrintWidth = n.i();
    c.PrintPointRadius = n.d();
  }
  for (int s = 0; s <= 32; ++s) {
    TEntJwwLineTypeExNo& t = v.SxfLineTypes[s];
    t.Pattern = n.i();
    t.DotsPerUnit = n.i();
    t.Pitch = n.i();
    t.PrintPitch = n.i();
    t.Name = Name("Type " + std::to_string(s), form);
    // Slots 0 to 16 get 1, 3, up to 33. Above them the remainder picks the count: slot 17 gives 2
    // + 2 * 1 = 4, slot 19 gives 8 and slot 20 gives 2.
    t.SegmentCount = s > 16 ? 2 + 2 * (s % 4) : 2 * s + 1;
    for (double& seg : t.Segments) seg = n.d();
  }
  for (TEntJwwTextKind& k : v.TextKinds) k = {n.d(), n.d(), n.d(), n.i()};
}

}  // namespace

// Each char becomes one unit, so the input must be plain ASCII; a multi-byte character would be
// split into several units.
JwwString AsciiText(std::string_view ascii, StringForm form) {
  JwwString s;
  s.form = form;
  for (char c : ascii) s.AppendUnit(static_cast<uint8_t>(c));
  return s;
}

// Only the memo and the document are given the form. Layer and slot names stay empty, which Text
// accepts in either form.
TJwwData BlankHeaderValues(StringForm form) {
  TJwwData v;
  v.SizeTables();
  v.Header.Signature = "JwwData.";
  v.Header.Memo.form = form;
  v.Form = form;
  return v;
}

TJwwData DistinctHeaderValues(StringForm form) {
  TJwwData v = BlankHeaderValues(form);
  v.Header.Version = 700;
  v.Header.Memo = AsciiText("drawing memo\r\nsecond line", form);
  // The same counter goes by reference through both calls, so the tables carry on where the header
  // fields stop. A fresh one would repeat the numbers from 1001.
  Distinct n;
  FillHeaderFields(v.Header, n);
  FillTables(v, n, form);
  return v;
}

Bytes HeaderBytes(const TJwwData& v, int32_t version, const HeaderFixture& f) {
  Bytes b;
  std::string signature = v.Header.Signature;
  // Pads a short signature with zero bytes and cuts a long one, so that the version starts at
  // offset 8.
  signature.resize(8, '\0');
  b.chars(signature).i32(version);
  if (version < 220) return b;
  Text(b, v.Header.Memo, f.form);
  LayerAndPrintSettings(b, v);
  // Layer names come before group names, the reverse of the state records, where the group leads.
  for (const TEntJwwLayer& layer : v.Layers) Text(b, layer.Name, f.form);
  for (const TEntJwwLayerGroup& group : v.LayerGroups) Text(b, group.Name, f.form);
  ViewAndMarkJumps(b, v.Header, version);
  PenAndLineTables(b, v);
  // The argument of value_or is worked out even when the fixture supplies a word, so PrintWord
  // runs for every full header.
  OptionBlock(b, v.Header, version, f.print_option_word.value_or(PrintWord(v.Header)));
  if (version >= 420) SxfTables(b, v, f.form);
  TextSettings(b, v);
  return b;
}

Bytes MinimalHeader(int32_t version, bool unicode) {
  StringForm form = unicode ? StringForm::Unicode : StringForm::ShiftJis;
  return HeaderBytes(BlankHeaderValues(form), version, {form, {}});
}

}  // namespace tessaly::test
