// The block copy that moves image data between a drawing and its scratch file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaly {

constexpr size_t kImageBlockBytes = 2048;

// Copies `size` bytes as size / 2048 blocks of 2048 bytes and then size % 2048 bytes
// (a negative size copies nothing). `read(buffer, n)` returns how many of the n bytes
// it delivered, fewer only at the end of its data; `write(buffer, got)` receives
// exactly those. Memory stays one block whatever size claims. Returns the bytes
// copied.
template <typename Read, typename Write>
uint64_t CopyInBlocks(int64_t size, Read&& read, Write&& write) {
  if (size <= 0) return 0;
  unsigned char buffer[kImageBlockBytes];
  uint64_t copied = 0;
  const int64_t blocks = size / static_cast<int64_t>(kImageBlockBytes);
  const size_t rest = static_cast<size_t>(size % static_cast<int64_t>(kImageBlockBytes));
  for (int64_t i = 0; i <= blocks; ++i) {
    const size_t want = i < blocks ? kImageBlockBytes : rest;
    if (want == 0) break;
    const size_t got = read(buffer, want);
    if (got > 0) write(static_cast<const unsigned char*>(buffer), got);
    copied += got;
    if (got < want) break;  // the data has ended; later reads would deliver nothing
  }
  return copied;
}

}  // namespace tessaly
