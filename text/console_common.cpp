#include "text/console.h"

namespace tessaly {

size_t CompleteUtf8Prefix(std::string_view bytes) {
  // Look back over at most three continuation bytes for the lead byte of the last
  // character.
  const size_t size = bytes.size();
  for (size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    size_t length = 1;
    if ((byte & 0xE0) == 0xC0) length = 2;
    else if ((byte & 0xF0) == 0xE0) length = 3;
    else if ((byte & 0xF8) == 0xF0) length = 4;
    return back < length ? size - back : size;
  }
  return size;
}

}  // namespace tessaly
