// The block tree: node order, transforms, which definitions are used and their new
// numbers, and the placement counts, also for definitions that place themselves and
// for nestings far larger than any tree could hold.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "jww/format.h"
#include "jww/jwwunit.h"

namespace tessaly {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Processor time of this thread: the machine may be busy with other work, and what
// matters is the work the build itself does.
std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class BlockTreeTest : public ::testing::Test {
};

TEntJwwBlockInsert Insert(uint32_t number, double x = 0, double y = 0, double sx = 1,
                          double sy = 1, double angle = 0) {
  TEntJwwBlockInsert b;
  b.Attr.Group = 100 + number;
  b.X = x;
  b.Y = y;
  b.ScaleX = sx;
  b.ScaleY = sy;
  b.Angle = angle;
  b.BlockNumber = number;
  return b;
}

TEntJwwBlockDef Definition(uint32_t number, std::vector<TEntJwwBlockInsert> inserts = {}) {
  TEntJwwBlockDef def;
  def.Attr.Group = 900 + number;
  def.Number = number;
  def.Name = JwwString::Sjis("def" + std::to_string(number));
  def.Lists().EditBlockInserts() = std::move(inserts);
  return def;
}

struct NodeShape {
  int32_t def_index;
  int32_t parent;
  int32_t level;
  friend bool operator==(const NodeShape&, const NodeShape&) = default;
};

std::vector<NodeShape> Shapes(const TJwwData& doc) {
  std::vector<NodeShape> out;
  for (const auto& n : doc.BlockTree()) out.push_back({n.DefIndex, n.Parent, n.Level});
  return out;
}

// Drawing places A and B; A places C and D; B places C; C places D.
TEST_F(BlockTreeTest, NodesComeBreadthFirstWithTheirAttributesAndNames) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1), Insert(2)};
  doc.BlockDefs = {Definition(1, {Insert(3), Insert(4)}), Definition(2, {Insert(3)}),
                   Definition(3, {Insert(4)}), Definition(4)};
  BuildBlockTree(doc);
  EXPECT_EQ(Shapes(doc), (std::vector<NodeShape>{{0, -1, 0}, {1, -1, 0}, {2, 0, 1}, {3, 0, 1},
                                                 {2, 1, 1}, {3, 2, 2}, {3, 4, 2}}));
  EXPECT_EQ(doc.BlockTree()[1].Attr.Group, 102u) << "a top-level node has its insert's attributes";
  EXPECT_EQ(doc.BlockTree()[4].Attr.Group, 902u) << "a nested node has its container's";
  EXPECT_EQ(doc.BlockTree()[6].BlockNumber, 4u);
  EXPECT_EQ(doc.BlockTree()[6].Name, JwwString::Sjis("def4"));
  EXPECT_EQ(doc.BlockDefPlacements, (std::vector<int32_t>{1, 1, 2, 3}));
}

TEST_F(BlockTreeTest, TopLevelTransform) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1, 10, 20, 2, 3, 0)};
  BuildBlockTree(doc);
  ASSERT_EQ(doc.BlockTree().size(), 1u);
  const auto& n = doc.BlockTree()[0];
  EXPECT_EQ(n.DefIndex, -1);
  EXPECT_TRUE(n.Name.empty());
  EXPECT_EQ(n.OriginX, 10);
  EXPECT_EQ(n.OriginY, 20);
  EXPECT_EQ(n.M11, 2);
  EXPECT_EQ(n.M12, 0);
  EXPECT_EQ(n.M21, 0);
  EXPECT_EQ(n.M22, 3);
}

