// Each side's drawing pane in the window: 図面表示 shows it under the lists, the rows
// selected in either list light their objects and say how many, and the destination's
// 変換後 shows the drawing with the ticked source slots.
#include <QCheckBox>
#include <QLabel>

#include "formfixture.h"
#include "window/side/drawingpane.h"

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

}  // namespace
}  // namespace tessaly::test
