// Framing of the entity part: counts, class tags, the shared archive index, the order
// of objects, and what ends a read or only drops a record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "entitybytes.h"

namespace tessaly::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const Attr kLineAttr{1, 2, 3, 4, 5, 6, 7};

Bytes Line(double x) { return LineBody(600, kLineAttr, x, 2, 3, 4); }

Bytes Arc(double r) {
  Bytes b;
  b.attr(600, kLineAttr).f64(1).f64(2).f64(r).f64(0).f64(6.28).f64(0).f64(1).u32(1);
  return b;
}

Bytes ShortRef(uint16_t class_index) {
  Bytes b;
  b.u16(static_cast<uint16_t>(0x8000 + class_index));
  return b;
}

TEntJwwLine LineRecord(double x) {
  TEntJwwLine line;
  line.Attr = MakeAttr(kLineAttr);
  line.StartX = x;
  line.StartY = 2;
  line.EndX = 3;
  line.EndY = 4;
  return line;
}

TEntJwwArc ArcRecord(double r) {
  TEntJwwArc arc;
  arc.Attr = MakeAttr(kLineAttr);
  arc.CenterX = 1;
  arc.CenterY = 2;
  arc.Radius = r;
  arc.ArcAngle = 6.28;
  arc.Flatness = 1;
  arc.FullCircle = 1;
  return arc;
}

// Two lines and an arc, then another arc: a new-class tag, reference 0x8001, a
// new-class tag (index 4, after the two lines took 2 and 3), reference 0x8004.
TEST(EntityFraming, ClassTagsOfTwoLinesAndTwoArcs) {
  Bytes objects;
  objects.newClass("CDataSen").append(Line(10));
  objects.append(ShortRef(1)).append(Line(11));
  objects.newClass("CDataEnko").append(Arc(5));
  objects.append(ShortRef(4)).append(Arc(6));
  Bytes part = EntityPart(4, objects, 600);

  TJwwData doc = ReadEntityPart(part, 600);
  EXPECT_EQ(doc.EntityCount, 4);
  ASSERT_EQ(doc.Lines().size(), 2u);
  ASSERT_EQ(doc.Arcs().size(), 2u);
  EXPECT_EQ(doc.Lines()[1].StartX, 11);
  EXPECT_EQ(doc.Arcs()[1].Radius, 6);
  EXPECT_THAT(doc.EntityOrder(), ElementsAre(TEntJwwOrder{1, 0}, TEntJwwOrder{1, 1},
                                           TEntJwwOrder{2, 0}, TEntJwwOrder{2, 1}));

  // Written from records made in memory, not from what was read.
  TJwwData made;
  made.Header.Version = 600;
  made.EditLines() = {LineRecord(10), LineRecord(11)};
  made.EditArcs() = {ArcRecord(5), ArcRecord(6)};
  made.EditEntityOrder() = {{1, 0}, {1, 1}, {2, 0}, {2, 1}};
  made.EntityCount = 4;
  EXPECT_EQ(WrittenEntityPart(made, 600), part.data());
}

// Objects come back in file order whatever their kinds; the schema number read is
// ignored and the one written is the target version.
// An entry made as one word holds the kind and index that its fields give back.
TEST(EntityFraming, AnOrderEntryMadeAsOneWordHoldsItsKindAndIndex) {
  for (int32_t kind = kKindNone; kind <= kKindBlockInsert; ++kind) {
    for (int32_t index : {0, 1, 0x1234567, kMaxOrderIndex}) {
      const TEntJwwOrder entry = TEntJwwOrder::Of(kind, index);
      EXPECT_EQ(entry.Kind, kind);
      EXPECT_EQ(entry.Index, index);
      TEntJwwOrder fields;
      fields.Kind = kind;
      fields.Index = index;
      EXPECT_EQ(entry, fields);
    }
  }
}

TEST(EntityFraming, MixedKindsKeepTheirOrder) {
  auto part = [](uint16_t schema) {
    Bytes objects;
    objects.newClass("CDataEnko", schema).append(Arc(1));  // class 1, arc 2
    objects.newClass("CDataSen", schema).append(Line(1));  // class 3, line 4
    objects.append(ShortRef(1)).append(Arc(2));            // arc 5
    objects.newClass("CDataTen", schema).append(PointBody(600, {}, 1, 2, 0));  // 6, 7
    objects.append(ShortRef(3)).append(Line(2));           // line 8
    return EntityPart(5, objects, 600);
  };
  TJwwData doc = ReadEntityPart(part(420), 600);
  EXPECT_THAT(doc.EntityOrder(),
              ElementsAre(TEntJwwOrder{2, 0}, TEntJwwOrder{1, 0}, TEntJwwOrder{2, 1},
                          TEntJwwOrder{3, 0}, TEntJwwOrder{1, 1}));
  EXPECT_EQ(WrittenEntityPart(doc, 600), part(600).data());
  EXPECT_EQ(WrittenEntityPart(doc, 420), part(420).data());
}