// A quarter turn at (100, 0) holding an insert at (10, 0): the child lands at
// (100, 10) and shares the parent's matrix.
TEST_F(BlockTreeTest, QuarterTurnCarriesTheChildAlong) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1, 100, 0, 1, 1, std::numbers::pi / 2)};
  doc.BlockDefs = {Definition(1, {Insert(2, 10, 0)}), Definition(2)};
  BuildBlockTree(doc);
  ASSERT_EQ(doc.BlockTree().size(), 2u);
  const auto& p = doc.BlockTree()[0];
  const auto& c = doc.BlockTree()[1];
  EXPECT_NEAR(c.OriginX, 100, 1e-12);
  EXPECT_NEAR(c.OriginY, 10, 1e-12);
  EXPECT_EQ(c.M11, p.M11);
  EXPECT_EQ(c.M12, p.M12);
  EXPECT_EQ(c.M21, p.M21);
  EXPECT_EQ(c.M22, p.M22);
  EXPECT_EQ(p.M12, -1.0);
  EXPECT_EQ(p.M21, 1.0);
}

// The child's origin is (M11·x + OriginX) + M12·y, in that order: with these values
// the other grouping rounds differently.
TEST_F(BlockTreeTest, ChildOriginKeepsItsOrderOfAdditions) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1, 1, 0, 1, 1e16, std::numbers::pi / 2)};
  doc.BlockDefs = {Definition(1, {Insert(2, 0x1p60, 1, 3, 5, 0.25)}), Definition(2)};
  BuildBlockTree(doc);
  ASSERT_EQ(doc.BlockTree().size(), 2u);
  const auto& p = doc.BlockTree()[0];
  const auto& c = doc.BlockTree()[1];
  const volatile double a = p.M11 * 0x1p60, b = p.OriginX, t = p.M12 * 1.0;
  const double in_order = (a + b) + t;
  ASSERT_NE(in_order, a + (b + t)) << "the fixture no longer tells the orders apart";
  EXPECT_EQ(c.OriginX, in_order);
  const double l11 = std::cos(0.25) * 3, l21 = std::sin(0.25) * 3;
  EXPECT_EQ(c.M11, p.M11 * l11 + p.M12 * l21);
}

// Stored 7 (placed), 5 (reached by nothing), 3 (placed only through 7), 3 again.
TEST_F(BlockTreeTest, UsedAndNewNumbersFollowReachability) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(7), Insert(7), Insert(8)};
  doc.BlockDefs = {Definition(7, {Insert(3)}), Definition(5, {Insert(7)}), Definition(3),
                   Definition(3)};
  BuildBlockTree(doc);
  std::vector<int> used, numbers;
  for (const auto& d : doc.BlockDefs) {
    used.push_back(d.Used);
    numbers.push_back(d.NewNumber);
  }
  EXPECT_EQ(used, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(numbers, (std::vector<int>{0, -1, 1, -1}));
  EXPECT_EQ(doc.UsedBlockDefCount, 2);
  EXPECT_EQ(doc.BlockDefPlacements, (std::vector<int32_t>{2, 0, 2, 0}));
  EXPECT_EQ(Shapes(doc), (std::vector<NodeShape>{{0, -1, 0}, {0, -1, 0}, {-1, -1, 0},
                                                 {2, 0, 1}, {2, 1, 1}}));
}

TEST_F(BlockTreeTest, WithoutPlacementsNothingIsUsedAndAnEarlierBuildIsForgotten) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1)};
  doc.BlockDefs = {Definition(1, {Insert(2)}), Definition(2)};
  BuildBlockTree(doc);
  ASSERT_EQ(doc.UsedBlockDefCount, 2);
  doc.EditBlockInserts().clear();
  BuildBlockTree(doc);
  EXPECT_TRUE(doc.BlockTree().empty());
  EXPECT_EQ(doc.UsedBlockDefCount, 0);
  for (const auto& d : doc.BlockDefs) {
    EXPECT_EQ(d.Used, 0);
    EXPECT_EQ(d.NewNumber, -1);
  }
  EXPECT_EQ(doc.BlockDefPlacements, (std::vector<int32_t>{0, 0}));
}

// A definition that places itself (and a second one) is expanded once: the copy of it
// below itself is a placement but gets no nodes of its own.
TEST_F(BlockTreeTest, SelfPlacingDefinitionIsNotExpandedBelowItself) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1)};
  doc.BlockDefs = {Definition(1, {Insert(1), Insert(2)}), Definition(2)};
  auto start = ThreadCpuTime();
  BuildBlockTree(doc);
  EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(Shapes(doc), (std::vector<NodeShape>{{0, -1, 0}, {0, 0, 1}, {1, 0, 1}}));
  EXPECT_EQ(doc.BlockDefPlacements, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(doc.UsedBlockDefCount, 2);
}

