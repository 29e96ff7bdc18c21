// The headers of real drawings read and written back at their own version.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jww/jwwunit.h"
#include "support/headerbuilder.h"
#include "support/testfiles.h"
#include "text/archive.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using test::AsciiText;
using test::HeaderBytes;

bool Blank(const JwwString& name) { return StripBlanks(WriteCleaning(name)).empty(); }

// The document as the writer puts it into the file. Real drawings saved at their own
// version meet only these rules, all inside the SXF print and line-type tables:
//  - a blank colour name (slot 0 and the unused user slots) is written as "Color_n";
//  - a user colour prints in its screen colour;
//  - a user line type whose segment count is not 2, 4, 6 or 8 (the unused ones hold 0)
//    is written as the default user line type;
//  - any other blank line-type name is written as "LType_n", a pattern 0 as -1.
// Layer and group names of the samples are clean, their maximum drawing width is not
// clamped at 7.00 and their print option word (tens 1) is written as read.
TJwwData AsWritten(TJwwData doc) {
  for (int n = 0; n <= 256; ++n) {
    TEntJwwColorExNo& c = doc.SxfColors[n];
    if (Blank(c.Name)) c.Name = AsciiText("Color_" + std::to_string(n), doc.Form);
    if (n > 16) c.PrintColor = c.ScreenColor;
  }
  for (int n = 0; n <= 32; ++n) {
    TEntJwwLineTypeExNo& t = doc.SxfLineTypes[n];
    const int32_t count = t.SegmentCount;
    if (n > 16 && !(count == 2 || count == 4 || count == 6 || count == 8)) {
      t = {static_cast<int32_t>(0xC3C3C3C3u), 8, 1, 8, {}, 2, {1.0, 1.0}};
      t.Name = AsciiText("LType_" + std::to_string(n), doc.Form);
      continue;
    }
    if (Blank(t.Name)) t.Name = AsciiText("LType_" + std::to_string(n), doc.Form);
    if (t.Pattern == 0) t.Pattern = -1;
  }
  return doc;
}

// The offset of the first difference, for failure messages.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

bool SameRange(const std::vector<uint8_t>& a, size_t a_from, const std::vector<uint8_t>& b,
               size_t b_from, size_t n) {
  return a.size() >= a_from + n && b.size() >= b_from + n &&
         std::equal(a.begin() + a_from, a.begin() + a_from + n, b.begin() + b_from);
}

TEST(HeaderSamples, ReadAndWrittenBackAtTheirOwnVersion) {
  const auto samples = test::SampleDrawings();
  if (samples.empty()) GTEST_SKIP() << "no sample drawings beside the project (../shared/samples)";
  for (const auto& path : samples) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> file = test::ReadFile(path.string());
    TJwwData doc;
    ArchiveReader in = ArchiveReader::FromMemory(file.data(), file.size());
    ReadHeader(doc, in);
    const std::vector<uint8_t> header(file.begin(), file.begin() + static_cast<long>(in.Offset()));
    const int32_t version = doc.Header.Version;
    ASSERT_GE(version, 420);

    // Every byte of the header went into the document, the reserved words included
    // (the samples hold values there).
    const std::vector<uint8_t> rebuilt = HeaderBytes(doc, version, {doc.Form, {}}).data();
    EXPECT_TRUE(rebuilt == header) << "differs from offset " << FirstDifference(rebuilt, header);
    EXPECT_NE(doc.Header.Reserved9, 0);

    std::vector<uint8_t> written;
    ArchiveWriter out = ArchiveWriter::ToMemory(written);
    WriteHeader(doc, out, version);
    out.Close();
    const std::vector<uint8_t> expected = HeaderBytes(AsWritten(doc), version, {doc.Form, {}}).data();
    EXPECT_TRUE(written == expected) << "differs from offset " << FirstDifference(written, expected);

    // In bytes: everything up to the end of the SXF colour screen table, and the 380
    // bytes of text settings at the end, are the file's own bytes. Only the three
    // tables between them (colour print, line-type pattern, line-type segment) change.
    const size_t sxf = header.size() - HeaderBytes(doc, 419, {doc.Form, {}}).size();
    const size_t print_table = header.size() - 380 - sxf + 2056;
    EXPECT_TRUE(SameRange(written, 0, header, 0, print_table));
    EXPECT_TRUE(SameRange(written, written.size() - 380, header, header.size() - 380, 380));
  }
}

}  // namespace
}  // namespace tessaly
