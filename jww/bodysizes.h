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

// The size of the stored bodies of one version, attribute block included.
struct BodySizes {
  int32_t Version = 0;
  // By kind; 0 where the size depends on the body (points, solids, texts, dimensions).
  std::array<uint16_t, 8> Fixed{};
  uint16_t Point = 0, CodedPointExtra = 0;   // code, angle and scale follow pen style 100
  uint16_t Solid = 0, ColoredSolidExtra = 0;  // a colour follows pen colour 10
  uint16_t TextFixed = 0;                     // then the font name and the content
  uint16_t BlockNumberAt = 0;                 // in a block insert's body
};

// Made from the field lists of the bodies (records.cpp).
BodySizes BodySizesFor(int32_t version);

// The size of the dimension body at `p` (dimension.cpp); 0 when it does not fit whole.
size_t StoredDimensionBytes(const uint8_t* p, size_t avail, int32_t version);

// The point's code, angle and scale follow its body only for PenStyle 100.
constexpr uint8_t kCodedPointStyle = 100;
// A solid carries a colour value of its own only for PenColor 10.
constexpr uint16_t kColoredSolidColor = 10;

// The number of the definition that the block insert stored at `body` places.
inline uint32_t StoredBlockNumberAt(const BodySizes& sizes, const uint8_t* body) {
  uint32_t number = 0;
  std::memcpy(&number, body + sizes.BlockNumberAt, sizeof number);
  return number;
}

namespace body_sizes_detail {

// Where the attribute block keeps the pen style and the pen colour, in every version.
constexpr size_t kPenStyleAt = 4;
constexpr size_t kPenColorAt = 5;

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
  if (const size_t fixed = sizes.Fixed[static_cast<size_t>(kind) & 7]) return Fits(fixed, avail);
  switch (kind) {
    case kKindPoint: {
      if (sizes.Point > avail) return 0;
      const bool coded = p[kPenStyleAt] == kCodedPointStyle;
      return Fits(size_t{sizes.Point} + (coded ? sizes.CodedPointExtra : 0), avail);
    }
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
    case kKindDimension: return StoredDimensionBytes(p, avail, sizes.Version);
    case kKindSolid: {
      if (sizes.Solid > avail) return 0;
      uint16_t color = 0;
      std::memcpy(&color, p + kPenColorAt, sizeof color);
      return Fits(size_t{sizes.Solid} + (color == kColoredSolidColor ? sizes.ColoredSolidExtra : 0),
                  avail);
    }
    default: return 0;
  }
}

}  // namespace tessaly
