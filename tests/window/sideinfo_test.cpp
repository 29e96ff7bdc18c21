// The facts a side shows about its drawing, from drawings read from fixture bytes.
#include "window/side/sideinfo.h"

#include <gtest/gtest.h>

#include "jww/globals.h"
#include "support/slotdrawing.h"
#include "support/testfiles.h"

namespace tessaly::test {
namespace {

// Each case is written to a scratch file and loaded back, so the strings under test come from a
// parsed document.
TEST(DrawingFactsTest, VersionStringFormAndObjects) {
  struct Case {
    int32_t version;
    StringForm form;
    size_t lines;
    size_t texts;
    const char* facts;
  };
  // The count adds lines and texts and groups thousands: 1000 + 234 gives "1,234". The last row
  // shows that an empty drawing still states its count, as 0.
  const Case cases[] = {
      {420, StringForm::ShiftJis, 3, 0, "バージョン 4.20・Shift-JIS・図形 3 個"},
      {700, StringForm::Unicode, 1000, 234, "バージョン 7.00・Unicode・図形 1,234 個"},
      {600, StringForm::ShiftJis, 0, 0, "バージョン 6.00・Shift-JIS・図形 0 個"},
  };
  ScratchDir dir;
  Globals().BindImagesEnabled = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facts);
    SlotDrawing d;
    d.version = c.version;
    d.form = c.form;
    d.values = SlotHeaderValues("f", 1, c.form);
    d.lines.assign(c.lines, Attr{});
    d.texts.assign(c.texts, "t");
    const std::string path = dir.file("facts.jww");
    WriteFile(path, SlotDrawingBytes(d));
    TJwwData doc;
    // A failed load ends the whole test, since the checks below need a loaded document; a failed
    // EXPECT lets the remaining cases run.
    ASSERT_TRUE(doc.Load(path)) << doc.LastError();

    EXPECT_EQ(window::DrawingFacts(doc), QString::fromUtf8(c.facts));
    // The path is only text here: it differs from the file that was loaded.
    EXPECT_EQ(window::PathToolTip(QStringLiteral("/図面/a.jww"), doc),
              QStringLiteral("/図面/a.jww\n") + QString::fromUtf8(c.facts));
  }
}

}  // namespace
}  // namespace tessaly::test
