// The block-definition section: reading each definition's record and nested list,
// writing only the reached definitions renumbered from 0, and MapBlockNumber.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jww/format.h"
#include "jww/jwwunit.h"
#include "support/bytebuilder.h"
#include "support/testfiles.h"
#include "text/archive.h"

namespace tessaly {
namespace {

using test::Bytes;

constexpr uint16_t kNewClass = 0xFFFF;

class BlockDefsTest : public ::testing::Test {
};

// A block insert body: attribute block, X, Y, ScaleX, ScaleY, Angle, BlockNumber.
Bytes& PutInsertBody(Bytes& b, int32_t version, uint32_t number, double x = 0, double y = 0) {
  b.attr(version, 7, 1, 2, 0, 3, 4, 0);
  return b.f64(x).f64(y).f64(1).f64(1).f64(0).u32(number);
}

TEntJwwBlockInsert Insert(uint32_t number, double x = 0, double y = 0) {
  TEntJwwBlockInsert b;
  b.Attr = {7, 1, 2, 0, 3, 4, 0};
  b.X = x;
  b.Y = y;
  b.ScaleX = 1;
  b.ScaleY = 1;
  b.BlockNumber = number;
  return b;
}

TEntJwwBlockDef Definition(uint32_t number, std::string name,
                           std::vector<TEntJwwBlockInsert> inserts = {}) {
  TEntJwwBlockDef def;
  def.Attr = {11, 5, 6, 7, 8, 9, 10};
  def.Number = number;
  def.Referenced = 1;
  def.Time = 1000 + static_cast<int32_t>(number);
  def.Name = JwwString::Sjis(name);
  TEntJwwEntityLists& lists = def.Lists();
  for (const auto& b : inserts) {
    lists.EditEntityOrder().push_back({kKindBlockInsert, static_cast<int32_t>(lists.EditBlockInserts().size())});
    lists.EditBlockInserts().push_back(b);
  }
  lists.EntityCount = static_cast<int32_t>(lists.EntityOrder().size());
  return def;
}

struct ReadResult {
  TJwwData doc;
  ArchiveClassState state;
  uint64_t used_bytes = 0;
};

ReadResult ReadSection(const Bytes& section, int32_t version) {
  ReadResult r;
  r.doc.Header.Version = version;
  ArchiveReader in = ArchiveReader::FromMemory(section.data().data(), section.size());
  ReadBlockDefs(in, r.doc, r.state);
  r.used_bytes = in.Offset();
  return r;
}

// Two definitions: the first with a new-class tag, a plain time stamp and one line;
// the second with a class reference, the 64-bit time form and no objects.
class ReadBlockDefsByVersion : public BlockDefsTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ReadBlockDefsByVersion, ReadsRecordsNestedObjectsAndTheLongTimeForm) {
  const int32_t v = GetParam();
  Bytes b;
  b.u16(2);
  b.newClass("CDataList").attr(v, 0x01020304, 5, 6, 7, 8, 9, 10);
  b.u32(42).i32(1).i32(0x12345).str("first").u16(1);
  b.newClass("CDataSen").attr(v, 0, 1, 1, 1, 0, 0, 0).f64(1).f64(2).f64(3).f64(4);
  b.u16(0x8001).attr(v, 0, 1, 1, 1, 0, 0, 0);  // CDataList took index 1
  b.u32(7).i32(0).u32(0x80000000u).u32(0xDEADBEEF).u32(0xCAFEBABE).str("second").u16(0);
  ReadResult r = ReadSection(b, v);

