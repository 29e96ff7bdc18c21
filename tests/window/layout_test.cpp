// The window's controls: names, places, captions, colours, fonts, and how they follow
// changes of size.
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>

#include "formfixture.h"
#include "window/layout/chosensizes.h"

namespace tessaly::test {
namespace {

using LayoutTest = FormTest;

struct Placed {
  const char* name;
  const char* parent;
  QRect geometry;
};

// The design places at the first start; the edit boxes and the command buttons are
// already sized by the resize rules of their panels.
const Placed kPlaces[] = {
    {"StatusBar1", "Form1", {0, 435, 753, 19}},    {"Panel1", "Form1", {0, 0, 385, 435}},
    {"Splitter1", "Form1", {385, 0, 3, 435}},      {"Panel3", "Form1", {388, 0, 74, 435}},
    {"Splitter2", "Form1", {462, 0, 3, 435}},      {"Panel2", "Form1", {465, 0, 288, 435}},
    {"Panel4", "Panel1", {1, 1, 383, 72}},         {"Label1", "Panel4", {0, 0, 383, 13}},
    {"Button1", "Panel4", {0, 24, 33, 21}},        {"Edit1", "Panel4", {32, 24, 350, 21}},
    {"Label3", "Panel4", {0, 56, 147, 13}},        {"Button3", "Panel4", {160, 50, 41, 21}},
    {"Button4", "Panel4", {200, 50, 41, 21}},      {"Button5", "Panel4", {240, 50, 49, 21}},
    {"Button12", "Panel4", {290, 50, 41, 21}},     {"Button13", "Panel4", {330, 50, 47, 21}},
    {"CheckListBox1", "Panel1", {1, 73, 383, 168}}, {"Splitter3", "Panel1", {1, 241, 383, 3}},
    {"Panel6", "Panel1", {1, 244, 383, 29}},       {"Label5", "Panel6", {0, 12, 147, 13}},
    {"Button6", "Panel6", {160, 8, 41, 21}},       {"Button7", "Panel6", {200, 8, 41, 21}},
    {"Button8", "Panel6", {240, 8, 49, 21}},       {"Button14", "Panel6", {290, 8, 41, 21}},
    {"Button15", "Panel6", {330, 8, 47, 21}},      {"CheckListBox2", "Panel1", {1, 273, 383, 139}},
    {"Panel5", "Panel2", {1, 1, 286, 72}},         {"Label2", "Panel5", {0, 0, 286, 13}},
    {"Button2", "Panel5", {0, 24, 33, 21}},        {"Edit2", "Panel5", {32, 24, 253, 21}},
    {"ListBox1", "Panel2", {1, 73, 286, 168}},
    {"Splitter4", "Panel2", {1, 241, 286, 3}},     {"Panel7", "Panel2", {1, 244, 286, 29}},
    {"ListBox2", "Panel2", {1, 273, 286, 139}},
    {"Button9", "Panel3", {8, 8, 58, 73}},         {"Button10", "Panel3", {8, 96, 58, 33}},
    {"Button11", "Panel3", {8, 144, 58, 33}},
    // The drawing pane's bars under the line-type lists (the panes start hidden).
    {"Panel10", "Panel1", {1, 412, 383, 22}},      {"CheckBoxDrawing1", "Panel10", {2, 2, 84, 18}},
    {"Panel11", "Panel2", {1, 412, 286, 22}},      {"CheckBoxDrawing2", "Panel11", {2, 2, 84, 18}},
    {"CheckBoxAfter", "Panel11", {88, 2, 72, 18}},
};

TEST_F(LayoutTest, EveryControlStandsAtItsPlaceInItsParent) {
  Show();
  for (const Placed& p : kPlaces) {
    QWidget* w = Find(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.parent)) << p.name;
    EXPECT_EQ(w->geometry(), p.geometry) << p.name;
    EXPECT_TRUE(w->isVisible()) << p.name;
  }
}

TEST_F(LayoutTest, CaptionsFontsAndColours) {
  window::TForm1& form = Show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Tessaly　Orvane Ver.1.01"));

  const std::pair<const char*, const char*> captions[] = {
      {"Button1", "参照"},   {"Button2", "参照"},   {"Button3", "全ON"},   {"Button4", "有ON"},
      {"Button5", "全OFF"},  {"Button12", "選ON"},  {"Button13", "選OFF"}, {"Button6", "全ON"},
      {"Button7", "有ON"},   {"Button8", "全OFF"},  {"Button14", "選ON"},  {"Button15", "選OFF"},
      {"Button9", "変換\n(&C)"}, {"Button10", "再読込\n(&R)"}, {"Button11", "終了\n(&X)"},
  };
  for (const auto& [name, caption] : captions) {
    EXPECT_EQ(Find<QPushButton>(name)->text(), QString::fromUtf8(caption)) << name;
  }
  const std::pair<const char*, const char*> labels[] = {
      {"Label1", "コピー元ファイル(&S)"}, {"Label2", "コピー先ファイル(&D)"},
      {"Label3", "◆線色"}, {"Label4", "◆SXF対応拡張ﾕｰｻﾞｰ線色"},
      {"Label5", "◆線種"}, {"Label6", "◆SXF対応拡張ﾕｰｻﾞｰ線種"},
  };
  for (const auto& [name, caption] : labels) {
    EXPECT_EQ(Find<QLabel>(name)->text(), QString::fromUtf8(caption)) << name;
  }
  EXPECT_TRUE(Find<QLabel>("Label1")->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(Find<QPushButton>("Button10")->toolTip(),
            QStringLiteral("変換後、コピー先ファイルを再読込する際にクリックして下さい"));
  EXPECT_TRUE(Edit("Edit1")->isReadOnly());
  EXPECT_TRUE(Edit("Edit2")->isReadOnly());

  const std::pair<const char*, int> pixel_sizes[] = {
      {"Button1", 12}, {"Button3", 12}, {"Button15", 12}, {"Button9", 19},
      {"Button10", 13}, {"Label1", 13}, {"CheckListBox1", 13}, {"StatusBar1", 13},
  };
  for (const auto& [name, pixels] : pixel_sizes) {
    EXPECT_EQ(Find(name)->font().pixelSize(), pixels) << name;
  }
  // "ＭＳ ゴシック" resolves to the installed Japanese Gothic font.
  EXPECT_EQ(QFontInfo(Find("Label1")->font()).family(), QStringLiteral("IPAGothic"));

  // Colours as drawn: a pixel inside each control that nothing covers.
  const std::tuple<const char*, QPoint, QColor> colours[] = {
      {"Panel1", {300, 47}, QColor(206, 255, 206)},
      {"Panel3", {3, 300}, QColor(132, 255, 132)},
      {"StatusBar1", {500, 10}, QColor(164, 255, 164)},
      {"Splitter1", {1, 100}, QColor(0, 106, 0)},
      {"Splitter3", {100, 1}, QColor(0, 106, 0)},
  };
  for (const auto& [name, at, colour] : colours) {
    EXPECT_EQ(Find(name)->grab().toImage().pixelColor(at), colour) << name;
  }
  // The window's own colour shows only where no control stands.
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(191, 255, 191));
  EXPECT_TRUE(form.autoFillBackground());
  EXPECT_EQ(Find("Splitter1")->cursor().shape(), Qt::SplitHCursor);
  EXPECT_EQ(Find("Splitter4")->cursor().shape(), Qt::SplitVCursor);
}

// Every command has its own access key: Alt and the letter presses the button (the
// two 参照 buttons through the heading above them, as their captions have no room).
TEST_F(LayoutTest, EveryCommandHasItsOwnAccessKey) {
  Show();
  const std::pair<const char*, Qt::Key> commands[] = {
      {"Button9", Qt::Key_C}, {"Button10", Qt::Key_R}, {"Button11", Qt::Key_X},
      {"Label1", Qt::Key_S},  {"Label2", Qt::Key_D},
  };
  QList<QKeySequence> keys;
  for (const auto& [name, key] : commands) {
    QWidget* w = Find(name);
    const QString text = w->property("text").toString();
    EXPECT_EQ(QKeySequence::mnemonic(text), QKeySequence(Qt::ALT | key)) << name;
    keys << QKeySequence::mnemonic(text);
  }
  EXPECT_EQ(Find<QLabel>("Label1")->buddy(), Find("Button1"));
  EXPECT_EQ(Find<QLabel>("Label2")->buddy(), Find("Button2"));
  // The captions still fit: no line is wider than its button.
  for (const char* name : {"Button9", "Button10", "Button11"}) {
    auto* button = Find<QPushButton>(name);
    const QFontMetrics metrics(button->font());
    const QString shown = button->text().remove(QLatin1Char('&'));
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
      EXPECT_LT(metrics.horizontalAdvance(line), button->width() - 4) << name;
    }
    EXPECT_LT(metrics.height() * 2, button->height()) << name;
  }
}

