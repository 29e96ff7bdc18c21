#include "text/sjis.h"

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "text/cp932.h"

namespace tessaly {
namespace {

// ---- walking a text character by character, in either form ----

constexpr uint16_t kCaret = 0x5E;
constexpr uint16_t kLetterM = 0x6D;
constexpr uint16_t kBlank = 0x20;
constexpr uint16_t kIdeographicSpace = 0x3000;
constexpr uint16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A lead byte, or a high surrogate: the unit that opens a two-unit character.
bool IsLeadUnit(const JwwString& text, uint16_t unit) {
  return text.IsUnicode() ? IsHighSurrogate(unit) : IsSjisLeadByte(static_cast<uint8_t>(unit));
}

// Units taken by the character at p. A lead byte takes the byte after it whatever
// it is; a high surrogate takes only a low surrogate after it. A lead unit that ends
// the text stands alone.
size_t CharUnits(const JwwString& text, size_t p) {
  uint16_t unit = text.UnitAt(p);
  if (!IsLeadUnit(text, unit) || p + 1 >= text.Units()) return 1;
  if (text.IsUnicode() && !IsLowSurrogate(text.UnitAt(p + 1))) return 1;
  return 2;
}

bool IsLoneLeadAtEnd(const JwwString& text, size_t p) {
  return p + 1 == text.Units() && IsLeadUnit(text, text.UnitAt(p));
}

size_t UnitWidth(const JwwString& text) { return text.IsUnicode() ? 2 : 1; }

JwwString EmptyLike(const JwwString& text) {
  JwwString out;
  out.form = text.form;
  out.bytes.reserve(text.bytes.size());
  return out;
}

void AppendUnits(JwwString& out, const JwwString& text, size_t p, size_t count) {
  size_t width = UnitWidth(text);
  out.bytes.append(text.bytes, p * width, count * width);
}

// Read cleaning removes control characters and a lead unit that ends the text.
bool RemovedOnRead(const JwwString& text, size_t p, size_t n) {
  return IsLoneLeadAtEnd(text, p) || (n == 1 && text.UnitAt(p) < 0x20);
}

// Write cleaning at p: a double-byte character is kept whole (a lead unit that ends
// the text alone), "^m" at a single-byte position and control characters are removed.
struct WriteStep {
  size_t units;
  bool keep;
};
WriteStep WriteCleaningStep(const JwwString& text, size_t p) {
  uint16_t unit = text.UnitAt(p);
  if (IsLeadUnit(text, unit)) return {CharUnits(text, p), true};
  if (unit == kCaret && p + 1 < text.Units() && text.UnitAt(p + 1) == kLetterM) return {2, false};
  return {1, unit >= 0x20};
}

// An odd byte at the end of a Unicode text is no whole unit; both cleanings drop it.
bool IsDoubleByteBlank(const JwwString& text, size_t p, size_t units) {
  if (text.IsUnicode()) return units == 1 && text.UnitAt(p) == kIdeographicSpace;
  return units == 2 && text.UnitAt(p) == 0x81 && text.UnitAt(p + 1) == 0x40;
}

// ---- UTF-16 and UTF-8 ----

void AppendUtf16(std::string& le_bytes, uint16_t unit) {
  le_bytes.push_back(static_cast<char>(unit & 0xFF));
  le_bytes.push_back(static_cast<char>(unit >> 8));
}

uint16_t Utf16At(std::string_view le_bytes, size_t i) {
  return static_cast<uint16_t>(static_cast<uint8_t>(le_bytes[2 * i]) |
                               (static_cast<uint8_t>(le_bytes[2 * i + 1]) << 8));
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Unpaired surrogates show as U+FFFD.
std::string Utf16ToUtf8(std::string_view le_bytes) {
  std::string out;
  size_t units = le_bytes.size() / 2;
  out.reserve(units * 3);
  for (size_t i = 0; i < units; ++i) {
    uint16_t u = Utf16At(le_bytes, i);
    if (IsHighSurrogate(u) && i + 1 < units && IsLowSurrogate(Utf16At(le_bytes, i + 1))) {
      uint16_t low = Utf16At(le_bytes, ++i);
      AppendUtf8(out, 0x10000 + ((uint32_t{u} - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

// Decodes one UTF-8 sequence at s[p]. Returns its length, or 0 with `length` set to
// the maximal invalid prefix (at least one byte) for a malformed sequence.
size_t DecodeUtf8(std::string_view s, size_t p, uint32_t& cp, size_t& length) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t b0 = byte(p);
  length = 1;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t need;
  uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t i = 1; i < need; ++i) {
    if (p + i >= s.size()) return 0;
    uint8_t b = byte(p + i);
    if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
    cp = (cp << 6) | (b & 0x3F);
    length = i + 1;
  }
  return need;
}

// Malformed UTF-8 becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  size_t p = 0;
  while (p < utf8.size()) {
    uint32_t cp = 0;
    size_t length = 0;
    if (DecodeUtf8(utf8, p, cp, length) == 0) {
      AppendUtf16(out, kReplacement);
      p += length;
      continue;
    }
    p += length;
    if (cp >= 0x10000) {
      AppendUtf16(out, static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      AppendUtf16(out, static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      AppendUtf16(out, static_cast<uint16_t>(cp));
    }
  }
  return out;
}

// ---- code page 932 through the system (text/cp932.h) ----

bool IsCp932Lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes that one undecodable Shift-JIS character takes: a lead byte takes a non-ASCII
// byte after it along; an ASCII byte after a lead byte is read again on its own.
size_t InvalidSjisLength(std::string_view s) {
  if (s.size() >= 2 && IsCp932Lead(static_cast<uint8_t>(s[0])) &&
      static_cast<uint8_t>(s[1]) >= 0x80) {
    return 2;
  }
  return 1;
}

// Without iconv, only ASCII and half-width katakana can be decoded.
bool DecodeSjisWithoutIconv(std::string_view& in, std::string& out) {
  while (!in.empty()) {
    uint8_t b = static_cast<uint8_t>(in[0]);
    if (b < 0x80) {
      AppendUtf16(out, b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      AppendUtf16(out, static_cast<uint16_t>(0xFF61 + (b - 0xA1)));
    } else {
      return false;
    }
    in.remove_prefix(1);
  }
  return true;
}

// Shift-JIS to UTF-16LE bytes; each undecodable character becomes one U+FFFD.
// Code page 932 keeps the 128 ASCII codes as they are, both ways: names made of
// them (most slot names) need no converter.
bool IsAscii(std::string_view sjis) {
  for (char c : sjis) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

bool IsAsciiUtf16(std::string_view le_bytes) {
  for (size_t i = 0; i + 1 < le_bytes.size(); i += 2) {
    if (static_cast<uint8_t>(le_bytes[i]) >= 0x80 || le_bytes[i + 1] != '\0') return false;
  }
  return true;
}

std::string SjisToUtf16(std::string_view sjis) {
  std::string out;
  if (IsAscii(sjis)) {
    out.assign(sjis.size() * 2, '\0');
    for (size_t i = 0; i < sjis.size(); ++i) out[2 * i] = sjis[i];
    return out;
  }
  while (true) {
    const Cp932Result result = DecodeCp932(sjis, out);
    const bool done = result == Cp932Result::Unavailable ? DecodeSjisWithoutIconv(sjis, out)
                                                         : result == Cp932Result::Done;
    if (done || sjis.empty()) break;
    AppendUtf16(out, kReplacement);
    sjis.remove_prefix(InvalidSjisLength(sjis));
  }
  return out;
}

// Units that one code point takes at the front of UTF-16LE bytes (a whole pair, or
// one unit for anything else).
size_t CodePointBytes(std::string_view le_bytes) {
  if (le_bytes.size() >= 4 && IsHighSurrogate(Utf16At(le_bytes, 0)) &&
      IsLowSurrogate(Utf16At(le_bytes, 1))) {
    return 4;
  }
  return le_bytes.size() >= 2 ? 2 : le_bytes.size();
}

// Without iconv, only ASCII and half-width katakana can be encoded.
bool EncodeSjisWithoutIconv(std::string_view& in, std::string& out) {
  while (in.size() >= 2) {
    uint16_t u = Utf16At(in, 0);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u >= 0xFF61 && u <= 0xFF9F) {
      out.push_back(static_cast<char>(0xA1 + (u - 0xFF61)));
    } else {
      return false;
    }
    in.remove_prefix(2);
  }
  return true;
}

// UTF-16LE bytes to Shift-JIS; each character that code page 932 cannot hold
// (unpaired surrogates included) becomes "?".
std::string Utf16ToSjis(std::string_view le_bytes) {
  le_bytes = le_bytes.substr(0, le_bytes.size() / 2 * 2);
  std::string out;
  if (IsAsciiUtf16(le_bytes)) {
    out.resize(le_bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = le_bytes[2 * i];
    return out;
  }
  while (true) {
    const Cp932Result result = EncodeCp932(le_bytes, out);
    const bool done = result == Cp932Result::Unavailable ? EncodeSjisWithoutIconv(le_bytes, out)
                                                         : result == Cp932Result::Done;
    if (done || le_bytes.empty()) break;
    out.push_back('?');
    le_bytes.remove_prefix(CodePointBytes(le_bytes));
  }
  return out;
}

// ---- text to integer ----

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The 32-bit pattern of the hexadecimal digits, or 0 for no digits, another
// character or more than eight significant digits.
int32_t HexToInteger(std::string_view digits) {
  if (digits.empty()) return 0;
  uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    int d = HexDigit(c);
    if (d < 0) return 0;
    if (value == 0 && d == 0) continue;
    if (++significant > 8) return 0;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  return static_cast<int32_t>(value);
}

int32_t DecimalToInteger(std::string_view digits, bool negative) {
  if (digits.empty()) return 0;
  constexpr int64_t kLimit = int64_t{1} << 31;  // the magnitude of INT32_MIN
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > kLimit) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

// ---- cleanings ----

JwwString ReadCleaning(const JwwString& text) {
  JwwString out = EmptyLike(text);
  size_t units = text.Units();
  for (size_t p = 0; p < units;) {
    size_t n = CharUnits(text, p);
    if (!RemovedOnRead(text, p, n)) AppendUnits(out, text, p, n);
    p += n;
  }
  return out;
}

// Read cleaning removes a control character standing alone and a lead unit that ends
// the text. One pass over the bytes tells whether there is any, without building
// characters: most names have none, and a drawing holds hundreds of names.
bool ReadCleaningKeeps(const JwwString& text) { return ReadCleaningKeeps(text.bytes, text.form); }

bool ReadCleaningKeeps(std::string_view text, StringForm form) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  if (form != StringForm::Unicode) {
    for (size_t i = 0; i < size; ++i) {
      if (bytes[i] < 0x20) return false;
      // A lead byte takes the byte after it whatever that is.
      if (IsSjisLeadByte(bytes[i]) && ++i == size) return false;
    }
    return true;
  }
  if (size % 2 != 0) return false;  // a stray byte
  // Only a low surrogate is ever taken as the second unit of a character, so every
  // unit below 0x20 stands alone, and a high surrogate that ends the text is a lone one.
  uint16_t unit = 0;
  for (size_t i = 0; i < size; i += 2) {
    unit = static_cast<uint16_t>(bytes[i] | (unsigned{bytes[i + 1]} << 8));
    if (unit < 0x20) return false;
  }
  return !(size > 0 && IsHighSurrogate(unit));
}

JwwString WriteCleaning(const JwwString& text) {
  JwwString out = EmptyLike(text);
  size_t units = text.Units();
  for (size_t p = 0; p < units;) {
    WriteStep step = WriteCleaningStep(text, p);
    if (step.keep) AppendUnits(out, text, p, step.units);
    p += step.units;
  }
  if (out.empty() && !text.empty()) out.AppendUnit(kBlank);
  return out;
}

// Write cleaning removes control characters and "^m" at single-byte positions; one
// pass over the bytes tells whether there is any (every name of every save asks).
bool WriteCleaningKeeps(const JwwString& text) { return WriteCleaningKeeps(text.bytes, text.form); }

bool WriteCleaningKeeps(std::string_view text, StringForm form) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  if (form != StringForm::Unicode) {
    for (size_t i = 0; i < size; ++i) {
      if (bytes[i] < 0x20) return false;
      if (IsSjisLeadByte(bytes[i])) {
        ++i;  // the byte after a lead byte is part of its character, whatever it is
      } else if (bytes[i] == kCaret && i + 1 < size && bytes[i + 1] == kLetterM) {
        return false;
      }
    }
    return true;
  }
  if (size % 2 != 0) return false;  // a stray byte
  // Only a low surrogate is ever the second unit of a character: every unit below 0x20
  // and every caret starts one.
  const size_t units = size / 2;
  const auto unit_at = [bytes](size_t u) {
    return static_cast<uint16_t>(bytes[2 * u] | (unsigned{bytes[2 * u + 1]} << 8));
  };
  for (size_t u = 0; u < units; ++u) {
    const uint16_t unit = unit_at(u);
    if (unit < 0x20) return false;
    if (unit == kCaret && u + 1 < units && unit_at(u + 1) == kLetterM) return false;
  }
  return true;
}

JwwString StripBlanks(const JwwString& text) {
  JwwString out = EmptyLike(text);
  size_t units = text.Units();
  for (size_t p = 0; p < units;) {
    size_t n = CharUnits(text, p);
    // Lead bytes and surrogates lie far above the blank.
    bool blank = IsDoubleByteBlank(text, p, n) || (n == 1 && text.UnitAt(p) <= kBlank);
    if (!blank) AppendUnits(out, text, p, n);
    p += n;
  }
  return out;
}

bool HasNonBlank(const JwwString& text) {
  const size_t units = text.Units();
  for (size_t p = 0; p < units;) {
    const size_t n = CharUnits(text, p);
    if (!IsDoubleByteBlank(text, p, n) && !(n == 1 && text.UnitAt(p) <= kBlank)) return true;
    p += n;
  }
  return false;
}

// ---- byte areas ----

void CopyToArea(uint8_t* area, std::string_view text, int32_t n) {
  uint64_t wanted = static_cast<uint64_t>(n < 0 ? -static_cast<int64_t>(n) : n);
  size_t k = wanted < text.size() ? static_cast<size_t>(wanted) : text.size();
  if (k) std::memcpy(area, text.data(), k);
}

void FillArea(uint8_t* area, uint8_t value, int32_t n) {
  if (n > 0) std::memset(area, value, static_cast<size_t>(n));
}

// ---- numbers ----

int32_t TextToInteger(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  std::string_view rest = text.substr(p);
  if (rest.starts_with("0x") || rest.starts_with("0X")) return HexToInteger(rest.substr(2));
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    return HexToInteger(rest.substr(1));
  }
  return DecimalToInteger(rest, negative);
}

std::string FixedDecimals(int n, double value) {
  // Past 1074 decimals every double's expansion has ended: the rest are zeros.
  constexpr int kExactDigits = 1074;
  int digits = n < 0 ? 0 : n;
  int converted = digits < kExactDigits ? digits : kExactDigits;
  std::string text(static_cast<size_t>(converted) + 330, '\0');
  auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                              std::chars_format::fixed, converted);
  text.resize(static_cast<size_t>(result.ptr - text.data()));
  if (digits > converted) text.append(static_cast<size_t>(digits - converted), '0');

  const char* separator = std::localeconv()->decimal_point;
  size_t dot = text.find('.');
  if (dot != std::string::npos && separator && std::strcmp(separator, ".") != 0) {
    text.replace(dot, 1, separator);
  }
  return text;
}

// ---- conversions ----

std::string ToUtf8(const JwwString& text) {
  if (text.IsUnicode()) return Utf16ToUtf8(text.bytes);
  return Utf16ToUtf8(SjisToUtf16(text.bytes));
}

JwwString FromUtf8(std::string_view utf8, StringForm form) {
  JwwString out;
  out.form = form;
  out.bytes = Utf8ToUtf16(utf8);
  if (form == StringForm::ShiftJis) out.bytes = Utf16ToSjis(out.bytes);
  return out;
}

JwwString ToForm(const JwwString& text, StringForm form) {
  if (text.form == form) return text;
  JwwString out;
  out.form = form;
  out.bytes = form == StringForm::Unicode ? SjisToUtf16(text.bytes) : Utf16ToSjis(text.bytes);
  return out;
}

}  // namespace tessaly
