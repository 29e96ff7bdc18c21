// The 31 use counters of a colour or line type number, per query and for all listed
// numbers in one walk.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <random>

#include "jww/jwwunit.h"

namespace tessaly {
namespace {

// The default style 1 lies outside the listed line types 47 to 62, so records built for a colour
// test do not count for a listed line type by accident.
TEntJwwAttr Attr(uint16_t color, uint8_t style = 1) {
  TEntJwwAttr a;
  a.PenColor = color;
  a.PenStyle = style;
  return a;
}

TEntJwwLine Line(uint16_t color, uint8_t style = 1) {
  TEntJwwLine r;
  r.Attr = Attr(color, style);
  return r;
}

// The pen style is fixed at 100 because the line type of a point comes from its code. A negative
// code is stored as its unsigned bit pattern, so -3 becomes 0xFFFFFFFD and the counting has to
// read it back as signed.
TEntJwwPoint Point(uint16_t color, uint32_t temporary, int32_t code = 0) {
  TEntJwwPoint r;
  r.Attr = Attr(color, 100);
  r.Temporary = temporary;
  r.Code = static_cast<uint32_t>(code);
  return r;
}

// The kind carries the line type of a text, and negative kinds are stored unsigned as with point
// codes.
TEntJwwText Text(uint16_t color, int32_t kind = 0) {
  TEntJwwText r;
  r.Attr = Attr(color);
  r.TextKind = static_cast<uint32_t>(kind);
  return r;
}

// Every part of the dimension in one colour and style unless changed afterwards.
TEntJwwDimension Dimension(uint16_t color, uint16_t sxf_mode, uint8_t style = 1) {
  // The style reaches the dimension itself and its three lines. The text keeps style 1 and the
  // points 100, as their line types come from kind and code.
  TEntJwwDimension d;
  d.Attr = Attr(color, style);
  d.Line = Line(color, style);
  d.Text = Text(color);
  d.SxfMode = sxf_mode;
  d.ExtLine1 = Line(color, style);
  d.ExtLine2 = Line(color, style);
  for (TEntJwwPoint* p : {&d.ExtPoint1, &d.ExtPoint2, &d.ExtPoint3, &d.ExtPoint4}) {
    *p = Point(color, 0);
  }
  return d;
}

// The number need not belong to a definition: some cases place a missing one on purpose.
TEntJwwBlockInsert Insert(uint32_t number, uint16_t color = 1) {
  TEntJwwBlockInsert r;
  r.Attr = Attr(color);
  r.BlockNumber = number;
  r.ScaleX = r.ScaleY = 1;
  return r;
}

// The new definition's lists.
TEntJwwEntityLists& AddDefinition(TJwwData& doc, uint32_t number) {
  TEntJwwBlockDef def;
  def.Number = number;
  doc.BlockDefs.push_back(def);
  // The reference leads into the stored copy, not the local one. Adding another definition may
  // move the stored ones, so finish filling these lists before the next call.
  return doc.BlockDefs.back().Lists();
}

// Tables are sized but no block tree exists yet. Tests add their entities first, then call
// BuildBlockTree, and ask for usage last.
TJwwData NewDrawing() {
  TJwwData doc;
  doc.SizeTables();
  doc.Header.Version = 700;
  return doc;
}

template <typename Record>
void AddTo(std::vector<Record>& list, const Record& r, int times = 1) {
  for (int i = 0; i < times; ++i) list.push_back(r);
}

// The counters that are not zero.
using Expected = std::map<int, int32_t>;

// Turns the 31 counters into a map of the non-zero ones, so a comparison also proves that every
// counter left out of the expected map is zero.
Expected NonZero(const UsageCounters& c) {
  Expected out;
  for (int k = 0; k < 31; ++k) {
    if (c[k] != 0) out[k] = c[k];
  }
  return out;
}

struct UsageCase {
  const char* name;
  std::function<void(TJwwData&)> build;
  bool by_color;
  uint32_t number;
  Expected expected;
};

// Counters 0 to 7 are for objects in the drawing itself: line, arc, point, temporary point, text,
// dimension, solid, block insert. Counters 15 to 22 are for the parts of a dimension, text and
// line first. Inside a placed definition the index is 8 higher, so a dimension moves from 5 to 13
// and its parts to 23 to 30. An insert has no such counterpart, since 7 + 8 is already the
// dimension text.
std::vector<UsageCase> Cases() {
  return {
      {"every kind in the drawing itself", [](TJwwData& d) {
         AddTo(d.EditLines(), Line(170));
         AddTo(d.EditArcs(), TEntJwwArc{Attr(170)});
         AddTo(d.EditPoints(), Point(170, 0));
         AddTo(d.EditPoints(), Point(170, 1));
         AddTo(d.EditPoints(), Point(170, 2));  // only 1 marks a temporary point
         AddTo(d.EditTexts(), Text(170));
         AddTo(d.EditSolids(), TEntJwwSolid{Attr(170)});
         // No definition has number 99, yet the insert itself still counts in its own colour.
         AddTo(d.EditBlockInserts(), Insert(99, 170));
       }, true, 170, {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 1}, {6, 1}, {7, 1}}},
      {"every kind inside a placed definition", [](TJwwData& d) {
         TEntJwwEntityLists& def = AddDefinition(d, 4);
         AddTo(def.EditLines(), Line(170));
         AddTo(def.EditArcs(), TEntJwwArc{Attr(170)});
         AddTo(def.EditPoints(), Point(170, 0));
         AddTo(def.EditPoints(), Point(170, 1));
         AddTo(def.EditTexts(), Text(170));
         AddTo(def.EditSolids(), TEntJwwSolid{Attr(170)});
         AddTo(d.EditBlockInserts(), Insert(4));
       }, true, 170, {{8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {14, 1}}},
      {"line 117 in a definition placed twice", [](TJwwData& d) {
         AddTo(AddDefinition(d, 1).EditLines(), Line(117));
         AddTo(d.EditBlockInserts(), Insert(1), 2);
       }, true, 117, {{8, 2}}},
      {"placements multiply through nesting", [](TJwwData& d) {
         // Definition 1 is placed twice and holds three placements of definition 2, so the one
         // line in definition 2 counts 2 × 3 = 6 times.
         TEntJwwEntityLists& outer = AddDefinition(d, 1);
         AddTo(outer.EditBlockInserts(), Insert(2), 3);
         AddTo(AddDefinition(d, 2).EditLines(), Line(150));
         AddTo(d.EditBlockInserts(), Insert(1), 2);
       }, true, 150, {{8, 6}}},
      {"a definition that no placement reaches", [](TJwwData& d) {
         // The drawing places number 2, which does not exist, and definition 1 is never placed, so
         // its line counts nowhere.
         AddTo(AddDefinition(d, 1).EditLines(), Line(140));
         AddTo(d.EditBlockInserts(), Insert(2));
       }, true, 140, {}},
      {"block insert inside a definition", [](TJwwData& d) {
         AddTo(AddDefinition(d, 1).EditBlockInserts(), Insert(2, 200));
         AddDefinition(d, 2);
         AddTo(d.EditBlockInserts(), Insert(1));
       }, true, 200, {}},
      {"dimension's own colour", [](TJwwData& d) {
         // The parts of a dimension have colours of their own. Asking for 120 finds the dimension
         // and asking for 121 in the next case finds its line, each without the other.
         TEntJwwDimension dim = Dimension(1, 0);
         dim.Attr.PenColor = 120;
         dim.Line.Attr.PenColor = 121;
         AddTo(d.EditDimensions(), dim);
       }, true, 120, {{5, 1}}},
      {"dimension line's colour", [](TJwwData& d) {
         TEntJwwDimension dim = Dimension(1, 0);
         dim.Attr.PenColor = 120;
         dim.Line.Attr.PenColor = 121;
         AddTo(d.EditDimensions(), dim);
       }, true, 121, {{16, 1}}},
      {"SxfMode 0 hides the extension parts", [](TJwwData& d) {
         AddTo(d.EditDimensions(), Dimension(130, 0));
       }, true, 130, {{5, 1}, {15, 1}, {16, 1}}},
      {"SxfMode 1 counts the extension parts", [](TJwwData& d) {
         AddTo(d.EditDimensions(), Dimension(130, 1));
       }, true, 130, {{5, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1},
                      {22, 1}}},
      {"dimension inside a placed definition", [](TJwwData& d) {
         AddTo(AddDefinition(d, 1).EditDimensions(), Dimension(160, 3));
         AddTo(d.EditBlockInserts(), Insert(1));
       }, true, 160, {{13, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 1},
                      {30, 1}}},
      {"line type of a line is its pen style", [](TJwwData& d) {
         AddTo(d.EditLines(), Line(117, 47));
       }, false, 47, {{0, 1}}},
      {"point code -3 is line type 17", [](TJwwData& d) {
         AddTo(d.EditPoints(), Point(1, 0, -3));
       }, false, 17, {{2, 1}}},
      {"point code 17 is line type 17", [](TJwwData& d) {
         AddTo(d.EditPoints(), Point(1, 1, 17));
       }, false, 17, {{3, 1}}},
      {"text kind 147 is line type 47", [](TJwwData& d) {
         AddTo(d.EditTexts(), Text(1, 147));
       }, false, 47, {{4, 1}}},
      {"text kind -205 keeps its sign (not 95)", [](TJwwData& d) {
         // Kinds 147 and 252 give line types 47 and 52, the remainder by 100. In C++ -205 % 100 is
         // -5, which is neither 95, as a remainder rounded downward would give, nor 5, as dropping
         // the sign would.
         AddTo(d.EditTexts(), Text(1, -205));
       }, false, 95, {}},
      {"text kind -205 keeps its sign (not 5)", [](TJwwData& d) {
         AddTo(d.EditTexts(), Text(1, -205));
       }, false, 5, {}},
      {"dimension text's kind, not its pen style", [](TJwwData& d) {
         TEntJwwDimension dim = Dimension(1, 0, 2);
         dim.Text.TextKind = 252;
         AddTo(d.EditDimensions(), dim);
       }, false, 52, {{15, 1}}},
      {"dimension with style 50 inside a placed definition", [](TJwwData& d) {
         // Just the dimension's own style is 50, while its line keeps style 1, so counter 13 rises
         // and 24 stays zero.
         TEntJwwDimension dim = Dimension(1, 0);
         dim.Attr.PenStyle = 50;
         AddTo(AddDefinition(d, 1).EditDimensions(), dim);
         AddTo(d.EditBlockInserts(), Insert(1));
       }, false, 50, {{13, 1}}},
  };
}

TEST(Usage, CountersPerKindAndPlace) {
  for (const UsageCase& c : Cases()) {
    TJwwData doc = NewDrawing();
    c.build(doc);
    // The tree has to be built after the case has added its definitions and inserts, since the
    // counts inside definitions depend on how often each is placed.
    BuildBlockTree(doc);
    UsageCounters got = c.by_color ? doc.ColorUsage(c.number) : doc.LineTypeUsage(c.number);
    EXPECT_EQ(NonZero(got), c.expected) << c.name;
  }
}

TEST(Usage, DrawingWithoutEntitiesCountsNothing) {
  TJwwData doc = NewDrawing();
  BuildBlockTree(doc);
  // Runs past both ends of the listed ranges, so a query for an unlisted number must also give
  // plain zeros.
  for (uint32_t n = 0; n < 400; ++n) {
    EXPECT_EQ(NonZero(doc.ColorUsage(n)), Expected{}) << n;
    EXPECT_EQ(NonZero(doc.LineTypeUsage(n)), Expected{}) << n;
  }
  SlotUsage all = doc.AllSlotUsage();
  for (const UsageCounters& c : all.Colors) EXPECT_EQ(NonZero(c), Expected{});
  for (const UsageCounters& c : all.LineTypes) EXPECT_EQ(NonZero(c), Expected{});
}

TEST(Usage, CountersSaturateAtTheLargestInt32) {
  TJwwData doc = NewDrawing();
  // Three lines times 2147483646 placements is far beyond an int32. Both ways of counting must
  // stop at the maximum instead of wrapping. The placement count is overwritten after
  // BuildBlockTree, so that it replaces the single real placement.
  AddTo(AddDefinition(doc, 1).EditLines(), Line(117), 3);
  AddTo(doc.EditBlockInserts(), Insert(1));
  BuildBlockTree(doc);
  // As many placements as a deep chain of definitions can describe.
  doc.BlockDefPlacements.assign(1, std::numeric_limits<int32_t>::max() - 1);
  const int32_t max = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(NonZero(doc.ColorUsage(117)), (Expected{{8, max}}));
  EXPECT_EQ(NonZero(doc.AllSlotUsage().Colors[0]), (Expected{{8, max}}));
}

// A drawing with every kind of object in and out of nested definitions, with numbers
// around and outside the listed ranges.
TJwwData RandomDrawing(uint32_t seed) {
  // The generator's sequence for a seed is fixed by the standard. Which argument of a call draws
  // first is up to the compiler, so drawings may differ between builds; that is harmless, because
  // the test compares two counts of the same drawing.
  std::mt19937 random(seed);
  auto color = [&] { return static_cast<uint16_t>(110 + random() % 256); };  // 110..365
  auto style = [&] { return static_cast<uint8_t>(40 + random() % 30); };     // 40..69
  // Gives 0 to n - 1, so n must be above zero.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  auto fill = [&](TEntJwwEntityLists& lists, int defs, int first_def) {
    for (int i = pick(4); i > 0; --i) AddTo(lists.EditLines(), Line(color(), style()));
    for (int i = pick(3); i > 0; --i) AddTo(lists.EditArcs(), TEntJwwArc{Attr(color(), style())});
    for (int i = pick(4); i > 0; --i) {
      // Temporary runs from 0 to 2 and the code from -30 to 69, which covers negative codes and
      // both sides of the listed line types.
      AddTo(lists.EditPoints(), Point(color(), static_cast<uint32_t>(pick(3)), pick(100) - 30));
    }
    for (int i = pick(3); i > 0; --i) AddTo(lists.EditTexts(), Text(color(), pick(700) - 350));
    for (int i = pick(3); i > 0; --i) {
      TEntJwwDimension dim = Dimension(color(), static_cast<uint16_t>(pick(2)), style());
      // Gives some parts their own colour and line type, so a walk that used the dimension's
      // attributes for all of them would differ from the queries.
      dim.Line.Attr = Attr(color(), style());
      dim.Text = Text(color(), pick(700) - 350);
      dim.ExtLine2.Attr = Attr(color(), style());
      dim.ExtPoint3 = Point(color(), 1, pick(100) - 30);
      AddTo(lists.EditDimensions(), dim);
    }
    for (int i = pick(2); i > 0; --i) AddTo(lists.EditSolids(), TEntJwwSolid{Attr(color(), style())});
    // Placements only of later definitions (no cycles), and one of a missing number.
    for (int i = pick(4); i > 0 && first_def < defs; --i) {
      // The loop condition also guards this call: for the last definition first_def equals defs,
      // and pick(0) would divide by zero.
      AddTo(lists.EditBlockInserts(), Insert(static_cast<uint32_t>(first_def + pick(defs - first_def)),
                                       color()));
    }
    if (pick(4) == 0) AddTo(lists.EditBlockInserts(), Insert(999, color()));
  };
  TJwwData doc = NewDrawing();
  const int defs = 8;
  // Definition d may place d + 1 and later, so nesting can go up to eight deep without a cycle.
  // The drawing itself is filled afterwards and may place any of them.
  for (int d = 0; d < defs; ++d) fill(AddDefinition(doc, static_cast<uint32_t>(d)), defs, d + 1);
  fill(doc, defs, 0);
  BuildBlockTree(doc);
  return doc;
}

// Checks the single walk against the separate queries for each listed number, with index 0
// standing for colour 117 and line type 47. ASSERT ends the test at the first difference, before
// thousands of follow-up failures.
TEST(Usage, OneWalkGivesTheCountersOfEveryQuery) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const TJwwData doc = RandomDrawing(seed);
    const SlotUsage all = doc.AllSlotUsage();
    for (uint32_t n = 117; n <= 356; ++n) {
      ASSERT_EQ(all.Colors[n - 117], doc.ColorUsage(n)) << "seed " << seed << " colour " << n;
    }
    for (uint32_t n = 47; n <= 62; ++n) {
      ASSERT_EQ(all.LineTypes[n - 47], doc.LineTypeUsage(n)) << "seed " << seed << " type " << n;
    }
  }
}