// A and B place each other and the drawing places both. The search from A finds
// B -> A leading back, so every node made by that insert stays unexpanded, also below
// the top-level B.
TEST_F(BlockTreeTest, ACycleEnteredTwiceStopsAtTheInsertThatLeadsBack) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(1), Insert(2)};
  doc.BlockDefs = {Definition(1, {Insert(2)}), Definition(2, {Insert(1)})};
  BuildBlockTree(doc);
  EXPECT_EQ(Shapes(doc), (std::vector<NodeShape>{{0, -1, 0}, {1, -1, 0}, {1, 0, 1}, {0, 1, 1},
                                                 {0, 2, 2}}));
  EXPECT_EQ(doc.BlockDefPlacements, (std::vector<int32_t>{3, 2}));
}

// Twenty definitions, each placing the next ten times: 10^19 placements of the last.
TEST_F(BlockTreeTest, TwentyLevelsOfTenFoldNestingStayBoundedAndCountExactly) {
  TJwwData doc;
  doc.EditBlockInserts() = {Insert(0)};
  for (uint32_t level = 0; level < 20; ++level) {
    doc.BlockDefs.push_back(
        Definition(level, level + 1 < 20 ? std::vector<TEntJwwBlockInsert>(10, Insert(level + 1))
                                         : std::vector<TEntJwwBlockInsert>{}));
  }
  auto start = ThreadCpuTime();
  BuildBlockTree(doc);
  EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(700));

  int64_t expected = 1;
  for (int level = 0; level < 20; ++level) {
    EXPECT_EQ(doc.BlockDefPlacements[level], std::min<int64_t>(expected, kMax)) << level;
    EXPECT_EQ(doc.BlockDefs[level].NewNumber, level);
    expected = std::min<int64_t>(expected * 10, int64_t{1} << 40);
  }
  EXPECT_EQ(doc.UsedBlockDefCount, 20);
  EXPECT_LE(doc.BlockTree().size(), 250'000u);
  // The levels that fit are complete: 1 + 10 + ... + 10^5 nodes.
  ASSERT_GT(doc.BlockTree().size(), 111'111u);
  EXPECT_EQ(doc.BlockTree()[111'110].Level, 5);
  EXPECT_EQ(doc.BlockTree()[111'111].Level, 6);
}

// 30000 definitions, each placing the next, the last one stored last; the drawing
// places the first once and the last 29999 times. Lookups by number must not cost
// definitions × inserts, and the chain is searched without running out of stack.
TEST_F(BlockTreeTest, LongChainsOfManyDefinitionsBuildQuickly) {
  constexpr uint32_t kDefs = 30'000;
  TJwwData doc;
  doc.BlockDefs.reserve(kDefs);
  for (uint32_t i = 0; i < kDefs; ++i) {
    doc.BlockDefs.push_back(Definition(kDefs - i, {Insert(kDefs - i - 1)}));
  }
  doc.EditBlockInserts().push_back(Insert(kDefs));
  doc.EditBlockInserts().resize(kDefs, Insert(1));
  auto start = ThreadCpuTime();
  BuildBlockTree(doc);
  uint64_t mapped = 0;
  for (const auto& b : doc.BlockInserts()) mapped += MapBlockNumber(doc, b.BlockNumber);
  EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(700));
  EXPECT_EQ(mapped, uint64_t{kDefs - 1} * (kDefs - 1));
  EXPECT_EQ(doc.BlockTree().size(), 3 * size_t{kDefs} - 1);
  for (uint32_t i : {0u, 1u, 12'345u, kDefs - 2}) {
    EXPECT_EQ(doc.BlockDefPlacements[i], 1) << i;
    EXPECT_EQ(doc.BlockDefs[i].NewNumber, static_cast<int32_t>(i));
  }
  EXPECT_EQ(doc.BlockDefPlacements[kDefs - 1], static_cast<int32_t>(kDefs));
}

// Placements counted by walking every path of an acyclic drawing.
std::vector<int64_t> CountByWalking(const TJwwData& doc) {
  std::vector<int64_t> count(doc.BlockDefs.size(), 0);
  auto first = [&](uint32_t number) {
    for (size_t i = 0; i < doc.BlockDefs.size(); ++i)
      if (doc.BlockDefs[i].Number == number) return static_cast<int>(i);
    return -1;
  };
  std::function<void(int)> walk = [&](int d) {
    if (d < 0) return;
    ++count[static_cast<size_t>(d)];
    for (const auto& b : doc.BlockDefs[static_cast<size_t>(d)].Lists().BlockInserts()) walk(first(b.BlockNumber));
  };
  for (const auto& b : doc.BlockInserts()) walk(first(b.BlockNumber));
  return count;
}

std::vector<int32_t> NodesPerDefinition(const TJwwData& doc) {
  std::vector<int32_t> count(doc.BlockDefs.size(), 0);
  for (const auto& n : doc.BlockTree())
    if (n.DefIndex >= 0) ++count[static_cast<size_t>(n.DefIndex)];
  return count;
}

// Random small drawings (numbers 0..7, some missing, some doubled): an acyclic one
// agrees with a walk of every path; any one agrees with its own tree, and no node
// whose definition stands among its ancestors has children.
TEST_F(BlockTreeTest, PlacementsAgreeWithTheTreeOnRandomDrawings) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    const bool acyclic = round % 2 == 0;
    TJwwData doc;
    const int defs = 1 + static_cast<int>(random() % 7);
    for (int d = 0; d < defs; ++d) {
      std::vector<TEntJwwBlockInsert> inserts;
      const int n = static_cast<int>(random() % 4);
      for (int j = 0; j < n; ++j) {
        uint32_t target = static_cast<uint32_t>(random() % 8);
        if (acyclic && target <= static_cast<uint32_t>(d)) target = static_cast<uint32_t>(d + 1);
        inserts.push_back(Insert(target));
      }
      doc.BlockDefs.push_back(Definition(static_cast<uint32_t>(d % 6), std::move(inserts)));
      if (acyclic) doc.BlockDefs.back().Number = static_cast<uint32_t>(d);
    }
    for (int j = 0, n = 1 + static_cast<int>(random() % 3); j < n; ++j)
      doc.EditBlockInserts().push_back(Insert(static_cast<uint32_t>(random() % 8)));
    BuildBlockTree(doc);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_LT(doc.BlockTree().size(), 100'000u);
    EXPECT_EQ(doc.BlockDefPlacements, NodesPerDefinition(doc));
    if (acyclic) {
      std::vector<int64_t> walked = CountByWalking(doc);
      EXPECT_EQ(std::vector<int64_t>(doc.BlockDefPlacements.begin(), doc.BlockDefPlacements.end()),
                walked);
    }
    std::vector<bool> has_children(doc.BlockTree().size(), false);
    for (const auto& n : doc.BlockTree())
      if (n.Parent >= 0) has_children[static_cast<size_t>(n.Parent)] = true;
    for (size_t k = 0; k < doc.BlockTree().size(); ++k) {
      if (!has_children[k]) continue;
      for (int32_t a = doc.BlockTree()[k].Parent; a >= 0; a = doc.BlockTree()[static_cast<size_t>(a)].Parent)
        ASSERT_NE(doc.BlockTree()[static_cast<size_t>(a)].DefIndex, doc.BlockTree()[k].DefIndex)
            << "node " << k << " is expanded below its own definition";
    }
    for (size_t d = 0; d < doc.BlockDefs.size(); ++d) {
      EXPECT_EQ(doc.BlockDefs[d].Used, doc.BlockDefPlacements[d] > 0 ? 1 : 0) << d;
    }
  }
}

}  // namespace
}  // namespace tessaly
