// What the window shows about the two drawings before a copy: the rows that differ,
// marked on both sides; the confirmation listing what the copy changes and which
// names lose characters; the facts of each drawing in its path box's tooltip.
#include <QApplication>
#include <QImage>

#include "formfixture.h"
#include "jww/slotchanges.h"
#include "jww/slotdiff.h"
#include "window/notices/confirmation.h"

namespace tessaly::test {
namespace {

std::vector<int> MarkedRows(window::SlotList* list) {
  std::vector<int> rows;
  for (int r = 0; r < list->count(); ++r) {
    if (list->IsMarkedDiffering(r)) rows.push_back(r);
  }
  return rows;
}

std::vector<int> AllRows(int n) {
  std::vector<int> rows;
  for (int r = 0; r < n; ++r) rows.push_back(r);
  return rows;
}

class DifferencesTest : public FormTest {
 protected:
  void SetUp() override {
    source_ = WriteDrawing("source.jww", SourceDrawing());
    destination_ = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
    Show();
  }
  // The source again, but for colour slot 20 and line-type slot 18.
  std::string WriteTwin() {
    SlotDrawing twin = SourceDrawing();
    twin.values.SxfColors[20].ScreenColor += 1;
    twin.values.SxfLineTypes[18].Segments[0] += 1;
    return WriteDrawing("twin.jww", twin);
  }
  void ExpectMarked(const std::vector<int>& colors, const std::vector<int>& line_types) {
    for (const char* list : {"CheckListBox1", "ListBox1"}) {
      EXPECT_EQ(MarkedRows(List(list)), colors) << list;
    }
    for (const char* list : {"CheckListBox2", "ListBox2"}) {
      EXPECT_EQ(MarkedRows(List(list)), line_types) << list;
    }
  }
  std::string source_;
  std::string destination_;
};

TEST_F(DifferencesTest, RowsThatDifferAreMarkedOnBothSidesWheneverASideChanges) {
  LoadSource(source_);
  ExpectMarked({}, {});  // nothing to compare with yet

  LoadDestination(WriteTwin());
  ExpectMarked({3}, {1});
  EXPECT_TRUE(List("ListBox1")->item(3)->toolTip().contains(QStringLiteral("違う")));
  EXPECT_FALSE(List("ListBox1")->item(4)->toolTip().contains(QStringLiteral("違う")));

  LoadDestination(destination_);  // every slot of its own
  ExpectMarked(AllRows(240), AllRows(16));

  WriteFile(dir_.file("broken.jww"), {'n', 'o', 't'});
  LoadSource(dir_.file("broken.jww"));
  ASSERT_EQ(List("CheckListBox1")->count(), 0);
  ExpectMarked({}, {});
}

// A row whose text is the same on both sides can still differ in a field it does not
// show: its tooltip names every field that differs, with the destination's value and
// the source's.
TEST_F(DifferencesTest, AMarkedRowsTooltipNamesTheFieldsThatDiffer) {
  LoadSource(source_);
  SlotDrawing twin = SourceDrawing();
  twin.values.SxfColors[21].PrintPointRadius = 18.0;
  const double source_radius = SourceDrawing().values.SxfColors[21].PrintPointRadius;
  twin.values.SxfColors[20].ScreenColor += 1;
  LoadDestination(WriteDrawing("twin.jww", twin));
  ExpectMarked({3, 4}, {});
  EXPECT_EQ(List("CheckListBox1")->item(4)->text(), List("ListBox1")->item(4)->text());
  const QString radius = QStringLiteral("印刷点半径 18 → %1").arg(source_radius);
  for (const char* list : {"CheckListBox1", "ListBox1"}) {
    const QString tip = List(list)->item(4)->toolTip();
    EXPECT_TRUE(tip.contains(radius)) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("画面色"))) << tip.toStdString();
    EXPECT_TRUE(List(list)->item(3)->toolTip().contains(QStringLiteral("画面色 RGB("))) << list;
    EXPECT_FALSE(List(list)->item(5)->toolTip().contains(QStringLiteral("→"))) << list;
  }
}

// The marker is drawn: the number cell of a marked row is filled with the text's ink.
TEST_F(DifferencesTest, AMarkedRowsNumberIsDrawnInverted) {
  LoadSource(source_);
  LoadDestination(WriteTwin());
  window::SlotList* list = List("ListBox1");
  QApplication::processEvents();
  const QImage image = list->viewport()->grab().toImage();
  const auto* delegate = static_cast<const window::SlotRowDelegate*>(list->itemDelegate());
  const QColor ink = list->palette().color(QPalette::Text);
  auto ink_pixels = [&](int row) {
    const QRect r = list->visualRect(list->model()->index(row, 0));
    const qreal ratio = image.devicePixelRatio();
    int n = 0;
    for (int x = r.left() + delegate->NumberLeft(); x < r.left() + delegate->PictureLeft(); ++x) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        n += image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) == ink;
      }
    }
    return n;
  };
  ASSERT_TRUE(list->IsMarkedDiffering(3));
  const int cell = (delegate->PictureLeft() - delegate->NumberLeft()) * list->RowHeight();
  EXPECT_GT(ink_pixels(3), cell / 2);  // row of slot 20
  EXPECT_LT(ink_pixels(4), cell / 4);  // row of slot 21, same digit count
}

