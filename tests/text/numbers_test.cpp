// Text to integer, fixed decimals and the byte-area helpers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/testfiles.h"
#include "text/sjis.h"

namespace tessaly {
namespace {

using namespace std::string_view_literals;

// Literal tables drive the checks of TextToInteger, FixedDecimals, CopyToArea and FillArea, and a
// failing row prints its input or its name. FixedDecimals is also run under a numeric locale with
// a comma, which SelectCommaLocale puts in force for the whole process, so that test must set "C"
// again before it ends. The byte-area tests start from areas full of '#', so a byte that was
// wrongly written or left alone shows up in the comparison.
TEST(TextToInteger, AcceptsExactlyTheSpelledForms) {
  // Decimal text outside the int32_t range gives 0, while hexadecimal digits fill the 32 bits as a
  // pattern: $FFFFFFFF is -1 and $80000000 is INT32_MIN. Leading zeros do not use up the eight
  // digits, so $00000000FFFFFFFF is still -1 but $123456789 gives 0.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12", 12},
      {" -7", -7},
      {"$1F", 31},
      {"12 ", 0},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"+5", 5},
      {"  +12", 12},
      {"-0", 0},
      {"007", 7},
      {"0", 0},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"0000000000012", 12},
      {"1 2", 0},
      {"- 5", 0},
      {"-", 0},
      {"\t5", 0},
      {"1e3", 0},
      {"1.0", 0},
      {"0x1f", 31},
      {"0X1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"$abcdef", 0xABCDEF},
      {"-$10", 16},
      {"+0x10", 16},
      {" -x7FFFFFFF", INT32_MAX},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$000000001F", 31},
      {"$00000000FFFFFFFF", -1},
      {"$123456789", 0},
      {"$", 0},
      {"0x", 0},
      {"x", 0},
      {"$1G", 0},
      {"$1F ", 0},
      {"0x 1", 0},
      {"$-1", 0},
      {"0x0x1", 0},
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing blanks visible in the failure message; they alone
    // separate "12" from "12 ".
    EXPECT_EQ(TextToInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(FixedDecimals, FormatsLikePrintfFixed) {
  struct Case {
    // A negative count acts like zero: -1 and 2.7 give "3".
    int n;
    // Rounding works on the exact binary value: the double for 0.05 lies just above it, so one
    // decimal gives 0.1. A negative value that rounds to zero keeps its sign.
    double value;
    const char* text;
  } cases[] = {
      {2, 3, "3.00"},
      {2, -0.5, "-0.50"},
      {0, 2.7, "3"},
      {0, 2.5, "2"},  // ties go to even, as printf does
      {0, 3.5, "4"},
      {3, 1.0005, "1.000"},  // the double lies just below 1.0005
      {1, 0.05, "0.1"},
      {2, -0.001, "-0.00"},
      {5, 0, "0.00000"},
      {2, 1234567.891, "1234567.89"},
      {2, 1e20, "100000000000000000000.00"},
      {-1, 2.7, "3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedDecimals(c.n, c.value), c.text) << c.n << ", " << c.value;
  }
}

TEST(FixedDecimals, ManyDecimalsAreExact) {
  std::string text = FixedDecimals(1200, 0.5);
  // One digit, the point and 1200 decimals make 1202 characters.
  ASSERT_EQ(text.size(), 1202u);
  EXPECT_EQ(text.substr(0, 3), "0.5");
  EXPECT_EQ(text.find_first_not_of('0', 3), std::string::npos);
  // 2^-1074 has its last non-zero digit at the 1074th decimal.
  std::string tiny = FixedDecimals(1100, 4.9406564584124654e-324);
  // Decimal k stands at index k + 1, after "0.", so the 1074th is at 1075.
  EXPECT_EQ(tiny.find_last_not_of('0'), 1075u);
  EXPECT_EQ(tiny[1075], '5');
}

#ifdef _WIN32
// Windows ships its locales: German writes a comma for the decimal separator.
bool SelectCommaLocale(const std::filesystem::path&, std::string* why) {
  for (const char* name : {"de-DE", "German_Germany.1252", "German"}) {
    // The first name that is accepted stays selected; the caller has to set the locale back.
    if (std::setlocale(LC_NUMERIC, name) != nullptr) return true;
  }
  *why = "no German locale to select";
  return false;
}
#else
// Builds, under `dir`, the C locale with a comma for the decimal separator. False
// where the locale tools or sources are not installed.
bool BuildCommaLocale(const std::filesystem::path& dir) {
  std::ifstream c_source("/usr/share/i18n/locales/C");
  if (!c_source) return false;
  std::stringstream text;
  std::string line;
  while (std::getline(c_source, line)) {
    // rfind with position 0 matches only at the start of the line, so just the decimal_point entry
    // is replaced.
    text << (line.rfind("decimal_point", 0) == 0 ? "decimal_point \",\"" : line) << '\n';
  }
  std::string source = (dir / "comma.src").string();
  // The unnamed stream closes at the end of this statement, so the source is complete on disk
  // before localedef reads it.
  std::ofstream(source) << text.str();
  std::string target = (dir / "xx_COMMA").string();
  std::string command =
      "localedef -i '" + source + "' -f ANSI_X3.4-1968 '" + target + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool SelectCommaLocale(const std::filesystem::path& dir, std::string* why) {
  if (!BuildCommaLocale(dir)) {
    *why = "localedef or the C locale source is missing";
    return false;
  }
  // LOCPATH is set only around setlocale, which looks there for the xx_COMMA folder.
  setenv("LOCPATH", dir.c_str(), 1);
  const bool switched = std::setlocale(LC_NUMERIC, "xx_COMMA") != nullptr;
  unsetenv("LOCPATH");
  if (!switched) *why = "the comma locale could not be selected";
  return switched;
}
#endif

TEST(FixedDecimals, UsesTheLocalesDecimalSeparator) {
  test::ScratchDir dir;
  std::string why;
  if (!SelectCommaLocale(dir.path(), &why)) GTEST_SKIP() << why;
  std::string three = FixedDecimals(2, 3);
  std::string half = FixedDecimals(2, -0.5);
  std::string whole = FixedDecimals(0, 7);
  // The results are taken first and the locale is set back before they are compared, so later
  // tests get a decimal point again.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(three, "3,00");
  EXPECT_EQ(half, "-0,50");
  EXPECT_EQ(whole, "7");
}

TEST(ByteAreas, CopyToAreaTakesTheShorterLength) {
  struct Case {
    const char* name;
    std::string_view text;
    // A negative count copies the whole text; INT32_MIN is tried because its negation does not fit
    // in an int32_t.
    int32_t n;
    std::string_view area;  // after the copy, starting from eight '#'
  } cases[] = {
      {"negative count", "abc", -8, "abc#####"},
      {"count shorter than the text", "abc", 2, "ab######"},
      {"zero count", "abc", 0, "########"},
      {"empty text", "", 8, "########"},
      {"smallest count", "abc", INT32_MIN, "abc#####"},
      {"zero bytes are copied", "a\0b\0c"sv, 8, "a\0b\0c###"sv},
      {"whole area", "abcdefgh", 8, "abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> area(12, '#');  // four guard bytes past the eight
    CopyToArea(area.data(), c.text, c.n);
    EXPECT_EQ(std::string(area.begin(), area.begin() + 8), c.area);
    EXPECT_EQ(std::string(area.begin() + 8, area.end()), "####");
  }
}

TEST(ByteAreas, FillAreaSetsTheFirstNBytes) {
  // Unlike in CopyToArea, a negative count here writes nothing.
  struct Case {
    int32_t n;
    std::string_view area;
  } cases[] = {
      {3, "\x7F\x7F\x7F#####"},
      {0, "########"},
      {-1, "########"},
      {8, "\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> area(8, '#');
    FillArea(area.data(), 0x7F, c.n);
    EXPECT_EQ(std::string(area.begin(), area.end()), c.area) << c.n;
  }
}

}  // namespace
}  // namespace tessaly
