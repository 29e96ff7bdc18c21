#include "text/jwwstring.h"

#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr uint16_t kUnicodeMarker = 0xFFFE;

// The length that follows the first byte: one byte below 0xFF; or 0xFF and a uint16
// below 0xFFFF; or 0xFF, 0xFFFF and a uint32.
uint32_t ReadLengthAfterByte(ArchiveReader& in, uint8_t first, std::string_view what) {
  if (first != 0xFF) return first;
  uint16_t mid = in.U16(what);
  if (mid != 0xFFFF) return mid;
  return in.U32(what);
}

void WriteLength(ArchiveWriter& out, uint64_t n, std::string_view what) {
  if (n < 0xFF) {
    out.U8(static_cast<uint8_t>(n), what);
  } else if (n < 0xFFFE) {  // 0xFFFE would read as the Unicode marker
    out.U8(0xFF, what);
    out.U16(static_cast<uint16_t>(n), what);
  } else {
    out.U8(0xFF, what);
    out.U16(0xFFFF, what);
    out.U32(static_cast<uint32_t>(n), what);
  }
}

}  // namespace

JwwString JwwString::Utf16(std::u16string_view units) {
  JwwString s;
  s.form = StringForm::Unicode;
  s.bytes.reserve(units.size() * 2);
  for (char16_t u : units) s.AppendUnit(static_cast<uint16_t>(u));
  return s;
}

void JwwString::AppendUnit(uint16_t unit) {
  if (IsUnicode()) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  } else {
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
}

std::u16string JwwString::ToU16() const {
  std::u16string out;
  out.reserve(Units());
  for (size_t i = 0; i < Units(); ++i) out.push_back(static_cast<char16_t>(UnitAt(i)));
  return out;
}

JwwString ReadRawString(ArchiveReader& in, std::string_view what) {
  JwwString s;
  uint8_t first = in.U8(what);
  if (first == 0xFF) {
    uint16_t mid = in.U16(what);
    if (mid == kUnicodeMarker) {
      s.form = StringForm::Unicode;
      uint32_t units = ReadLengthAfterByte(in, in.U8(what), what);
      uint64_t n = uint64_t{units} * 2;
      // The length is a claim: check it against the bytes left before allocating.
      if (n > in.Remaining()) in.FailShort(static_cast<size_t>(n), what);
      s.bytes.resize(static_cast<size_t>(n));
      in.Read(s.bytes.data(), s.bytes.size(), what);
      return s;
    }
    uint32_t n = mid != 0xFFFF ? mid : in.U32(what);
    if (n > in.Remaining()) in.FailShort(n, what);
    s.bytes.resize(n);
    in.Read(s.bytes.data(), n, what);
    return s;
  }
  s.bytes.resize(first);
  in.Read(s.bytes.data(), first, what);
  return s;
}

JwwString ReadString(ArchiveReader& in, std::string_view what) {
  JwwString text = ReadRawString(in, what);
  if (ReadCleaningKeeps(text)) return text;
  return ReadCleaning(text);
}

void WriteString(ArchiveWriter& out, const JwwString& text, StringForm form,
                 std::string_view what) {
  if (text.form != form) {
    WriteString(out, ToForm(text, form), form, what);
    return;
  }
  if (form == StringForm::Unicode) {
    out.U8(0xFF, what);
    out.U16(kUnicodeMarker, what);
  }
  // Whole units only: a stray odd byte of a Unicode text would break the length.
  size_t units = text.Units();
  WriteLength(out, units, what);
  out.Write(text.bytes.data(), text.IsUnicode() ? units * 2 : units, what);
}

void WriteCleanString(ArchiveWriter& out, const JwwString& text, StringForm form,
                      std::string_view what) {
  if (text.form != form) {
    WriteCleanString(out, ToForm(text, form), form, what);
  } else if (WriteCleaningKeeps(text)) {
    WriteString(out, text, form, what);  // nothing to clean: no copy
  } else {
    WriteString(out, WriteCleaning(text), form, what);
  }
}

}  // namespace tessaly