TEST_F(DifferencesTest, TheConfirmationListsWhatTheCopyChanges) {
  LoadSource(source_);
  LoadDestination(destination_);
  List("CheckListBox1")->SetTicked(0, true);  // slot 17, used once by the destination
  List("CheckListBox1")->SetTicked(2, true);
  List("CheckListBox2")->SetTicked(1, true);  // slot 18, used once by the destination
  dialogs_.answer_yes = false;

  Click("Button9");

  ASSERT_EQ(dialogs_.confirmations.size(), 1);
  const QString text = dialogs_.confirmations.front();
  SlotSelection ticked;
  ticked.ColorSlots = {17, 19};
  ticked.LineTypeSlots = {18};
  const TJwwData& destination = *Form().DestinationDocument();
  EXPECT_EQ(text, window::ConfirmationText(PreviewCopy(*Form().SourceDocument(), destination,
                                                       destination.AllSlotUsage(), ticked)));
  const QStringList lines = text.split(QStringLiteral("\n"));
  EXPECT_EQ(lines.front(),
            QStringLiteral("線色 2 件・線種 1 件の設定をコピーします（内容が変わるのは線色 2 件・線種 1 件）。"));
  // The name, what the slot looks like, and how many other fields change.
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "　線色 17：dstc17 → 赤　画面色 RGB(225, 7, 0) → RGB(255, 0, 0)　ほか 3 項目（使用 1）")));
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "　線色 19：dstc19 → srcc19　画面色 RGB(227, 7, 0) → RGB(251, 3, 0)　ほか 3 項目")));
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "　線種 18：dstl18 → srcl18　線パターン 0x000000DB → 0x00000077　ほか 2 項目（使用 1）")));
}

// The confirmation counts what the copy changes as the command line's dry run does:
// the destination as saved with the copy against as saved without it, so that a field
// every save rewrites anyway is not the copy's change.
TEST_F(DifferencesTest, TheConfirmationAndTheDryRunAgreeOnWhatChanges) {
  if (SamplesDir().empty()) GTEST_SKIP() << "no sample drawings";
  const std::pair<const char*, const char*> pairs[] = {
      {"ansi-template-a.jww", "ansi-template-b.jww"},
      {"ansi-template-b.jww", "ansi-template-a.jww"},
      {"unicode-2blocks.jww", "unicode-3blocks.jww"},
      {"unicode-2blocks.jww", "ansi-template-a.jww"},
      {"ansi-template-a.jww", "unicode-non_block.jww"},
  };
  for (const auto& [from, to] : pairs) {
    SCOPED_TRACE(std::string(from) + " -> " + to);
    const std::string source = (SamplesDir() / from).string();
    const std::string destination = (SamplesDir() / to).string();
    LoadSource(source);
    LoadDestination(destination);
    ASSERT_EQ(List("ListBox1")->count(), 240);
    Click("Button3");
    Click("Button6");
    dialogs_.answer_yes = false;
    dialogs_.confirmations.clear();
    Click("Button9");
    ASSERT_EQ(dialogs_.confirmations.size(), 1);

    TJwwData standard;
    TJwwData drawing;
    ASSERT_TRUE(standard.Load(source));
    ASSERT_TRUE(drawing.Load(destination));
    SlotSelection all;
    for (int s = 17; s <= 256; ++s) all.ColorSlots.push_back(s);
    for (int s = 17; s <= 32; ++s) all.LineTypeSlots.push_back(s);
    int colors = 0;
    int line_types = 0;
    for (const SlotChange& c : ChangesOfCopy(standard, drawing, all).Changes) {
      ++(c.Kind == SlotKind::Color ? colors : line_types);
    }
    const QString first = dialogs_.confirmations.front().split(QLatin1Char('\n')).front();
    EXPECT_TRUE(first.endsWith(QStringLiteral("（内容が変わるのは線色 %1 件・線種 %2 件）。").arg(colors).arg(line_types)))
        << first.toStdString();
  }
}

TEST_F(DifferencesTest, TheConfirmationWarnsOfNamesTheDestinationCannotHold) {
  SlotDrawing unicode;
  unicode.version = 700;
  unicode.form = StringForm::Unicode;
  unicode.values = SlotHeaderValues("uni", 3, StringForm::Unicode);
  unicode.values.SxfColors[17].Name = JwwString::Utf16(u"𠮷野家の色");
  LoadSource(WriteDrawing("unicode.jww", unicode));
  LoadDestination(destination_);
  List("CheckListBox1")->SetTicked(0, true);
  List("CheckListBox1")->SetTicked(1, true);
  dialogs_.answer_yes = false;

  Click("Button9");

  ASSERT_EQ(dialogs_.confirmations.size(), 1);
  const QStringList lines = dialogs_.confirmations.front().split(QStringLiteral("\n"));
  const qsizetype warning = lines.indexOf(QStringLiteral(
      "注意：コピー先は Shift-JIS 形式の図面のため、次の名前は文字が失われます："));
  ASSERT_GE(warning, 0);
  EXPECT_EQ(lines.value(warning + 1), QStringLiteral("　線色 17：𠮷野家の色 → ?野家の色"));
  EXPECT_EQ(lines.value(warning + 2), QString());  // slot 18's ASCII name survives
}

TEST_F(DifferencesTest, EachPathBoxTellsItsDrawingsVersionFormAndObjects) {
  LoadSource(source_);
  LoadDestination(destination_);
  EXPECT_EQ(Edit("Edit1")->toolTip(), QString::fromStdString(source_) +
                                          QStringLiteral("\nバージョン 4.20・Shift-JIS・図形 5 個"));
  EXPECT_EQ(Edit("Edit2")->toolTip(), QString::fromStdString(destination_) +
                                          QStringLiteral("\nバージョン 7.00・Shift-JIS・図形 4 個"));

  WriteFile(dir_.file("broken.jww"), {'n', 'o', 't'});
  LoadDestination(dir_.file("broken.jww"));
  EXPECT_FALSE(Edit("Edit2")->toolTip().contains(QStringLiteral("バージョン")));
}

}  // namespace
}  // namespace tessaly::test