// Return and Space press the focused button, as they do in a Windows form.
TEST_F(LayoutTest, ReturnAndSpacePressTheFocusedButton) {
  Show();
  auto* reload = Find<QPushButton>("Button10");  // with an empty destination it asks for one
  struct Case {
    Qt::Key key;
    QString text;
  };
  for (const Case& c : {Case{Qt::Key_Return, QStringLiteral("\r")}, Case{Qt::Key_Enter, QStringLiteral("\r")},
                        Case{Qt::Key_Space, QStringLiteral(" ")}}) {
    SCOPED_TRACE(c.key);
    dialogs_.notices.clear();
    reload->setFocus();
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.text);
    QApplication::sendEvent(reload, &press);
    QApplication::sendEvent(reload, &release);
    QApplication::processEvents();
    EXPECT_EQ(dialogs_.notices, QStringList{QStringLiteral("コピー先のJWW図面ファイルを指定して下さい。")});
  }
}

// Every heading has room to spare beyond its measured text (fonts on Windows draw a
// little wider than they measure), also once the tick counts are at their widest.
TEST_F(LayoutTest, NoLabelIsOnlyAsWideAsItsText) {
  Show();
  LoadSource(WriteDrawing("source.jww", SourceDrawing()));
  Click("Button3");
  Click("Button6");
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"}) {
    auto* label = Find<QLabel>(name);
    const QFontMetrics metrics(label->font());
    const int text = metrics.horizontalAdvance(label->text().remove(QLatin1Char('&')));
    EXPECT_GE(label->width(), text + metrics.horizontalAdvance(QStringLiteral("　")))
        << name << " " << label->text().toStdString();
  }
  EXPECT_EQ(Find("Label4")->pos(), QPoint(0, 56));
  EXPECT_EQ(Find("Label6")->pos(), QPoint(0, 12));
}

