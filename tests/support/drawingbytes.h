// Test-side whole drawings: a header from the header builder followed by an entity
// part laid out byte by byte from the format tables (counts, class tags with the
// shared archive index, record bodies, block definitions, embedded images).
// Independent of the production writer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytebuilder.h"
#include "support/headerbuilder.h"

namespace tessaly::test {

// The parts of a dimension that the tests vary.
struct DimensionParts {
  Attr own, line, text;
  uint32_t text_kind = 0;
  uint16_t sxf_mode = 0;
  Attr ext_line1, ext_line2;
  Attr ext_points[4];
  uint32_t ext_codes[4] = {0, 0, 0, 0};  // written when the point's style is 100
  std::string text_content = "10";       // ASCII
};

class DrawingBytes {
 public:
  // Texts of the entity part are written in `form`; the header's names must be in it.
  DrawingBytes(int32_t version, StringForm form) : version_(version), form_(form) {}

  // Fields 1 to 60 from the values, at this drawing's version.
  DrawingBytes& Header(const TJwwData& values) {
    HeaderFixture fixture;
    fixture.form = form_;
    b_.append(HeaderBytes(values, version_, fixture));
    return *this;
  }
  // A count: a uint16, or 0xFFFF and a uint32.
  DrawingBytes& Count(uint32_t n) {
    if (n < 0xFFFF) {
      b_.u16(static_cast<uint16_t>(n));
    } else {
      b_.u16(0xFFFF).u32(n);
    }
    return *this;
  }

  DrawingBytes& Line(const Attr& a, double sx = 0, double sy = 0, double ex = 1, double ey = 1) {
    Tag("CDataSen");
    LineBody(a, sx, sy, ex, ey);
    return Done();
  }
  DrawingBytes& Arc(const Attr& a, double cx, double cy, double r) {
    return EllipseArc(a, cx, cy, r, 0, 6.283185307179586, 0, 1, 1);
  }
  // Angles in radians; the second axis is r * flatness long.
  DrawingBytes& EllipseArc(const Attr& a, double cx, double cy, double r, double start,
                           double sweep, double tilt, double flatness, uint32_t full_circle) {
    Tag("CDataEnko");
    PutAttr(a);
    b_.f64(cx).f64(cy).f64(r).f64(start).f64(sweep).f64(tilt).f64(flatness).u32(full_circle);
    return Done();
  }
  DrawingBytes& Point(const Attr& a, double x, double y, uint32_t temporary, uint32_t code = 0) {
    Tag("CDataTen");
    PointBody(a, x, y, temporary, code);
    return Done();
  }
  DrawingBytes& Text(const Attr& a, uint32_t kind, std::string_view content) {
    Tag("CDataMoji");
    TextBody(a, kind, content);
    return Done();
  }
  // A text from (sx, sy) to (ex, ey) with characters `width` x `height` and the
  // text's angle in degrees.
  DrawingBytes& PlacedText(const Attr& a, double sx, double sy, double ex, double ey,
                           double width, double height, double angle_degrees,
                           std::string_view content) {
    Tag("CDataMoji");
    PutAttr(a);
    b_.f64(sx).f64(sy).f64(ex).f64(ey).u32(0).f64(width).f64(height).f64(0).f64(angle_degrees);
    String("MS Gothic");
    String(content);
    return Done();
  }
  DrawingBytes& Solid(const Attr& a, uint32_t color_value = 0x123456) {
    return Solid(a, {0, 1, 2, 3, 4, 5, 6, 7}, color_value);
  }
  // Corners (x1, y1, x2, y2, x3, y3, x4, y4); the colour value only with pen colour 10.
  DrawingBytes& Solid(const Attr& a, const std::array<double, 8>& corners,
                      uint32_t color_value = 0x123456) {
    Tag("CDataSolid");
    PutAttr(a);
    for (double c : corners) b_.f64(c);
    if (a.color == 10) b_.u32(color_value);
    return Done();
  }
  DrawingBytes& Dimension(const DimensionParts& d) {
    Tag("CDataSunpou");
    PutAttr(d.own);
    LineBody(d.line, 0, 0, 10, 0);
    TextBody(d.text, d.text_kind, d.text_content);
    if (version_ >= 420) {
      b_.u16(d.sxf_mode);
      LineBody(d.ext_line1, 0, 0, 0, 5);
      LineBody(d.ext_line2, 10, 0, 10, 5);
      for (int i = 0; i < 4; ++i) PointBody(d.ext_points[i], i, 0, 0, d.ext_codes[i]);
    }
    return Done();
  }
  DrawingBytes& Insert(const Attr& a, double x, double y, uint32_t number) {
    return PlacedInsert(a, x, y, 1, 1, 0, number);
  }
  // The angle in radians.
  DrawingBytes& PlacedInsert(const Attr& a, double x, double y, double scale_x, double scale_y,
                             double angle, uint32_t number) {
    Tag("CDataBlock");
    PutAttr(a);
    b_.f64(x).f64(y).f64(scale_x).f64(scale_y).f64(angle).u32(number);
    return Done();
  }
  // A definition's record and object count; its `objects` objects follow.
  DrawingBytes& Definition(const Attr& a, uint32_t number, std::string_view name,
                           uint32_t objects) {
    Tag("CDataList");
    PutAttr(a);
    b_.u32(number).u32(0).u32(0);
    String(name);
    Count(objects);
    return Done();
  }
  // The embedded-image section: a count and (name, size, data) per image.
  DrawingBytes& Images(const std::vector<std::pair<std::string, std::string>>& images) {
    b_.i32(static_cast<int32_t>(images.size()));
    for (const auto& [name, data] : images) {
      String(name);
      b_.i32(static_cast<int32_t>(data.size())).chars(data);
    }
    return *this;
  }
  // Anything else, byte by byte.
  Bytes& Raw() { return b_; }