// The one walk must not fold numbers outside the lists into the first or last slot.
TEST(Usage, OneWalkIgnoresNumbersOutsideTheLists) {
  TJwwData doc = NewDrawing();
  // 116 and 357 are the direct neighbours of the colour range, and 46 and 63 those of the line
  // types, so an index clamped to the table would land in the first or last slot.
  for (uint16_t c : {uint16_t{116}, uint16_t{357}, uint16_t{1}}) AddTo(doc.EditLines(), Line(c, 46));
  for (uint8_t s : {uint8_t{46}, uint8_t{63}}) AddTo(doc.EditLines(), Line(200, s));
  BuildBlockTree(doc);
  SlotUsage all = doc.AllSlotUsage();
  EXPECT_EQ(NonZero(all.Colors.front()), Expected{});
  EXPECT_EQ(NonZero(all.Colors.back()), Expected{});
  // The two lines with unlisted styles still count for their listed colour: each number is judged
  // by itself.
  EXPECT_EQ(NonZero(all.Colors[200 - 117]), (Expected{{0, 2}}));
  EXPECT_EQ(NonZero(all.LineTypes.front()), Expected{});
  EXPECT_EQ(NonZero(all.LineTypes.back()), Expected{});
}

}  // namespace
}  // namespace tessaly