  EXPECT_EQ(r.used_bytes, b.size());
  EXPECT_EQ(r.doc.Header.BlockDefCountRead, 2);
  ASSERT_EQ(r.doc.BlockDefs.size(), 2u);
  const TEntJwwBlockDef& first = r.doc.BlockDefs[0];
  EXPECT_EQ(first.Attr, (TEntJwwAttr{0x01020304, 5, 6, v >= 351 ? uint16_t{7} : uint16_t{0}, 8, 9, 10}));
  EXPECT_EQ(first.Number, 42u);
  EXPECT_EQ(first.Referenced, 1);
  EXPECT_EQ(first.Time, 0x12345);
  EXPECT_EQ(first.Name, JwwString::Sjis("first"));
  EXPECT_EQ(first.Lists().EntityCount, 1);
  ASSERT_EQ(first.Lists().Lines().size(), 1u);
  EXPECT_EQ(first.Lists().Lines()[0].EndY, 4.0);
  EXPECT_EQ(first.Lists().EntityOrder(), (std::vector<TEntJwwOrder>{{kKindLine, 0}}));
  EXPECT_EQ(r.doc.Lines().size(), 0u) << "a definition's objects belong to the definition";
  const TEntJwwBlockDef& second = r.doc.BlockDefs[1];
  EXPECT_EQ(second.Number, 7u);
  EXPECT_EQ(second.Time, 2) << "the long time form gives the 1-based position";
  EXPECT_EQ(second.Name, JwwString::Sjis("second"));
  EXPECT_EQ(second.Lists().EntityCount, 0);
  // Indices: CDataList 1, first definition 2, CDataSen 3, line 4, second definition 5.
  EXPECT_EQ(r.state.Counter, 6u);
}

INSTANTIATE_TEST_SUITE_P(Versions, ReadBlockDefsByVersion, ::testing::Values(350, 351, 600, 700));

TEST_F(BlockDefsTest, AnInsertInsideADefinitionGoesToTheDefinitionsList) {
  Bytes b;
  b.u16(1).newClass("CDataList").attr(600, 0, 0, 0, 0, 0, 0, 0);
  b.u32(3).i32(0).i32(0).str("holder").u16(1);
  b.newClass("CDataBlock");
  PutInsertBody(b, 600, 99, 5, 6);
  ReadResult r = ReadSection(b, 600);
  EXPECT_EQ(r.used_bytes, b.size());
  ASSERT_EQ(r.doc.BlockDefs.size(), 1u);
  ASSERT_EQ(r.doc.BlockDefs[0].Lists().BlockInserts().size(), 1u);
  EXPECT_EQ(r.doc.BlockDefs[0].Lists().BlockInserts()[0].BlockNumber, 99u);
  EXPECT_EQ(r.doc.BlockDefs[0].Lists().BlockInserts()[0].Y, 6.0);
  EXPECT_TRUE(r.doc.BlockInserts().empty());
}

TEST_F(BlockDefsTest, CountZeroAndLongCountForms) {
  Bytes empty;
  empty.u16(0).u32(0xAAAAAAAA);  // what follows belongs to the image section
  ReadResult none = ReadSection(empty, 700);
  EXPECT_EQ(none.used_bytes, 2u);
  EXPECT_TRUE(none.doc.BlockDefs.empty());

  Bytes long_form;
  long_form.u16(0xFFFF).u32(1).u16(kNewClass).u16(600).u16(9).chars("CDataList");
  long_form.attr(600, 0, 0, 0, 0, 0, 0, 0).u32(1).i32(0).i32(0).str("x").u16(0);
  ReadResult one = ReadSection(long_form, 600);
  EXPECT_EQ(one.used_bytes, long_form.size());
  EXPECT_EQ(one.doc.BlockDefs.size(), 1u);
}

// A count that the file cannot back fails at the end of the data instead of making
// room for billions of definitions; so does a definition cut short.
TEST_F(BlockDefsTest, DamagedSectionsFailWithIoError) {
  Bytes huge;
  huge.u16(0xFFFF).u32(0xFFFFFFF0u).u16(kNewClass).u16(600).u16(9).chars("CDataList");
  huge.attr(600, 0, 0, 0, 0, 0, 0, 0).u32(1).i32(0).i32(0).str("x").u16(0);
  EXPECT_THROW(ReadSection(huge, 600), IoError);

  Bytes short_name;
  short_name.u16(1).newClass("CDataList").attr(600, 0, 0, 0, 0, 0, 0, 0);
  short_name.u32(1).i32(0).i32(0).u8(10).chars("abc");
  EXPECT_THROW(ReadSection(short_name, 600), IoError);

  Bytes short_time;
  short_time.u16(1).newClass("CDataList").attr(600, 0, 0, 0, 0, 0, 0, 0);
  short_time.u32(1).i32(0).u32(0x80000001u).u32(0);
  EXPECT_THROW(ReadSection(short_time, 600), IoError);
}

std::vector<uint8_t> WrittenSection(const TJwwData& doc, int32_t target) {
  std::vector<uint8_t> sink;
  ArchiveWriter out = ArchiveWriter::ToMemory(sink);
  ArchiveClassState state;
  WriteBlockDefs(out, doc, target, state);
  out.Close();
  return sink;
}

// Stored numbers 5, 4, 2, 9 where 4 is reached by nothing: 5, 2 and 9 are written as
// 0, 1 and 2 (9 only through 5), inserts follow the new numbers and an insert whose
// number matches nothing is written with 0.
TEST_F(BlockDefsTest, WritesReachedDefinitionsRenumberedWithTheirInsertsMapped) {
  TJwwData doc;
  doc.Header.Version = 600;
  doc.EditBlockInserts() = {Insert(5), Insert(2)};
  doc.EditEntityOrder() = {{kKindBlockInsert, 0}, {kKindBlockInsert, 1}};
  doc.BlockDefs = {Definition(5, "five", {Insert(9, 1, 2)}), Definition(4, "four"),
                   Definition(2, "tw\x01o"), Definition(9, "nine", {Insert(77)})};
  BuildBlockTree(doc);
  ASSERT_EQ(doc.UsedBlockDefCount, 3);

  auto def_header = [](Bytes& b, uint32_t number, int32_t time, const char* name,
                       uint16_t objects) {
    b.attr(600, 11, 5, 6, 7, 8, 9, 10).u32(number).i32(1).i32(time).str(name).u16(objects);
  };
  Bytes want;
  want.u16(3);
  want.newClass("CDataList");  // index 1; definition 2
  def_header(want, 0, 1005, "five", 1);
  want.newClass("CDataBlock");  // index 3; insert 4
  PutInsertBody(want, 600, 2, 1, 2);
  want.u16(0x8001);  // definition 5
  def_header(want, 1, 1002, "two", 0);
  want.u16(0x8001);  // definition 6
  def_header(want, 2, 1009, "nine", 1);
  want.u16(0x8003);  // insert 7
  PutInsertBody(want, 600, 0);
  EXPECT_EQ(WrittenSection(doc, 600), want.data());
}

TEST_F(BlockDefsTest, NamesAreWrittenInTheDrawingsStringForm) {
  TJwwData doc;
  doc.Header.Version = 700;
  doc.Form = StringForm::Unicode;
  doc.EditBlockInserts() = {Insert(1)};
  doc.BlockDefs = {Definition(1, "ab")};
  BuildBlockTree(doc);
  Bytes want;
  want.u16(1).newClass("CDataList", 700).attr(700, 11, 5, 6, 7, 8, 9, 10);
  want.u32(0).i32(1).i32(1001).ustr(u"ab").u16(0);
  EXPECT_EQ(WrittenSection(doc, 700), want.data());
}

TEST_F(BlockDefsTest, WithoutPlacementsNoDefinitionIsWritten) {
  TJwwData doc;
  doc.Header.Version = 600;
  doc.BlockDefs = {Definition(1, "a", {Insert(2)}), Definition(2, "b")};
  BuildBlockTree(doc);
  EXPECT_EQ(WrittenSection(doc, 600), (std::vector<uint8_t>{0, 0}));
}

// Definitions 7 (unreached), 5, 5 (a duplicate): the first 5 is the one placed.
// MapBlockNumber gives the new number of a used definition, the number itself for an
// unused one and 0 for a number that no definition has; with or without the index
// that BuildBlockTree leaves behind.
TEST_F(BlockDefsTest, MapBlockNumberFollowsTheFirstDefinitionWithTheNumber) {
  TJwwData built;
  built.EditBlockInserts() = {Insert(5)};
  built.BlockDefs = {Definition(7, "seven"), Definition(5, "five"), Definition(5, "again")};
  BuildBlockTree(built);
  EXPECT_EQ(built.BlockDefs[1].Used, 1);
  EXPECT_EQ(built.BlockDefs[2].Used, 0) << "the duplicate is never placed";

  TJwwData by_hand;
  by_hand.BlockDefs = built.BlockDefs;
  by_hand.BlockDefs[1].NewNumber = 0;

  for (const TJwwData* doc : {&built, &by_hand}) {
    EXPECT_EQ(MapBlockNumber(*doc, 5), 0u);
    EXPECT_EQ(MapBlockNumber(*doc, 7), 7u);
    EXPECT_EQ(MapBlockNumber(*doc, 3), 0u);
  }
  EXPECT_TRUE(by_hand.BlockDefIndexByNumber.empty());
  Bytes want;
  want.u16(1).newClass("CDataList").attr(600, 11, 5, 6, 7, 8, 9, 10);
  want.u32(0).i32(1).i32(1005).str("five").u16(0);
  built.Header.Version = 600;
  EXPECT_EQ(WrittenSection(built, 600), want.data());
}

// The real drawings: every definition in them is placed, so every one is used and
// written back, and the section written has as many definitions as was read.
TEST_F(BlockDefsTest, SampleDrawingsUseEveryDefinition) {
  const auto samples = test::SampleDrawings();
  if (samples.empty()) GTEST_SKIP() << "no sample drawings beside the project";
  for (const auto& path : samples) {
    SCOPED_TRACE(path.filename().string());
    TJwwData doc;
    ASSERT_TRUE(doc.Load(path.string())) << doc.LastError();
    EXPECT_EQ(doc.Header.BlockDefCountRead, static_cast<int32_t>(doc.BlockDefs.size()));
    EXPECT_EQ(doc.UsedBlockDefCount, static_cast<int32_t>(doc.BlockDefs.size()));
    EXPECT_EQ(doc.BlockTree().size(), doc.BlockInserts().size()) << "no definition here nests";
    std::vector<uint8_t> written = WrittenSection(doc, doc.Header.Version);
    ArchiveReader in = ArchiveReader::FromMemory(written.data(), written.size());
    TJwwData again;
    again.Header.Version = doc.Header.Version;
    ArchiveClassState state;
    ReadBlockDefs(in, again, state);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(again.BlockDefs.size(), doc.BlockDefs.size());
    for (size_t i = 0; i < doc.BlockDefs.size(); ++i) {
      EXPECT_EQ(again.BlockDefs[i].Number, static_cast<uint32_t>(doc.BlockDefs[i].NewNumber));
      EXPECT_EQ(again.BlockDefs[i].Name, doc.BlockDefs[i].Name);
      EXPECT_EQ(again.BlockDefs[i].Lists().RecordCount(), doc.BlockDefs[i].Lists().RecordCount());
    }
  }
}

}  // namespace
}  // namespace tessaly
