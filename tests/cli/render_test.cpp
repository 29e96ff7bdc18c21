// tessaly-cli render: the SVG form, the slots to light, and the command's failures.
// (The PNG and PDF forms are tested with the painting library, tests/paint.)
#include "cli/render.h"

#include <gtest/gtest.h>

#include <regex>

#include "cli/report.h"
#include "runcli.h"
#include "support/renderdrawings.h"

namespace tessaly::cli::test {
namespace {

using tessaly::test::WriteFile;

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = tessaly::test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Render : public CliTest {};

// One element per drawn object, block contents once per placement; the texts as
// <text> with their characters escaped; the highlight as classes, lit ones last.
TEST_F(Render, SvgHasOneElementPerDrawnObject) {
  WriteFile("every.jww", tessaly::test::EveryKindDrawing());
  CliResult r = Cli({"render", "every.jww", "-o", "every.svg", "--size", "400x300"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "every.svg: 18 objects drawn\n");
  const std::string svg = ReadText("every.svg");
  EXPECT_EQ(Occurrences(svg, " class=\""), 18u);
  EXPECT_EQ(Occurrences(svg, "<text "), 2u);  // the text and the dimension's
  EXPECT_NE(svg.find(">a &lt; b &amp; c</text>"), std::string::npos);
  EXPECT_EQ(Occurrences(svg, "class=\"arc\""), 3u);
  EXPECT_EQ(Occurrences(svg, "class=\"image\" data-pen=\"2/1\" data-ref=\"%temp%pic.bmp\""), 1u);
  EXPECT_NE(svg.find("width=\"400\" height=\"300\""), std::string::npos);

  r = Cli({"render", "every.jww", "-o", "lit.svg", "--highlight", "color:27,linetype:17"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "lit.svg: 18 objects drawn, 6 lit\n");
  const std::string lit = ReadText("lit.svg");
  EXPECT_EQ(Occurrences(lit, " lit\""), 6u);
  EXPECT_EQ(Occurrences(lit, " pale\""), 12u);
  EXPECT_GT(lit.find(" lit\""), lit.rfind(" pale\""));  // lit objects on top
}

// The slots to light: prefixes carry on to the items after them; "used" takes the
// rows that count something.
TEST(RenderHighlight, ParsesColourAndLineTypeSlots) {
  std::vector<SlotRow> colors, line_types;
  for (int s = 17; s <= 256; ++s) {
    colors.push_back({s, s == 40 ? 1 : 0, 0, s == 40 ? "N=1(0)" : "N=0(0)"});
  }
  for (int s = 17; s <= 32; ++s) {
    line_types.push_back({s, 0, s == 20 ? 2 : 0, s == 20 ? "N=0(2)" : "N=0(0)"});
  }
  struct Case {
    const char* text;
    std::vector<int> colors, line_types;
  } cases[] = {
      {"color:27", {27}, {}},
      {"color:27,30-31,linetype:20-22", {27, 30, 31}, {20, 21, 22}},
      {"linetype:17,color:256", {256}, {17}},
      {"color:used,linetype:used", {40}, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SlotHighlight lit = ParseHighlight(c.text, colors, line_types);
    std::vector<int> got_colors, got_line_types;
    for (int s = 0; s < 257; ++s) {
      if (lit.Colors.test(static_cast<size_t>(s))) got_colors.push_back(s);
    }
    for (int s = 0; s < 33; ++s) {
      if (lit.LineTypes.test(static_cast<size_t>(s))) got_line_types.push_back(s);
    }
    EXPECT_EQ(got_colors, c.colors);
    EXPECT_EQ(got_line_types, c.line_types);
  }
  for (const char* bad : {"27", "color:", "color:16", "linetype:33", "colour:27", "color:27,"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseHighlight(bad, colors, line_types), UsageError);
  }
}

// A command that cannot run says why with status 2; a drawing that cannot be read
// fails with status 1; nothing is written either way.
TEST_F(Render, RefusesWhatItCannotDo) {
  WriteFile("line.jww", tessaly::test::RedLineDrawing());
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"render", "line.jww", "-o", "out.bmp"}, 2, "must be .png, .svg or .pdf"},
      {{"render", "line.jww", "-o", "out.svg", "--size", "10x300"}, 2, "WIDTHxHEIGHT"},
      {{"render", "line.jww", "-o", "out.svg", "--size", "300x"}, 2, "WIDTHxHEIGHT"},
      {{"render", "line.jww", "-o", "out.svg", "--highlight", "red"}, 2, "color:SLOTS"},
      {{"render", "missing.jww", "-o", "out.svg"}, 1, "missing.jww"},
      {{"render", "line.jww", "-o", "no/such/folder/out.svg"}, 1, "out.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[3]);
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("out.svg"));
  }
}

// Every real drawing renders, and its picture holds what it draws.
TEST_F(Render, EverySampleRendersAsSvg) {
  const auto samples = tessaly::test::SampleDrawings();
  if (samples.empty()) GTEST_SKIP() << "no samples beside the project";
  for (const auto& sample : samples) {
    SCOPED_TRACE(Utf8OfPath(sample.filename()));
    const CliResult r = Cli({"render", Utf8OfPath(sample), "-o", "sample.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::regex count("sample.svg: ([0-9]+) objects drawn\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, count)) << r.out;
    EXPECT_EQ(Occurrences(ReadText("sample.svg"), " class=\""), std::stoul(m[1]));
  }
}

}  // namespace
}  // namespace tessaly::cli::test
