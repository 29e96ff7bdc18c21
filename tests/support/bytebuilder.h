// Test-side byte builder: fixtures are written byte by byte from the format tables,
// never by the production writer, so that a reader and a writer that share a mistake
// cannot agree with each other.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::test {

// The fields of a common attribute block.
struct Attr {
  uint32_t group = 0;
  uint8_t style = 1;
  uint16_t color = 1;
  uint16_t width = 0;
  uint16_t layer = 0;
  uint16_t layer_group = 0;
  uint16_t flags = 0;
};

class Bytes {
 public:
  Bytes& u8(uint8_t v) { data_.push_back(v); return *this; }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& raw(const void* p, size_t n) {
    // resize + memcpy rather than insert: g++ 12 sees a false overflow in the latter.
    if (n == 0) return *this;
    size_t at = data_.size();
    data_.resize(at + n);
    std::memcpy(data_.data() + at, p, n);
    return *this;
  }
  Bytes& bytes(std::initializer_list<uint8_t> list) {
    data_.insert(data_.end(), list.begin(), list.end());
    return *this;
  }
  Bytes& append(const Bytes& other) { return raw(other.data_.data(), other.data_.size()); }
  Bytes& zeros(size_t n) { data_.insert(data_.end(), n, 0); return *this; }
  // Signature without length byte.
  Bytes& chars(std::string_view s) { return raw(s.data(), s.size()); }

  // Shift-JIS archive string: n < 255 as one byte; else 0xFF and a uint16 (or 0xFF,
  // 0xFFFF and a uint32 from 0xFFFE on).
  Bytes& str(std::string_view s) {
    length(s.size());
    return chars(s);
  }
  // Unicode archive string: 0xFF, 0xFFFE, the length in code units, UTF-16LE units.
  Bytes& ustr(std::u16string_view s) {
    u8(0xFF).u16(0xFFFE);
    length(s.size());
    for (char16_t c : s) u16(static_cast<uint16_t>(c));
    return *this;
  }
  Bytes& length(size_t n) {
    if (n < 0xFF) return u8(static_cast<uint8_t>(n));
    if (n < 0xFFFE) return u8(0xFF).u16(static_cast<uint16_t>(n));
    return u8(0xFF).u16(0xFFFF).u32(static_cast<uint32_t>(n));
  }
  // A CArchive new-class tag: 0xFFFF, schema, name length, name.
  Bytes& newClass(std::string_view name, uint16_t schema = 600) {
    u16(0xFFFF).u16(schema).u16(static_cast<uint16_t>(name.size()));
    return chars(name);
  }
  // Common attribute block: 15 bytes from version 3.51 on, 13 before.
  Bytes& attr(int32_t version, uint32_t group, uint8_t style, uint16_t color, uint16_t width,
              uint16_t layer, uint16_t layer_group, uint16_t flags) {
    u32(group).u8(style).u16(color);
    if (version >= 351) u16(width);
    return u16(layer).u16(layer_group).u16(flags);
  }
  Bytes& attr(int32_t version, const Attr& a) {
    return attr(version, a.group, a.style, a.color, a.width, a.layer, a.layer_group, a.flags);
  }

  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& data() const { return data_; }
  std::vector<uint8_t>& data() { return data_; }

 private:
  std::vector<uint8_t> data_;
};

}  // namespace tessaly::test
