// The slot choices of the copy command.
#include <gtest/gtest.h>

#include "cli/report.h"
#include "cli/slotchoice.h"

namespace tessaly::cli {
namespace {

// Both ends are included, so Range(17, 256) gives 240 slots; a start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int s = from; s <= to; ++s) v.push_back(s);
  return v;
}

// Rows of slots 17..21 where 18 and 20 are used and 21 is used but named "N=0(0)".
std::vector<SlotRow> SourceRows() {
  // Either count makes a slot used: 18 has only the first, 20 only the second. Slot 21 counts 2,
  // yet "used" must leave it out because of its name.
  return {{17, 0, 0, "a：()　N=0(0)"},
          {18, 1, 0, "b：()　N=1(0)"},
          {19, 0, 0, "c：()　N=0(0)"},
          {20, 0, 3, "d：()　N=0(3)"},
          {21, 2, 0, "N=0(0)：()　N=2(0)"}};
}

// The chosen slots come out ascending and without duplicates, whatever the order typed:
// "20-22,21,17-18" gives 17, 18, 20, 21, 22.
TEST(SlotChoice, FormsAndTheSlotsTheyChoose) {
  struct Case {
    const char* text;
    std::vector<int> slots;
  };
  const Case cases[] = {
      {"none", {}},
      {"NONE", {}},
      {"all", Range(17, 256)},
      {" All ", Range(17, 256)},
      {"used", {18, 20}},
      {"17", {17}},
      {"256", {256}},
      {"17,20-25", {17, 20, 21, 22, 23, 24, 25}},
      {"30-30", {30}},
      {"25, 17 ,20-21", {17, 20, 21, 25}},
      {"20-22,21,17-18", {17, 18, 20, 21, 22}},
  };
  for (const Case& c : cases) {
    // The rows end at 21, so "all" and plain numbers such as 256 must not depend on a slot having
    // a row.
    SlotChoice choice = ParseSlotChoice(c.text, 17, 256, "--colors");
    EXPECT_EQ(ChosenSlots(choice, 17, 256, SourceRows()), c.slots) << c.text;
  }
}

TEST(SlotChoice, RefusedForms) {
  struct Case {
    const char* text;
    int last;
    const char* message;
  };
  // A leading minus belongs to the number, so "-5" is out of range, while "17-" is a range with an
  // empty end. A number too large for 32 bits must still be quoted digit for digit.
  const Case cases[] = {
      {"16", 256, "--colors: slot 16 is out of range (17 to 256)"},
      {"257", 256, "--colors: slot 257 is out of range (17 to 256)"},
      {"33", 32, "--colors: slot 33 is out of range (17 to 32)"},
      {"17-33", 32, "--colors: slot 33 is out of range (17 to 32)"},
      {"-5", 256, "--colors: slot -5 is out of range (17 to 256)"},
      {"99999999999", 256, "--colors: slot 99999999999 is out of range (17 to 256)"},
      {"25-20", 256, "--colors: the range \"25-20\" runs backwards"},
      {"17,,18", 256, "--colors: \"\" is not a slot number"},
      {"17,", 256, "--colors: \"\" is not a slot number"},
      {"17-", 256, "--colors: \"\" is not a slot number"},
      {"x17", 256, "--colors: \"x17\" is not a slot number"},
      {"17x", 256, "--colors: \"17x\" is not a slot number"},
      {"1.5", 256, "--colors: \"1.5\" is not a slot number"},
      {"some", 256, "--colors: \"some\" is not a slot number"},
      {"", 256, "--colors: no slot given (all, used, none or numbers such as 17,20-25)"},
  };
  for (const Case& c : cases) {
    try {
      ParseSlotChoice(c.text, 17, c.last, "--colors");
      // Reached only if nothing was thrown; the failure is recorded and the remaining cases still
      // run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(SlotChoice, DescriptionsJoinRuns) {
  EXPECT_EQ(DescribeSlots({}), "none");
  EXPECT_EQ(DescribeSlots({17}), "17");
  EXPECT_EQ(DescribeSlots({17, 18}), "17-18");
  // Two neighbours already make a range (23-24); 21 stands alone because 20 and 22 are absent.
  EXPECT_EQ(DescribeSlots({17, 18, 19, 21, 23, 24}), "17-19,21,23-24");
}

}  // namespace
}  // namespace tessaly::cli