// One line each; the same command of the two lists says the same, the five differ.
TEST_F(LayoutTest, TheTickButtonsAndTheRowsExplainThemselves) {
  Show();
  const char* colour_buttons[] = {"Button3", "Button4", "Button5", "Button12", "Button13"};
  const char* type_buttons[] = {"Button6", "Button7", "Button8", "Button14", "Button15"};
  QStringList tips;
  for (int i = 0; i < 5; ++i) {
    const QString tip = Find(colour_buttons[i])->toolTip();
    EXPECT_FALSE(tip.isEmpty()) << colour_buttons[i];
    EXPECT_FALSE(tip.contains(QLatin1Char('\n'))) << colour_buttons[i];
    EXPECT_EQ(Find(type_buttons[i])->toolTip(), tip) << type_buttons[i];
    tips << tip;
  }
  tips.removeDuplicates();
  EXPECT_EQ(tips.size(), 5);
  EXPECT_TRUE(Find("Button4")->toolTip().contains(QStringLiteral("N=0(0)")));

  window::SlotList list(nullptr, true);
  list.SetRows({window::SlotRowView{QStringLiteral("赤：RGB=(255,0,0)　N=3(4)"), true, Qt::red, {}}});
  const QString row_tip = list.item(0)->toolTip();
  EXPECT_TRUE(row_tip.startsWith(QStringLiteral("N=")));
  EXPECT_TRUE(row_tip.contains(QStringLiteral("ブロック")));
  EXPECT_FALSE(row_tip.contains(QLatin1Char('\n')));
}

