// Test-side pieces for entity fixtures: record bodies laid out byte by byte as the
// format tables give them, and small helpers to read and write them in memory.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jww/format.h"
#include "support/bytebuilder.h"
#include "text/archive.h"

namespace tessaly::test {

inline TEntJwwAttr MakeAttr(const Attr& a) {
  TEntJwwAttr attr;
  attr.Group = a.group;
  attr.PenStyle = a.style;
  attr.PenColor = a.color;
  attr.PenWidth = a.width;
  attr.Layer = a.layer;
  attr.LayerGroup = a.layer_group;
  attr.Flags = a.flags;
  return attr;
}

// Attribute block, StartX, StartY, EndX, EndY.
inline Bytes LineBody(int32_t version, const Attr& a, double sx, double sy, double ex,
                      double ey) {
  Bytes b;
  b.attr(version, a).f64(sx).f64(sy).f64(ex).f64(ey);
  return b;
}

// Attribute block, X, Y, Temporary (the code part, when any, is appended by the caller).
inline Bytes PointBody(int32_t version, const Attr& a, double x, double y,
                       uint32_t temporary) {
  Bytes b;
  b.attr(version, a).f64(x).f64(y).u32(temporary);
  return b;
}

inline uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

// Unusual bit patterns that must come back exactly as they went in.
inline const double kNegZero = -0.0;
inline const double kNanWithPayload = std::bit_cast<double>(uint64_t{0x7FF8000000000123});
inline const double kDenormal = std::bit_cast<double>(uint64_t{0x000000000000BEEF});

template <typename WriteFn>
std::vector<uint8_t> Written(WriteFn write) {
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  write(out);
  out.Close();
  return sink;
}

// Reads one record with `read` and checks that exactly the fixture's bytes were used.
template <typename Record, typename ReadFn>
Record ReadWhole(const Bytes& fixture, int32_t version, ReadFn read) {
  ArchiveReader in = ArchiveReader::FromMemory(fixture.data().data(), fixture.size());
  Record rec;
  read(in, version, rec);
  EXPECT_EQ(in.Offset(), fixture.size()) << "bytes used by the reader";
  return rec;
}

// A drawing's entity part for ReadEntities: the object count, the objects given, an
// empty block-definition section and, from 7.00 on, an empty image section.
inline Bytes EntityPart(uint32_t count, const Bytes& objects, int32_t version) {
  Bytes b;
  if (count < 0xFFFF) {
    b.u16(static_cast<uint16_t>(count));
  } else {
    b.u16(0xFFFF).u32(count);
  }
  b.append(objects).u16(0);
  if (version >= 700) b.i32(0);
  return b;
}

// `images`: the drawing's images are read (the part holds none to extract).
inline TJwwData ReadEntityPart(const Bytes& part, int32_t version, bool images = false) {
  TJwwData doc;
  doc.Header.Version = version;
  doc.Context.BindImagesEnabled = images;
  ArchiveReader in = ArchiveReader::FromMemory(part.data().data(), part.size());
  ReadEntities(doc, in);
  EXPECT_EQ(in.Offset(), part.size()) << "bytes used by ReadEntities";
  return doc;
}

inline std::vector<uint8_t> WrittenEntityPart(const TJwwData& doc, int32_t target) {
  return Written([&](ArchiveWriter& out) { WriteEntities(doc, out, target); });
}

}  // namespace tessaly::test
