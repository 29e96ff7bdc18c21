// A text of a drawing, in the form its file stores it, and the CArchive string forms.
//
// Older drawings store Shift-JIS byte strings: a length (one byte below 0xFF; or 0xFF
// and a uint16 below 0xFFFF; or 0xFF, 0xFFFF and a uint32) and the bytes. Current
// Jw_cad stores UTF-16: the byte 0xFF, the uint16 0xFFFE as a marker, then the length
// in code units in the same three forms, then the UTF-16LE code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/archive.h"

namespace tessaly {

enum class StringForm : uint8_t { ShiftJis = 0, Unicode = 1 };

struct JwwString {
  // Shift-JIS bytes, or UTF-16LE code units (two bytes each) for the Unicode form.
  std::string bytes;
  StringForm form = StringForm::ShiftJis;

  JwwString() = default;
  static JwwString Sjis(std::string_view sjis_bytes) {
    JwwString s;
    s.bytes.assign(sjis_bytes);
    return s;
  }
  static JwwString Utf16(std::u16string_view units);

  bool empty() const { return bytes.empty(); }
  bool IsUnicode() const { return form == StringForm::Unicode; }
  // Characters of the Shift-JIS form count as bytes, of the Unicode form as code units.
  size_t Units() const { return IsUnicode() ? bytes.size() / 2 : bytes.size(); }
  uint16_t UnitAt(size_t i) const {
    if (!IsUnicode()) return static_cast<uint8_t>(bytes[i]);
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                 (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
  void AppendUnit(uint16_t unit);
  std::u16string ToU16() const;  // only for the Unicode form

  friend bool operator==(const JwwString& a, const JwwString& b) {
    return a.form == b.form && a.bytes == b.bytes;
  }
};

// Reads an archive string in either form, unchanged (the header memo).
JwwString ReadRawString(ArchiveReader& in, const What& what);
// Reads an archive string and applies read cleaning (every other string of a drawing).
JwwString ReadString(ArchiveReader& in, const What& what);
// The same into a string that is there already (its memory is reused); it stays as
// it was when the string cannot be read.
void ReadRawStringInto(ArchiveReader& in, JwwString& s, const What& what);
void ReadStringInto(ArchiveReader& in, JwwString& s, const What& what);
// Writes the text as an archive string of the given form, converting it first when it
// is held in the other form (a character that code page 932 cannot hold becomes "?").
void WriteString(ArchiveWriter& out, const JwwString& text, StringForm form,
                 const What& what);
// Writes the text after write cleaning. A text of the other form is converted first and
// cleaned in the form it is written in, so that a conversion can never bring a control
// character into the file.
void WriteCleanString(ArchiveWriter& out, const JwwString& text, StringForm form,
                      const What& what);

// The size of the string stored at `p`, of which `avail` bytes are there; 0 when it
// does not fit whole, where reading it would fail.
size_t StoredStringBytes(const uint8_t* p, size_t avail);
// True when the string stored whole at `p`, read and written again in `form`, gives
// the same bytes: already in that form, its length written as the writer writes it,
// and nothing for read or write cleaning to remove.
bool StringWrittenAsStored(const uint8_t* p, StringForm form);

}  // namespace tessaly