// Drags a splitter by `delta` pixels along the direction it moves in.
void Drag(QWidget* splitter, QPoint delta) {
  const QPointF at(1, 1);
  const QPointF from = splitter->mapToGlobal(at);
  const QPointF to = from + QPointF(delta);
  QMouseEvent press(QEvent::MouseButtonPress, at, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, at + QPointF(delta), to, Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at + QPointF(delta), to, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(splitter, &press);
  QApplication::sendEvent(splitter, &move);
  QApplication::sendEvent(splitter, &release);
}

// Every control of a column stands inside it: the tick buttons and 参照 whole, the
// path box at least 200 pixels wide.
void ExpectColumnUsable(QWidget* column, const char* box) {
  for (QWidget* w : column->findChildren<QPushButton*>()) {
    const QRect in_column(w->mapTo(column, QPoint(0, 0)), w->size());
    EXPECT_TRUE(column->rect().contains(in_column)) << w->objectName().toStdString();
  }
  auto* edit = column->findChild<QLineEdit*>(QString::fromLatin1(box));
  EXPECT_GE(edit->width(), 200);
  EXPECT_LE(edit->mapTo(column, QPoint(200, 0)).x(), column->width());
}

// Splitters stop where a column or a list would become too small to use, and so
// the settings file never keeps a squeezed state.
TEST_F(LayoutTest, SplittersStopAtTheLeastSizesAndTheFileKeepsNoLess) {
  Show();
  const int least_list = List("CheckListBox2")->minimumHeight();
  ASSERT_GE(least_list, 3 * List("CheckListBox2")->RowHeight());
  struct Case {
    const char* splitter;
    QPoint drag;
    const char* part;
    bool height;
    int size;
  };
  const Case cases[] = {
      {"Splitter1", {-300, 0}, "Panel1", false, 379},       // the source column's buttons
      {"Splitter1", {400, 0}, "Panel3", false, 66},         // the commands, 50 wide
      {"Splitter2", {-400, 0}, "Panel3", false, 66},
      {"Splitter2", {300, 0}, "Panel2", false, 234},        // 参照 and a box of 200
      {"Splitter3", {0, -300}, "CheckListBox1", true, least_list},
      {"Splitter3", {0, 400}, "CheckListBox2", true, least_list},
      {"Splitter4", {0, -300}, "ListBox1", true, least_list},
      {"Splitter4", {0, 400}, "ListBox2", true, least_list},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.splitter) + " to " + c.part);
    Drag(Find(c.splitter), c.drag);
    EXPECT_EQ(c.height ? Find(c.part)->height() : Find(c.part)->width(), c.size);
    ExpectColumnUsable(Find("Panel1"), "Edit1");
    ExpectColumnUsable(Find("Panel2"), "Edit2");
    EXPECT_GE(Find("Button9")->width(), 50);
  }
  // The last state of each: the narrowest source and destination columns and lists.
  CloseByCloseBox();
  const std::vector<uint8_t> bytes = ReadFile(dir_.file("tessaly.dat"));
  const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qsizetype>(bytes.size())).split('\n');
  ASSERT_GE(lines.size(), 8);
  EXPECT_GE(lines[4].trimmed().toInt(), 379);
  EXPECT_GE(lines[5].trimmed().toInt(), 234);
  EXPECT_GE(lines[6].trimmed().toInt(), least_list);
  EXPECT_GE(lines[7].trimmed().toInt(), least_list);
}

TEST_F(LayoutTest, TheDestinationColumnAndTheListsFollowTheirSplitters) {
  Show();
  Drag(Find("Splitter2"), {-5, 0});  // to the left: the right column grows
  EXPECT_EQ(Find("Panel2")->geometry(), QRect(460, 0, 293, 435));
  EXPECT_EQ(Find("Panel3")->width(), 69);
  EXPECT_EQ(Find("Edit2")->width(), 291 - 33);

  Drag(Find("Splitter3"), {0, 50});
  EXPECT_EQ(Find("CheckListBox1")->height(), 218);
  EXPECT_EQ(Find("Panel6")->y(), 294);
  EXPECT_EQ(Find("CheckListBox2")->geometry(), QRect(1, 323, 383, 89));
}

// A narrower window takes the room from the middle column down to 66 pixels (the
// buttons' 50 and their margins), then from the destination column and the source
// column down to theirs; the window itself gets no narrower than all three.
TEST_F(LayoutTest, ANarrowerWindowKeepsEveryColumnUsable) {
  Show();
  EXPECT_EQ(Form().minimumWidth(), 379 + 3 + 66 + 3 + 234);
  struct Case {
    int form_width;
    int panel1, panel3, panel2, buttons;
  };
  for (const Case& c : {Case{753, 385, 74, 288, 58}, Case{745, 385, 66, 288, 50},
                        Case{739, 385, 66, 282, 50}, Case{700, 385, 66, 243, 50},
                        Case{600, 379, 66, 234, 50}}) {
    SCOPED_TRACE(c.form_width);
    Form().resize(c.form_width, 454);
    EXPECT_EQ(Find("Panel1")->width(), c.panel1);
    EXPECT_EQ(Find("Panel3")->width(), c.panel3);
    EXPECT_EQ(Find("Panel2")->width(), c.panel2);
    for (const char* button : {"Button9", "Button10", "Button11", "ButtonRestore"}) {
      EXPECT_EQ(Find(button)->width(), c.buttons) << button;
    }
    ExpectColumnUsable(Find("Panel1"), "Edit1");
    ExpectColumnUsable(Find("Panel2"), "Edit2");
  }
  // Lower: the line-type lists give way first, down to three rows, then the colour
  // lists, as far as the command column (the tallest column) lets them.
  Form().resize(753, 100);
  const int least_list = List("CheckListBox2")->minimumHeight();
  EXPECT_EQ(Form().height(), Form().minimumHeight());
  for (const char* list : {"CheckListBox2", "ListBox2"}) EXPECT_EQ(Find(list)->height(), least_list) << list;
  for (const char* list : {"CheckListBox1", "ListBox1"}) {
    EXPECT_GE(Find(list)->height(), least_list) << list;
    EXPECT_LT(Find(list)->height(), 168) << list;
  }
  const QWidget* lowest = Find("ButtonRestore");
  EXPECT_GE(Find("Panel3")->height(), lowest->y() + lowest->height());
}

