// Long object lists: the record lists are given room from the mix of kinds read so far
// and from what the rest of the file can hold. Every record must still land in its
// list in file order, whether the mix stays even or changes half-way, and a count that
// claims more objects than the file holds must not reserve memory beyond the file.
#include <gtest/gtest.h>

#include "support/drawingbytes.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

// The group number of the record an order entry points to (the fixtures number
// every object through its group).
int64_t GroupOf(const TEntJwwEntityLists& l, TEntJwwOrder e) {
  const auto i = static_cast<size_t>(e.Index);
  switch (e.Kind) {
    case kKindLine: return l.Lines().at(i).Attr.Group;
    case kKindArc: return l.Arcs().at(i).Attr.Group;
    case kKindPoint: return l.Points().at(i).Attr.Group;
    case kKindText: return l.Texts().at(i).Attr.Group;
    case kKindDimension: return l.Dimensions().at(i).Attr.Group;
    case kKindSolid: return l.Solids().at(i).Attr.Group;
    case kKindBlockInsert: return l.BlockInserts().at(i).Attr.Group;
    default: return -1;
  }
}

void AddObject(DrawingBytes& d, int32_t kind, uint32_t group) {
  const Attr a{.group = group};
  switch (kind) {
    case kKindLine: d.Line(a, group); break;
    case kKindArc: d.Arc(a, group, 0, 1); break;
    case kKindPoint: d.Point(a, group, 0, 0); break;
    case kKindText: d.Text(a, 1, "t" + std::to_string(group)); break;
    case kKindDimension: {
      DimensionParts parts;
      parts.own = a;
      d.Dimension(parts);
      break;
    }
    case kKindSolid: d.Solid(a); break;
    default: d.Insert(a, group, 0, 1); break;
  }
}

// 6000 lines alone, then 6000 objects cycling through all seven kinds, then 3000
// texts alone: the mix seen after the first objects is wrong twice.
std::vector<int32_t> ShiftingMix() {
  std::vector<int32_t> kinds(6000, kKindLine);
  for (int i = 0; i < 6000; ++i) kinds.push_back(kKindLine + i % 7);
  kinds.insert(kinds.end(), 3000, kKindText);
  return kinds;
}

TEST(ListGrowth, EveryRecordInFileOrderWhateverTheMix) {
  const std::vector<int32_t> kinds = ShiftingMix();
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues()).Count(static_cast<uint32_t>(kinds.size()));
  for (size_t k = 0; k < kinds.size(); ++k) AddObject(d, kinds[k], static_cast<uint32_t>(k));
  d.Count(1).Definition({}, 1, "placed", 1).Line({});
  ScratchDir dir;
  WriteFile(dir.file("mix.jww"), d.Data());

  TJwwData doc;
  ASSERT_TRUE(doc.Load(dir.file("mix.jww"))) << doc.LastError();
  ASSERT_EQ(doc.EntityOrder().size(), kinds.size());
  EXPECT_EQ(doc.Lines().size(), 6000u + 858u);  // 6000 = 7 x 857 + 1: one more line
  EXPECT_EQ(doc.Texts().size(), 857u + 3000u);
  for (size_t k = 0; k < kinds.size(); ++k) {
    ASSERT_EQ(doc.EntityOrder()[k].Kind, kinds[k]) << "object " << k;
    ASSERT_EQ(GroupOf(doc, doc.EntityOrder()[k]), static_cast<int64_t>(k)) << "object " << k;
  }
}

TEST(ListGrowth, ACountBeyondTheFileReservesNoMoreThanTheFileHolds) {
  // 5000 lines under a count of four billion; the file ends after them.
  DrawingBytes d(600, StringForm::ShiftJis);
  d.Header(BlankHeaderValues()).Count(0xFFFFFFF0u);
  for (uint32_t k = 0; k < 5000; ++k) d.Line({.group = k});
  ScratchDir dir;
  WriteFile(dir.file("claim.jww"), d.Data());

  TJwwData doc;
  EXPECT_FALSE(doc.Load(dir.file("claim.jww")));
  EXPECT_NE(doc.LastError().find("unexpected end of file"), std::string::npos) << doc.LastError();
  ASSERT_EQ(doc.Lines().size(), 5000u);
  EXPECT_EQ(doc.Lines().back().Attr.Group, 4999u);
  // A line takes at least 47 bytes of the file and any object at least 35.
  const size_t file_size = d.Size();
  EXPECT_LE(doc.Lines().capacity(), file_size / 47 + 5000);
  EXPECT_LE(doc.EntityOrder().capacity(), file_size / 35);
}

}  // namespace
}  // namespace tessaly::test