TEST(EntityFraming, CountAndClassReferenceForms) {
  struct CountCase {
    uint32_t count;
    std::vector<uint8_t> bytes;
  };
  for (const CountCase& c : std::vector<CountCase>{
           {0, {0x00, 0x00}},
           {65534, {0xFE, 0xFF}},
           {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
           {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
       }) {
    EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteCount(out, c.count); }), c.bytes)
        << c.count;
    ArchiveReader in = ArchiveReader::FromMemory(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ReadCount(in, "a count"), c.count);
    EXPECT_EQ(in.Offset(), c.bytes.size());
  }
  struct RefCase {
    uint32_t index;
    std::vector<uint8_t> bytes;
  };
  for (const RefCase& c : std::vector<RefCase>{
           {1, {0x01, 0x80}},
           {0x7FFE, {0xFE, 0xFF}},
           {0x7FFF, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}},
           {0x12345, {0xFF, 0x7F, 0x45, 0x23, 0x01, 0x80}},
       }) {
    EXPECT_EQ(Written([&](ArchiveWriter& out) { WriteClassRef(out, c.index); }), c.bytes)
        << c.index;
  }
}

// A class defined at archive index 0x7FFF can only be referred to in the long form.
TEST(EntityFraming, LongClassReference) {
  Bytes objects;
  // Unknown classes take indexes 1..0x7FFE without being objects.
  for (int i = 1; i <= 0x7FFE; ++i) objects.newClass("X");
  objects.newClass("CDataSen").append(Line(1));  // class 0x7FFF, line 0x8000
  objects.u16(0x7FFF).u32(0x80007FFF).append(Line(2));
  objects.u16(0x7FFF).u32(0x00007FFF).append(Line(3));  // bit 31 clear reads the same
  TJwwData doc = ReadEntityPart(EntityPart(3, objects, 600), 600);
  ASSERT_EQ(doc.Lines().size(), 3u);
  EXPECT_EQ(doc.Lines()[2].StartX, 3);

  ArchiveClassState state;
  state.Counter = 0x7FFF;
  Bytes want;
  want.newClass("CDataSen", 351).u16(0x7FFF).u32(0x80007FFF);
  EXPECT_EQ(Written([&](ArchiveWriter& out) {
              WriteClassTag(out, kKindLine, 351, state);
              WriteClassTag(out, kKindLine, 351, state);
            }),
            want.data());
  EXPECT_EQ(state.Slots[kKindLine], 0x7FFFu);
  EXPECT_EQ(state.Counter, 0x8000u);
}

// 65534 objects still fit the 16-bit count; 65535 take 0xFFFF and a 32-bit count.
TEST(EntityFraming, CountsAtTheEdgeOfTheShortForm) {
  const Bytes line = Line(1);
  Bytes objects;
  objects.newClass("CDataSen").append(line);
  uint32_t made = 1;
  for (uint32_t n : {65534u, 65535u}) {
    for (; made < n; ++made) objects.append(ShortRef(1)).append(line);
    Bytes part = EntityPart(n, objects, 600);
    EXPECT_EQ(part.data()[0] == 0xFF && part.data()[1] == 0xFF, n == 65535);
    TJwwData doc = ReadEntityPart(part, 600);
    EXPECT_EQ(doc.Lines().size(), n);
    EXPECT_EQ(doc.EntityOrder().size(), n);
    EXPECT_EQ(doc.EntityOrder().back(), (TEntJwwOrder{1, static_cast<int32_t>(n - 1)}));
    EXPECT_TRUE(WrittenEntityPart(doc, 600) == part.data()) << n << " objects written back";
  }
}

// A body that fails drops only its record: the object still takes its archive index,
// and the objects after it are read.
TEST(EntityFraming, RecordThatFailsInTheMiddleIsDroppedAndTheReadEnds) {
  Bytes objects;
  objects.newClass("CDataSen").append(Line(1));  // class 1, line 2
  objects.append(ShortRef(1)).append(Line(2));   // line 3
  Bytes text;
  text.attr(600, {}).zeros(4 * 8 + 4 + 4 * 8);
  // A font name claiming far more bytes than the file holds: the file is cut here.
  text.u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0);
  objects.newClass("CDataMoji").append(text);     // class 4, text 5
  objects.append(ShortRef(1)).append(Line(3));    // never reached as a line
  Bytes part = EntityPart(5, objects, 600);
  TJwwData doc;
  doc.Header.Version = 600;
  ArchiveReader in = ArchiveReader::FromMemory(part.data().data(), part.size());
  // The broken text is dropped; its failed read took the rest of the file, so the
  // next tag cannot be read and the read ends, keeping the two lines before it.
  EXPECT_THROW(ReadEntities(doc, in), IoError);
  EXPECT_EQ(doc.EntityCount, 5);
  EXPECT_TRUE(doc.Texts().empty());
  ASSERT_EQ(doc.Lines().size(), 2u);
  EXPECT_EQ(doc.Lines()[1].StartX, 2);
  EXPECT_THAT(doc.EntityOrder(), ElementsAre(TEntJwwOrder{1, 0}, TEntJwwOrder{1, 1}));
  // Written back: two objects announced, the dropped one gone.
  std::vector<uint8_t> written = WrittenEntityPart(doc, 600);
  EXPECT_EQ(written[0], 2);
}