// The controls of a side column, from the top, each below the one before and the last
// inside the column.
void ExpectStacked(const QWidget* column, const std::vector<const QWidget*>& from_top) {
  int bottom = 0;
  for (const QWidget* w : from_top) {
    EXPECT_GE(w->y(), bottom) << w->objectName().toStdString();
    bottom = w->y() + w->height();
  }
  EXPECT_LE(bottom, column->height());
}

// A shown drawing pane counts in the window's least height: at its least, the window
// keeps each shown pane 80 pixels high and every list its three rows. Hidden panes
// leave the least size as it was.
TEST_F(LayoutTest, TheLeastHeightMakesRoomForShownDrawingPanes) {
  Show();
  const QSize least_without_panes = Form().minimumSize();
  const int least_list = List("CheckListBox2")->minimumHeight();
  struct Case {
    bool source, destination;
  };
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "panes " << c.source << c.destination);
    Find<QCheckBox>("CheckBoxDrawing1")->setChecked(c.source);
    Find<QCheckBox>("CheckBoxDrawing2")->setChecked(c.destination);
    if (c.source || c.destination) {
      EXPECT_GT(Form().minimumHeight(), least_without_panes.height());
      EXPECT_EQ(Form().minimumWidth(), least_without_panes.width());
    } else {
      EXPECT_EQ(Form().minimumSize(), least_without_panes);
    }
    Form().resize(753, 100);
    EXPECT_EQ(Form().height(), Form().minimumHeight());
    for (const char* list : {"CheckListBox1", "CheckListBox2", "ListBox1", "ListBox2"}) {
      EXPECT_GE(Find(list)->height(), least_list) << list;
    }
    const std::pair<const char*, bool> panes[] = {{"DrawingPane1", c.source},
                                                  {"DrawingPane2", c.destination}};
    for (const auto& [pane, shown] : panes) {
      EXPECT_EQ(Find(pane)->isVisible(), shown) << pane;
      if (shown) {
        EXPECT_GE(Find(pane)->height(), 80) << pane;
      }
    }
    ExpectStacked(Find("Panel1"), {Find("Panel4"), Find("CheckListBox1"), Find("Splitter3"),
                                   Find("Panel6"), Find("CheckListBox2"), Find("Panel10")});
    ExpectStacked(Find("Panel2"), {Find("Panel5"), Find("ListBox1"), Find("Splitter4"),
                                   Find("Panel7"), Find("ListBox2"), Find("Panel11")});
    if (c.source) ExpectStacked(Find("Panel1"), {Find("Panel10"), Find("Splitter5"), Find("DrawingPane1")});
    if (c.destination) {
      ExpectStacked(Find("Panel2"), {Find("Panel11"), Find("Splitter6"), Find("DrawingPane2")});
    }
    Form().resize(753, 454);
  }
}

}  // namespace
}  // namespace tessaly::test

