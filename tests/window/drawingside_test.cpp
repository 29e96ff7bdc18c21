// Each side's drawing pane in the window: 図面表示 shows it under the lists, the rows
// selected in either list light their objects and say how many, and the destination's
// 変換後 shows the drawing with the ticked source slots.
#include <QCheckBox>
#include <QLabel>

#include <filesystem>

#include "formfixture.h"
#include "window/side/drawingpane.h"
#include "window/side/side.h"

namespace tessaly::test {
namespace {

// The fixture's drawing with every layer shown.
SlotDrawing Shown(SlotDrawing d) {
  for (TEntJwwLayerGroup& g : d.values.LayerGroups) {
    g.State = 2;
    g.Scale = 1;
  }
  for (TEntJwwLayer& l : d.values.Layers) l.State = 2;
  return d;
}

class DrawingSideTest : public FormTest {
 protected:
  window::DrawingPane* Pane(const char* name) { return Find<window::DrawingPane>(name); }
  QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }
  void Select(const char* list, int row, bool selected = true) {
    List(list)->item(row)->setSelected(selected);
  }
};

// Hidden at first: the lists keep the room and the drawing is not collected. Shown,
// the pane holds the drawing; the selected rows of both lists light what uses their
// slots (three lines of colour 17, one of line type 17).
TEST_F(DrawingSideTest, SelectedRowsLightTheirObjects) {
  Show();
  LoadSource(WriteDrawing("source.jww", Shown(SourceDrawing())));
  EXPECT_FALSE(Pane("DrawingPane1")->isVisible());
  EXPECT_EQ(Pane("DrawingPane1")->ObjectCount(), 0u);
  const int list_height = List("CheckListBox2")->height();

  Box("CheckBoxDrawing1")->setChecked(true);
  EXPECT_TRUE(Pane("DrawingPane1")->isVisible());
  EXPECT_LT(List("CheckListBox2")->height(), list_height);
  EXPECT_EQ(Pane("DrawingPane1")->ObjectCount(), 5u);
  EXPECT_EQ(Pane("DrawingPane1")->LitCount(), 0u);

  Select("CheckListBox1", 0);  // colour 17
  EXPECT_EQ(Pane("DrawingPane1")->LitCount(), 3u);
  EXPECT_EQ(Find<QLabel>("LabelLit1")->text(), QStringLiteral("強調 3件"));
  Select("CheckListBox2", 0);  // line type 17
  EXPECT_EQ(Pane("DrawingPane1")->LitCount(), 4u);
  Select("CheckListBox1", 0, false);
  Select("CheckListBox2", 0, false);
  EXPECT_EQ(Pane("DrawingPane1")->LitCount(), 0u);
  EXPECT_EQ(Find<QLabel>("LabelLit1")->text(), QString());

  // A drawing loaded while the pane shows reaches it at once; hidden again, the
  // lists take the room back.
  LoadSource(WriteDrawing("other.jww", Shown(DestinationDrawing(StringForm::ShiftJis))));
  EXPECT_EQ(Pane("DrawingPane1")->ObjectCount(), 4u);  // two lines, a text and a picture
  Box("CheckBoxDrawing1")->setChecked(false);
  EXPECT_FALSE(Pane("DrawingPane1")->isVisible());
  EXPECT_EQ(List("CheckListBox2")->height(), list_height);
}

// 変換後 applies the ticked source slots to the destination's pane, follows the ticks
// while it is on, and goes back to the drawing as it is when it is turned off.
TEST_F(DrawingSideTest, AfterConversionFollowsTheTickedSourceSlots) {
  Show();
  LoadSource(WriteDrawing("source.jww", Shown(SourceDrawing())));
  LoadDestination(WriteDrawing("dest.jww", Shown(DestinationDrawing(StringForm::ShiftJis))));
  Box("CheckBoxDrawing2")->setChecked(true);
  QCheckBox* after = Box("CheckBoxAfter");
  ASSERT_TRUE(after->isEnabled());
  window::DrawingPane* pane = Pane("DrawingPane2");

  after->setChecked(true);
  EXPECT_TRUE(pane->ShowsAfterConversion());
  const QImage none_ticked = pane->grab().toImage();
  List("CheckListBox1")->SetTicked(0, true);  // the source's colour 17: pure red
  EXPECT_TRUE(pane->ShowsAfterConversion());
  EXPECT_NE(pane->grab().toImage(), none_ticked);

  after->setChecked(false);
  EXPECT_FALSE(pane->ShowsAfterConversion());
  EXPECT_EQ(pane->grab().toImage(), none_ticked);  // the destination's own colours
  Box("CheckBoxDrawing2")->setChecked(false);
  EXPECT_FALSE(after->isEnabled());
}

// A side whose drawing cannot be decoded for want of memory when its pane asks for
// it: the pane says so instead of the picture and the status bar names the side,
// while its lists, the other side's pane and 変換後 go on working and nothing is
// written. Ticking 図面表示 again tries again.
TEST_F(DrawingSideTest, APaneShortOfMemoryShowsWhyAndTheRestGoesOn) {
  struct Case {
    const char* side;  // whose drawing cannot be decoded
    const char* box;
    const char* pane;
    const char* list;
    const char* lit_label;
    const char* other_pane;
    const char* other_list;
    QString status;
  };
  const Case cases[] = {
      {"Panel1", "CheckBoxDrawing1", "DrawingPane1", "CheckListBox1", "LabelLit1", "DrawingPane2",
       "ListBox1", QStringLiteral("コピー元の図面を表示できません（メモリが足りません）")},
      {"Panel2", "CheckBoxDrawing2", "DrawingPane2", "ListBox1", "LabelLit2", "DrawingPane1",
       "CheckListBox1", QStringLiteral("コピー先の図面を表示できません（メモリが足りません）")},
  };
  const QString message = QStringLiteral("図面を表示できません（メモリが足りません）");
  Show();
  const std::string source = WriteDrawing("source.jww", Shown(SourceDrawing()));
  const std::string destination =
      WriteDrawing("dest.jww", Shown(DestinationDrawing(StringForm::ShiftJis)));
  const std::vector<uint8_t> source_bytes = ReadFile(source);
  const std::vector<uint8_t> destination_bytes = ReadFile(destination);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    for (const char* side : {"Panel1", "Panel2"}) {
      Find<window::DrawingSide>(side)->Document()->Context.DecodeRunsOutOfMemory =
          std::string(side) == c.side;
    }
    LoadSource(source);
    LoadDestination(destination);
    Box("CheckBoxDrawing1")->setChecked(true);
    Box("CheckBoxDrawing2")->setChecked(true);

    window::DrawingPane* pane = Pane(c.pane);
    EXPECT_EQ(pane->TroubleText(), message);
    EXPECT_EQ(pane->ObjectCount(), 0u);
    pane->grab();
    EXPECT_TRUE(StatusText().startsWith(c.status)) << StatusText().toStdString();
    EXPECT_EQ(List(c.list)->count(), 240);  // the uses are counted from the file
    Select(c.list, 0);
    EXPECT_EQ(Find<QLabel>(c.lit_label)->text(), QString());
    Select(c.list, 0, false);

    window::DrawingPane* other = Pane(c.other_pane);
    EXPECT_TRUE(other->TroubleText().isEmpty());
    EXPECT_GT(other->ObjectCount(), 0u);
    Select(c.other_list, 0);  // colour 17, used on both sides
    EXPECT_GT(other->LitCount(), 0u);
    Select(c.other_list, 0, false);

    List("CheckListBox1")->SetTicked(0, true);
    Box("CheckBoxAfter")->setChecked(true);
    EXPECT_EQ(Pane("DrawingPane2")->ShowsAfterConversion(), std::string(c.side) == "Panel1");
    Box("CheckBoxAfter")->setChecked(false);
    List("CheckListBox1")->SetTicked(0, false);

    int tries = 0;
    const auto counted = QObject::connect(pane, &window::DrawingPane::drawingFailed, [&] { ++tries; });
    Box(c.box)->setChecked(false);
    EXPECT_FALSE(StatusText().contains(message));
    Box(c.box)->setChecked(true);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(pane->TroubleText(), message);
    EXPECT_TRUE(StatusText().startsWith(c.status));
    QObject::disconnect(counted);

    Box("CheckBoxDrawing1")->setChecked(false);
    Box("CheckBoxDrawing2")->setChecked(false);
  }
  EXPECT_EQ(ReadFile(source), source_bytes);
  EXPECT_EQ(ReadFile(destination), destination_bytes);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("dest.BAK")));
  EXPECT_TRUE(dialogs_.notices.isEmpty()) << dialogs_.notices.join(QStringLiteral("|")).toStdString();
}

}  // namespace
}  // namespace tessaly::test