// A class that is not ours takes one archive index but no object; tags naming no known
// class are skipped without counting an object.
TEST(EntityFraming, UnknownClassesTakeNoObject) {
  Bytes objects;
  objects.newClass("CDataFoo");                    // class 1, no object
  objects.newClass("CDataSen").append(Line(1));   // class 2, line 3
  objects.u16(0x8009);                             // nothing defined at 9
  objects.u16(0x0005);                             // below 0x8000: no class
  objects.append(ShortRef(1));                     // the unknown class
  objects.newClass("CDataList");                   // not an object class: index 4
  objects.append(ShortRef(2)).append(Line(2));     // line 5
  objects.newClass("CDataEnko").append(Arc(1));   // class 6, arc 7
  objects.append(ShortRef(6)).append(Arc(2));      // arc 8
  TJwwData doc = ReadEntityPart(EntityPart(4, objects, 600), 600);
  EXPECT_EQ(doc.Lines().size(), 2u);
  EXPECT_EQ(doc.Arcs().size(), 2u);
  EXPECT_EQ(doc.EntityOrder().size(), 4u);
}

// A failure in a count, a tag or a class name ends the read.
TEST(EntityFraming, FailuresOutsideBodiesEndTheRead) {
  Bytes long_name;
  long_name.u16(1).u16(0xFFFF).u16(600).u16(2049);
  long_name.zeros(2049);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  std::vector<Case> cases = {
      {"no count", Bytes(), "object count"},
      {"no tag", Bytes().u16(1), "class tag"},
      {"class name cut", Bytes().u16(1).u16(0xFFFF).u16(600).u16(8).chars("CDat"), "class"},
      {"class name too long", long_name, "2048"},
      {"long reference cut", Bytes().u16(1).u16(0x7FFF).u16(0), "class reference"},
      {"second tag missing", Bytes().u16(2).newClass("CDataSen").append(Line(1)), "class tag"},
      // The body is dropped, then the block-definition count cannot be read.
      {"last body cut", Bytes().u16(1).newClass("CDataSen").zeros(1), "block-definition"},
  };
  for (const Case& c : cases) {
    TJwwData doc;
    doc.Header.Version = 600;
    ArchiveReader in = ArchiveReader::FromMemory(c.bytes.data().data(), c.bytes.size());
    try {
      ReadEntities(doc, in);
      ADD_FAILURE() << c.name << ": read without failure";
    } catch (const IoError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
    }
  }
}

// The announced count is a claim: 20 bytes announcing 4,294,967,294 objects fail at
// the end of the bytes, having stored only what the bytes held.
TEST(EntityFraming, HugeCountAllocatesNothing) {
  Bytes bytes;
  bytes.u16(0xFFFF).u32(0xFFFFFFFE).zeros(14);  // then tags 0x0000: no class
  Bytes with_line;
  with_line.u16(0xFFFF).u32(0xFFFFFFFE).newClass("CDataSen").append(Line(1));
  for (const Bytes* b : {&bytes, &with_line}) {
    TJwwData doc;
    doc.Header.Version = 600;
    ArchiveReader in = ArchiveReader::FromMemory(b->data().data(), b->size());
    EXPECT_THROW(ReadEntities(doc, in), IoError);
    EXPECT_EQ(static_cast<uint32_t>(doc.EntityCount), 0xFFFFFFFEu);
    EXPECT_LE(doc.EntityOrder().capacity(), 1u);
    EXPECT_LE(doc.Lines().capacity(), 1u);
  }
}

// The image section follows the block definitions from version 7.00 on only.
TEST(EntityFraming, ImageSectionOnlyFrom700) {
  Bytes objects;
  objects.newClass("CDataSen", 700).append(Line(1));
  // Images enabled, so that the image count is read.
  TJwwData doc700 = ReadEntityPart(EntityPart(1, objects, 700), 700, true);
  EXPECT_EQ(doc700.Lines().size(), 1u);

  Bytes part600 = EntityPart(1, objects, 600);
  part600.i32(0);  // looks like an image count, but 6.00 has none
  TJwwData doc600;
  doc600.Header.Version = 600;
  ArchiveReader in = ArchiveReader::FromMemory(part600.data().data(), part600.size());
  ReadEntities(doc600, in);
  EXPECT_EQ(in.Offset(), part600.size() - 4);

  EXPECT_EQ(WrittenEntityPart(doc700, 700), EntityPart(1, objects, 700).data());
}

}  // namespace
}  // namespace tessaly::test
