// StyleOf: what the line-type use count compares for each kind of object: the pen style; for
// a point its code (20 added to a negative one); for a text its kind modulo 100, the
// remainder taking the kind's sign. Shared by the use counts and the drawing's
// geometry, so that a lit slot and its counts always agree.
#pragma once

#include <cstdint>

#include "jww/jwwtype.h"

namespace tessaly {

inline int64_t StyleOf(const TEntJwwAttr& attr) { return attr.PenStyle; }

inline int64_t StyleOf(const TEntJwwPoint& point) {
  const int32_t code = static_cast<int32_t>(point.Code);
  return code < 0 ? int64_t{code} + 20 : int64_t{code};
}

inline int64_t StyleOf(const TEntJwwText& text) {
  return static_cast<int32_t>(text.TextKind) % 100;
}

}  // namespace tessaly