  const std::vector<uint8_t>& Data() const { return b_.data(); }
  size_t Size() const { return b_.size(); }

 private:
  void Tag(const std::string& name) {
    auto it = classes_.find(name);
    if (it == classes_.end()) {
      b_.newClass(name, static_cast<uint16_t>(version_));
      classes_[name] = counter_++;
    } else {
      b_.u16(static_cast<uint16_t>(0x8000 + it->second));
    }
  }
  DrawingBytes& Done() {
    ++counter_;  // every object (and definition) takes an archive index
    return *this;
  }
  void PutAttr(const Attr& a) {
    b_.attr(version_, a);
  }
  void LineBody(const Attr& a, double sx, double sy, double ex, double ey) {
    PutAttr(a);
    b_.f64(sx).f64(sy).f64(ex).f64(ey);
  }
  void PointBody(const Attr& a, double x, double y, uint32_t temporary, uint32_t code) {
    PutAttr(a);
    b_.f64(x).f64(y).u32(temporary);
    if (a.style == 100) b_.u32(code).f64(0.5).f64(2);
  }
  void TextBody(const Attr& a, uint32_t kind, std::string_view content) {
    PutAttr(a);
    b_.f64(0).f64(0).f64(10).f64(0).u32(kind).f64(3).f64(3).f64(0).f64(0);
    String("MS Gothic");
    String(content);
  }
  // ASCII text in the drawing's form.
  void String(std::string_view ascii) {
    if (form_ == StringForm::Unicode) {
      b_.ustr(std::u16string(ascii.begin(), ascii.end()));
    } else {
      b_.str(ascii);
    }
  }

  int32_t version_;
  StringForm form_;
  Bytes b_;
  std::map<std::string, uint32_t> classes_;
  uint32_t counter_ = 1;
};

// The offset of the first byte in which two files differ (the shorter size when one
// is the start of the other); std::string::npos when they are equal. Reads better in
// a failure message than two dumps of thousands of bytes.
inline size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return i;
  }
  return a.size() == b.size() ? std::string::npos : common;
}

}  // namespace tessaly::test
