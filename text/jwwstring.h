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

// An empty string stored at `p`, of which `avail` bytes are there, as most names of a
// drawing are (a header holds hundreds): its size (1 byte, or 4 in the Unicode form:
// 0xFF, the marker 0xFFFE and the length 0) with its form; 0 for anything else.
inline size_t EmptyStringBytes(const uint8_t* p, size_t avail, StringForm& form) {
  if (avail >= 1 && p[0] == 0) {
    form = StringForm::ShiftJis;
    return 1;
  }
  if (avail >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0xFF && p[3] == 0) {
    form = StringForm::Unicode;
    return 4;
  }
  return 0;
}

inline void MakeEmpty(JwwString& s, StringForm form) {
  if (!s.bytes.empty()) s.bytes.clear();  // a fresh name is empty already: no store
  s.form = form;
}

// An empty string held by the reader: the string emptied and true returned. False,
// with nothing read, for anything else.
inline bool TakeEmptyString(ArchiveReader& in, JwwString& s) {
  StringForm form;
  const size_t size = EmptyStringBytes(in.PeekBuffered(0), in.Buffered(), form);
  if (size == 0) return false;
  in.TakeBuffered(size);
  MakeEmpty(s, form);
  return true;
}

// Every string but an empty one held by the reader.
void ReadNonEmptyRawStringInto(ArchiveReader& in, JwwString& s, const What& what);
void ReadNonEmptyStringInto(ArchiveReader& in, JwwString& s, const What& what);

// The same as ReadRawString and ReadString into a string that is there already (its
// memory is reused); it stays as it was when the string cannot be read. An empty
// string costs no call.
inline void ReadRawStringInto(ArchiveReader& in, JwwString& s, const What& what) {
  if (!TakeEmptyString(in, s)) ReadNonEmptyRawStringInto(in, s, what);
}
inline void ReadStringInto(ArchiveReader& in, JwwString& s, const What& what) {
  if (!TakeEmptyString(in, s)) ReadNonEmptyStringInto(in, s, what);
}

// `count` strings stored one after another, read as ReadStringInto reads them: the
// i-th into name(i), named what(i) in an error. The position is held here, not in the
// reader, while the strings are empty, so that a run of hundreds of empty names costs
// little more than looking at their bytes.
template <class NameOf, class WhatOf>
void ReadStringsInto(ArchiveReader& in, size_t count, NameOf name, WhatOf what) {
  const uint8_t* start = in.PeekBuffered(0);
  const uint8_t* p = start;
  const uint8_t* end = start + in.Buffered();
  for (size_t i = 0; i < count; ++i) {
    StringForm form;
    if (const size_t size = EmptyStringBytes(p, static_cast<size_t>(end - p), form)) {
      MakeEmpty(name(i), form);
      p += size;
      continue;
    }
    in.TakeBuffered(static_cast<size_t>(p - start));  // the reader is where the string is
    ReadNonEmptyStringInto(in, name(i), what(i));
    start = p = in.PeekBuffered(0);
    end = start + in.Buffered();
  }
  in.TakeBuffered(static_cast<size_t>(p - start));
}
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
