#include "text/jwwstring.h"

#include <cstring>

#include "text/sjis.h"

namespace tessaly {
namespace {

constexpr uint16_t kUnicodeMarker = 0xFFFE;

// The length that follows the first byte: one byte below 0xFF; or 0xFF and a uint16
// below 0xFFFF; or 0xFF, 0xFFFF and a uint32.
uint32_t ReadLengthAfterByte(ArchiveReader& in, uint8_t first, const What& what) {
  if (first != 0xFF) return first;
  uint16_t mid = in.U16(what);
  if (mid != 0xFFFF) return mid;
  return in.U32(what);
}

void WriteLength(ArchiveWriter& out, uint64_t n, const What& what) {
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

namespace {

// The next n bytes into `bytes`; `bytes` stays as it was when they cannot be read.
// The length is a claim: a slow read checks it against the bytes left before
// allocating.
void ReadBytes(ArchiveReader& in, std::string& bytes, uint64_t n, const What& what) {
  if (n > in.Remaining()) in.FailShort(static_cast<size_t>(n), what);
  const auto size = static_cast<size_t>(n);
  if (const uint8_t* buffered = in.TakeBuffered(size)) {
    bytes.assign(reinterpret_cast<const char*>(buffered), size);
    return;
  }
  std::string read(size, '\0');
  in.Read(read.data(), size, what);
  bytes = std::move(read);
}

// The usual forms when the reader's buffer holds them whole: a length byte below 0xFF
// and the bytes, or the Unicode marker, a length byte below 0xFF and the code units.
// False, with nothing read, for anything else.
inline bool TakeShortString(ArchiveReader& in, JwwString& s) {
  const uint8_t* p = in.PeekBuffered(1);
  if (!p) return false;
  size_t prefix = 1;
  size_t bytes = p[0];
  StringForm form = StringForm::ShiftJis;
  if (p[0] == 0xFF) {
    p = in.PeekBuffered(4);
    const bool unicode = p && p[1] == (kUnicodeMarker & 0xFF) && p[2] == (kUnicodeMarker >> 8);
    if (!unicode || p[3] == 0xFF) return false;
    prefix = 4;
    bytes = size_t{p[3]} * 2;
    form = StringForm::Unicode;
  }
  p = in.TakeBuffered(prefix + bytes);
  if (!p) return false;
  if (bytes == 0) {
    s.bytes.clear();  // many names are empty: no copy at all
  } else {
    s.bytes.assign(reinterpret_cast<const char*>(p + prefix), bytes);
  }
  s.form = form;
  return true;
}

}  // namespace

namespace {

// Every other form: a length of 0xFF or more, or a string that runs past the reader's
// buffer. Kept out of line so that the usual short string costs no more than its copy.
[[gnu::noinline]] void ReadLongStringInto(ArchiveReader& in, JwwString& s, const What& what) {
  const uint8_t first = in.U8(what);
  if (first != 0xFF) {
    ReadBytes(in, s.bytes, first, what);
    s.form = StringForm::ShiftJis;
    return;
  }
  const uint16_t mid = in.U16(what);
  if (mid == kUnicodeMarker) {
    const uint32_t units = ReadLengthAfterByte(in, in.U8(what), what);
    ReadBytes(in, s.bytes, uint64_t{units} * 2, what);
    s.form = StringForm::Unicode;
    return;
  }
  ReadBytes(in, s.bytes, mid != 0xFFFF ? mid : in.U32(what), what);
  s.form = StringForm::ShiftJis;
}

}  // namespace

void ReadNonEmptyRawStringInto(ArchiveReader& in, JwwString& s, const What& what) {
  if (!TakeShortString(in, s)) ReadLongStringInto(in, s, what);
}

JwwString ReadRawString(ArchiveReader& in, const What& what) {
  JwwString s;
  ReadRawStringInto(in, s, what);
  return s;
}

void ReadNonEmptyStringInto(ArchiveReader& in, JwwString& s, const What& what) {
  ReadNonEmptyRawStringInto(in, s, what);
  // An empty string may still come this way (a long form, or the buffer's edge).
  if (!s.bytes.empty() && !ReadCleaningKeeps(s)) s = ReadCleaning(s);
}

JwwString ReadString(ArchiveReader& in, const What& what) {
  JwwString s;
  ReadStringInto(in, s, what);
  return s;
}

void WriteString(ArchiveWriter& out, const JwwString& text, StringForm form,
                 const What& what) {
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
                      const What& what) {
  if (text.form != form) {
    WriteCleanString(out, ToForm(text, form), form, what);
  } else if (WriteCleaningKeeps(text)) {
    WriteString(out, text, form, what);  // nothing to clean: no copy
  } else {
    WriteString(out, WriteCleaning(text), form, what);
  }
}

// ---- strings kept in memory ----

namespace {

// A string's length prefix as the readers above take it: the form, the length in
// units and the prefix's size; false when `avail` bytes do not hold the prefix.
struct StoredPrefix {
  StringForm form = StringForm::ShiftJis;
  uint64_t units = 0;
  size_t bytes = 0;
};

bool TakeLengthAfterByte(const uint8_t* p, size_t avail, size_t at, StoredPrefix& prefix) {
  if (at + 1 > avail) return false;
  if (p[at] != 0xFF) {
    prefix.units = p[at];
    prefix.bytes = at + 1;
    return true;
  }
  if (at + 3 > avail) return false;
  uint16_t mid = 0;
  std::memcpy(&mid, p + at + 1, 2);
  if (mid != 0xFFFF) {
    prefix.units = mid;
    prefix.bytes = at + 3;
    return true;
  }
  if (at + 7 > avail) return false;
  uint32_t wide = 0;
  std::memcpy(&wide, p + at + 3, 4);
  prefix.units = wide;
  prefix.bytes = at + 7;
  return true;
}

bool TakeStoredPrefix(const uint8_t* p, size_t avail, StoredPrefix& prefix) {
  if (avail >= 3 && p[0] == 0xFF && p[1] == (kUnicodeMarker & 0xFF) &&
      p[2] == (kUnicodeMarker >> 8)) {
    prefix.form = StringForm::Unicode;
    return TakeLengthAfterByte(p, avail, 3, prefix);
  }
  prefix.form = StringForm::ShiftJis;
  return TakeLengthAfterByte(p, avail, 0, prefix);
}

uint64_t StoredStringSize(const StoredPrefix& prefix) {
  const uint64_t unit = prefix.form == StringForm::Unicode ? 2 : 1;
  return prefix.bytes + prefix.units * unit;
}

// The size of the prefix WriteLength gives `units`.
size_t WrittenPrefixBytes(uint64_t units) { return units < 0xFF ? 1 : units < 0xFFFE ? 3 : 7; }

}  // namespace

size_t StoredStringBytes(const uint8_t* p, size_t avail) {
  StoredPrefix prefix;
  if (!TakeStoredPrefix(p, avail, prefix)) return 0;
  const uint64_t size = StoredStringSize(prefix);
  return size <= avail ? static_cast<size_t>(size) : 0;
}

bool StringWrittenAsStored(const uint8_t* p, StringForm form) {
  StoredPrefix prefix;
  TakeStoredPrefix(p, SIZE_MAX, prefix);
  const size_t marker = prefix.form == StringForm::Unicode ? 3 : 0;
  if (prefix.form != form || prefix.bytes != marker + WrittenPrefixBytes(prefix.units)) return false;
  const std::string_view text(reinterpret_cast<const char*>(p + prefix.bytes),
                              static_cast<size_t>(StoredStringSize(prefix) - prefix.bytes));
  return text.empty() || (ReadCleaningKeeps(text, form) && WriteCleaningKeeps(text, form));
}

}  // namespace tessaly