namespace tessaly::test {
namespace {

TEST(ShareRoomTest, SqueezesInOrderAndLendsExtraInProportion) {
  using window::ChosenPart;
  struct Case {
    const char* name;
    std::vector<ChosenPart> sized;
    ChosenPart rest;
    bool rest_keeps;
    int room;
    std::vector<int> expected_sized;
    int expected_rest;
  };
  // Columns: destination then source give way (chosen 288 and 385, least 234 and 379),
  // the command column between them keeps 74 (least 66). Lists: the colour list
  // (chosen 168, least 50) and the line-type list filling the rest (least 50).
  const std::vector<ChosenPart> columns = {{288, 234}, {385, 379}};
  const std::vector<ChosenPart> colour = {{168, 50}};
  const Case cases[] = {
      {"columns as chosen", columns, {74, 66}, true, 747, {288, 385}, 74},
      {"commands give first", columns, {74, 66}, true, 739, {288, 385}, 66},
      {"then the destination", columns, {74, 66}, true, 700, {249, 385}, 66},
      {"then the source", columns, {74, 66}, true, 682, {234, 382}, 66},
      {"below every least", columns, {74, 66}, true, 600, {234, 379}, 66},
      {"wider: both columns grow", columns, {74, 66}, true, 747 + 673, {288 + 288, 385 + 385}, 74},
      {"rounding left to the last", columns, {74, 66}, true, 748, {288, 386}, 74},
      {"lists as chosen", colour, {0, 50}, false, 329, {168}, 161},
      {"line types give first", colour, {0, 50}, false, 230, {168}, 62},
      {"then colours", colour, {0, 50}, false, 150, {100}, 50},
      {"taller: the line types grow", colour, {0, 50}, false, 600, {168}, 432},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const window::SharedRoom shared = window::ShareRoom(c.sized, c.rest, c.rest_keeps, c.room);
    EXPECT_EQ(shared.Sized, c.expected_sized);
    EXPECT_EQ(shared.Rest, c.expected_rest);
  }
}

std::vector<int> SavedSizes(const std::string& settings_file) {
  const std::vector<uint8_t> bytes = ReadFile(settings_file);
  const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qsizetype>(bytes.size())).split('\n');
  std::vector<int> sizes;
  for (int i = 4; i < 8 && i < lines.size(); ++i) sizes.push_back(lines[i].trimmed().toInt());
  return sizes;
}

// Squeezing the window lends the room back when it grows again: the columns and lists
// return to what the user chose, and the settings file keeps that choice, however
// small the window was at close.
TEST_F(LayoutTest, ShrinkThenGrowGivesBackTheChosenSizes) {
  for (bool close_small : {false, true}) {
    SCOPED_TRACE(close_small ? "closed small" : "grown back");
    ScratchDir dir;
    FakeDialogs dialogs;
    const std::string settings = "192\r\n107\r\n761\r\n481\r\n385\r\n288\r\n168\r\n168\r\n\r\n\r\n";
    WriteFile(dir.file("tessaly.dat"), std::vector<uint8_t>(settings.begin(), settings.end()));
    window::TForm1 form(window::PlacesIn(QString::fromStdString(dir.path().string()), QStringLiteral("tessaly")),
                        dialogs);
    form.show();
    auto size_of = [&form](const char* name, bool height) {
      QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(name));
      return height ? w->height() : w->width();
    };
    form.resize(form.minimumSize());
    EXPECT_LT(size_of("CheckListBox1", true), 168);
    EXPECT_LT(size_of("Panel2", false), 288);
    if (!close_small) {
      form.resize(753, 454);
      EXPECT_EQ(size_of("Panel1", false), 385);
      EXPECT_EQ(size_of("Panel2", false), 288);
      EXPECT_EQ(size_of("Panel3", false), 74);
      EXPECT_EQ(size_of("CheckListBox1", true), 168);
      EXPECT_EQ(size_of("ListBox1", true), 168);
    }
    form.close();
    EXPECT_EQ(SavedSizes(dir.file("tessaly.dat")), (std::vector<int>{385, 288, 168, 168}));
  }
}

// A wider window (maximised, say) widens the two drawings in proportion to their
// columns; the commands between them keep their width.
TEST_F(LayoutTest, ExtraWidthGoesToTheTwoSides) {
  Show();
  Form().resize(753 + 673, 454);
  EXPECT_EQ(Find("Panel3")->width(), 74);
  EXPECT_EQ(Find("Panel1")->width(), 2 * 385);
  EXPECT_EQ(Find("Panel2")->width(), 2 * 288);
  EXPECT_EQ(Find("Edit1")->width(), 2 * 385 - 2 - 33);
  // A splitter dragged now moves the border it was dragged by, and that is the choice.
  Drag(Find("Splitter1"), {-100, 0});
  EXPECT_EQ(Find("Panel1")->width(), 2 * 385 - 100);
  EXPECT_EQ(Find("Panel3")->width(), 74 + 100);
  CloseByCloseBox();
  EXPECT_EQ(SavedSizes(dir_.file("tessaly.dat"))[0], 2 * 385 - 100);
}

}  // namespace
}  // namespace tessaly::test
