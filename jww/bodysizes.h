#pragma once
// Where a stored body ends, from a table of the version's body sizes: what the load's
// scan asks of every object, so it costs a look-up and an add for the fixed kinds and
// two length prefixes for a text, with no call per object.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "jww/jwwtype.h"
#include "text/jwwstring.h"

namespace tessaly {

// The size of a body that holds no strings: Base, plus CodedExtra behind a pen style
// of 100 (a point's code, angle and scale) and ColoredExtra behind a pen colour of 10
// (a solid's colour). Base is 0 for a kind that holds strings (texts, dimensions).
struct FixedForm {
  uint16_t Base = 0;
  uint16_t CodedExtra = 0;
  uint16_t ColoredExtra = 0;
};

// The size of the stored bodies of one version, attribute block included.
struct BodySizes {
  int32_t Version = 0;
  uint16_t Attr = 0;                 // the attribute block that every body begins with
  std::array<FixedForm, 8> Forms{};  // by kind
  uint16_t TextFixed = 0;            // then the font name and the content
  uint16_t BlockNumberAt = 0;        // in a block insert's body
};

// Made from the field lists of the bodies (records.cpp).
BodySizes BodySizesFor(int32_t version);

// The size of the dimension body at `p` (dimension.cpp); 0 when it does not fit whole.
size_t StoredDimensionBytes(const uint8_t* p, size_t avail, const BodySizes& sizes);

// The point's code, angle and scale follow its body only for PenStyle 100.
constexpr uint8_t kCodedPointStyle = 100;
// A solid carries a colour value of its own only for PenColor 10.
constexpr uint16_t kColoredSolidColor = 10;
// Where the attribute block keeps the pen style and the pen colour, in every version.
constexpr size_t kPenStyleAt = 4;
constexpr size_t kPenColorAt = 5;

// The number of the definition that the block insert stored at `body` places.
inline uint32_t StoredBlockNumberAt(const BodySizes& sizes, const uint8_t* body) {
  uint32_t number = 0;
  std::memcpy(&number, body + sizes.BlockNumberAt, sizeof number);
  return number;
}

// The size of a body of `form` (Base > 0) stored at `body`, of which Base bytes at least
// are there. Without a branch on the values: they follow no pattern a branch predicts.
inline size_t FixedFormBytes(const FixedForm& form, const uint8_t* body) {
  uint16_t color = 0;
  std::memcpy(&color, body + kPenColorAt, sizeof color);
  return size_t{form.Base} + (body[kPenStyleAt] == kCodedPointStyle ? form.CodedExtra : 0) +
         (color == kColoredSolidColor ? form.ColoredExtra : 0);
}

namespace body_sizes_detail {

inline size_t Fits(size_t bytes, size_t avail) { return bytes <= avail ? bytes : 0; }

// A string's stored size; the usual short Shift-JIS string without a call.
inline size_t StringBytes(const uint8_t* p, size_t avail) {
  if (avail != 0 && p[0] != 0xFF) return Fits(size_t{1} + p[0], avail);
  return StoredStringBytes(p, avail);
}

}  // namespace body_sizes_detail

// The size of the body of a `kind` object at `p`, of which `avail` bytes are
// there; 0 when it does not fit whole, where reading it would fail.
inline size_t BodyBytes(const BodySizes& sizes, const uint8_t* p, size_t avail, int32_t kind) {
  using namespace body_sizes_detail;
  const FixedForm& form = sizes.Forms[static_cast<size_t>(kind) & 7];
  if (form.Base != 0) return form.Base <= avail ? Fits(FixedFormBytes(form, p), avail) : 0;
  switch (kind) {
    case kKindText: {
      size_t at = sizes.TextFixed;
      if (at > avail) return 0;
      for (int s = 0; s < 2; ++s) {
        const size_t n = StringBytes(p + at, avail - at);
        if (n == 0) return 0;
        at += n;
      }
      return at;
    }
    case kKindDimension: return StoredDimensionBytes(p, avail, sizes);
    default: return 0;
  }
}

}  // namespace tessaly
