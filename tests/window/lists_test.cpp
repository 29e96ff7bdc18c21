// Choosing and loading drawings, the slot lists and the selection buttons.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <filesystem>
#include <functional>

#include "formfixture.h"
#include "jww/globals.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Compared with the shown notice as a whole, so any change to the program's wording, even a space,
// has to be made here too.
const QString kVersionNotice = QStringLiteral("このJWW図面ファイルのバージョンは 4.20未満ですので指定出来ません");

// Google Test builds a new fixture for each test, so ticks, selections and loaded sides never
// carry over from one test to the next.
class ListsTest : public FormTest {
 protected:
  // The drawings are only written here, not loaded. Show() brings up a form with both sides empty,
  // which some tests check first, and each test then loads the sides it needs.
  void SetUp() override {
    source_ = WriteDrawing("source.jww", SourceDrawing());
    destination_ = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
    Show();
  }
  // Gives selected rows, not ticked ones, counted from 0 and in ascending order. The order of
  // clicking therefore doesn't matter when the result is compared with a literal vector.
  std::vector<int> SelectedRows(const char* list) {
    std::vector<int> rows;
    for (int r = 0; r < List(list)->count(); ++r) {
      if (List(list)->item(r)->isSelected()) rows.push_back(r);
    }
    return rows;
  }
  // Replaces the selection instead of adding to it. The list must be loaded first and each row
  // must exist, because item() gives a null pointer for a row outside the list. No mouse event is
  // involved, so this doesn't exercise the click handling; ClickAt does that.
  void Select(const char* list, std::initializer_list<int> rows) {
    List(list)->clearSelection();
    for (int r : rows) List(list)->item(r)->setSelected(true);
  }
  // The point is in the viewport's coordinates, as CheckRect and visualRect give them. sendEvent
  // delivers at once, so the effect of the click can be checked as soon as this returns.
  void ClickAt(QWidget* viewport, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF p(at);
    QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    // The button state of a release describes the moment after it, hence NoButton here where the
    // press has LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
  }

  std::string source_;
  std::string destination_;
};

TEST_F(ListsTest, LoadingASideFillsItsListsAndSaysWhatToDoNext) {
  LoadSource(source_);
  EXPECT_EQ(Edit("Edit1")->text(), QString::fromStdString(source_));
  // The colour list starts at slot 17, so row r shows slot r + 17: row 0 is slot 17 and row 239 is
  // slot 256, as the name srcc256 below confirms.
  EXPECT_EQ(List("CheckListBox1")->count(), 240);
  EXPECT_EQ(List("CheckListBox2")->count(), 16);
  EXPECT_EQ(List("CheckListBox1")->item(0)->text(), QStringLiteral("赤：RGB=(255,0,0)　N=3(0)"));
  EXPECT_TRUE(List("CheckListBox2")->item(0)->text().startsWith(QStringLiteral("srcl17：(")));
  EXPECT_TRUE(List("CheckListBox2")->item(0)->text().endsWith(QStringLiteral(")　N=1(0)")));
  // Ten characters reach just past the name: seven for srcc256, one for the full-width colon and
  // two for RG. The colour values of this slot stay out of the check.
  EXPECT_EQ(List("CheckListBox1")->item(239)->text().left(10), QStringLiteral("srcc256：RG"));
  EXPECT_TRUE(TickedRows("CheckListBox1").empty());
  EXPECT_EQ(StatusText(), QStringLiteral("コピー先となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
  // Loading a source must not switch the images on; the same flag is checked again once the
  // destination is loaded.
  EXPECT_FALSE(Globals().BindImagesEnabled);

  LoadDestination(destination_);
  EXPECT_EQ(List("ListBox1")->count(), 240);
  EXPECT_EQ(List("ListBox2")->count(), 16);
  EXPECT_TRUE(List("ListBox1")->item(0)->text().endsWith(QStringLiteral("N=1(0)")));
  EXPECT_TRUE(List("ListBox2")->item(1)->text().endsWith(QStringLiteral("N=1(0)")));
  EXPECT_EQ(StatusText(), QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい"));
  // The destination's images went to the scratch folder.
  EXPECT_TRUE(Globals().BindImagesEnabled);
  // The path is made by plain joining, so TempFolder has to end with a separator. Checking the
  // size also catches an image that was written empty or cut short.
  EXPECT_EQ(ReadFile(Globals().TempFolder + "pic.bmp").size(), 3000u);

  // A new source leaves the destination's lists and scratch files alone, and the
  // status bar still says what to do with both drawings there.
  LoadSource(source_);
  EXPECT_EQ(List("ListBox1")->count(), 240);
  EXPECT_EQ(StatusText(), QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい"));
  EXPECT_TRUE(fs::exists(Globals().TempFolder + "pic.bmp"));
  // Still one image: loading the source again neither clears the destination's entry nor adds a
  // second one.
  EXPECT_EQ(Globals().BindImages.size(), 1u);
  EXPECT_TRUE(dialogs_.notices.empty());
}

TEST_F(ListsTest, HorizontalExtentIsTheWidestTextMeasuredWithTheListsFont) {
  LoadSource(source_);
  LoadDestination(destination_);
  // Layout and scroll bar ranges may still be waiting in the event queue. Without this the
  // viewport width and the maximum read below could be out of date.
  QApplication::processEvents();
  struct Case {
    const char* list;
    int extra;  // beside the text: check box or margins, and the picture
  };
  // The lists with check boxes need 20 pixels beside the text and the plain ones 4; the picture
  // adds 14 for colours and 30 for line types. CheckListBox2 thus comes to 50 and ListBox1 to 18.
  for (const Case& c : {Case{"CheckListBox1", 20 + 14}, Case{"CheckListBox2", 20 + 30},
                        Case{"ListBox1", 4 + 14}, Case{"ListBox2", 4 + 30}}) {
    SCOPED_TRACE(c.list);
    window::SlotList* list = List(c.list);
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int r = 0; r < list->count(); ++r) {
      // Each row is measured because with a proportional font the text with the most characters
      // need not be the widest.
      widest = std::max(widest, metrics.horizontalAdvance(list->item(r)->text()));
    }
    // The slot number's column holds "256" and a gap.
    const int number = metrics.horizontalAdvance(QStringLiteral("256")) + 4;
    EXPECT_EQ(list->HorizontalExtent(), widest + c.extra + number);
    // The scroll bar covers just the part that doesn't fit: an extent of 500 in a viewport of 300
    // gives a maximum of 200. An extent of 250 would give -50, which becomes 0, no scrolling.
    const int hidden = list->HorizontalExtent() - list->viewport()->width();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), std::max(0, hidden));
  }
}

// Rows must show the font's descent (the underscore of "Color_27") and keep a pixel
// between the check boxes of neighbouring rows, whatever the font's size.
TEST_F(ListsTest, RowsAreAsHighAsTheFontAndCheckBoxesNeverTouch) {
  // The same list goes through all three sizes, a smaller one after a larger one and then a much
  // larger one, so row heights left over from the previous font would show up.
  for (const int pixels : {13, 10, 24}) {
    SCOPED_TRACE(pixels);
    window::SlotList* list = List("CheckListBox1");
    QFont font = list->font();
    font.setPixelSize(pixels);
    list->setFont(font);
    LoadSource(source_);
    QApplication::processEvents();
    const QFontMetrics metrics(font);
    const QRect row0 = list->visualRect(list->model()->index(0, 0));
    const QRect row1 = list->visualRect(list->model()->index(1, 0));
    EXPECT_GE(row0.height(), metrics.ascent() + metrics.descent());
    // QRect::bottom() is the last pixel row inside the rectangle, so + 1 means that the rows meet
    // with neither a gap nor an overlap.
    EXPECT_EQ(row1.top(), row0.bottom() + 1);
    // With + 2 at least one pixel row stays free: if the first box ends at y = 15, the next may
    // start at 17 at the earliest, leaving 16 blank.
    EXPECT_GE(list->CheckRect(1).top(), list->CheckRect(0).bottom() + 2);
    EXPECT_TRUE(row0.contains(list->CheckRect(0)));
  }
}

// Slots of real drawings are mostly unnamed and alike: only the number tells the rows
// apart, and it is all that differs between two such rows.
TEST_F(ListsTest, EachRowShowsItsSlotNumberBeforeThePicture) {
  for (const bool checkable : {true, false}) {
    SCOPED_TRACE(checkable);
    // A list of its own, without the form, so that its rows can be made exactly alike, which the
    // drawings' slots are not.
    window::SlotList list(nullptr, checkable);
    list.resize(300, 200);
    const window::SlotRowView same{QStringLiteral("：RGB=(0,0,0)　N=0(0)"), true, Qt::black, {}};
    list.SetRows(std::vector<window::SlotRowView>(3, same));
    list.show();
    QApplication::processEvents();
    auto picture_of = [&](int row) {
      return list.viewport()->grab(list.visualRect(list.model()->index(row, 0))).toImage();
    };
    const QImage first = picture_of(0);
    const QImage second = picture_of(1);
    // Images of different sizes never compare equal. Without this check the first comparison below
    // could pass, and the second fail, merely because of the row heights.
    ASSERT_EQ(first.size(), second.size());
    // The cast is unchecked: it relies on SlotList having a SlotRowDelegate as its item delegate,
    // in both the checkable and the plain form.
    const auto* delegate = static_cast<window::SlotRowDelegate*>(list.itemDelegate());
    // The row is cut where the picture begins. The left part, with the number, must differ between
    // the two rows; the rest, picture and text, must match pixel for pixel.
    const int number_end = delegate->PictureLeft();
    EXPECT_NE(first.copy(0, 0, number_end, first.height()), second.copy(0, 0, number_end, second.height()));
    const int rest = first.width() - number_end;
    EXPECT_EQ(first.copy(number_end, 0, rest, first.height()),
              second.copy(number_end, 0, rest, second.height()));
  }
}

TEST_F(ListsTest, TheSourceHeadingsCountTheTickedRows) {
  QLabel* colours = Find<QLabel>("Label3");
  QLabel* types = Find<QLabel>("Label5");
  EXPECT_EQ(colours->text(), QStringLiteral("◆線色"));  // nothing loaded yet
  EXPECT_EQ(types->text(), QStringLiteral("◆線種"));
  LoadSource(source_);
  EXPECT_EQ(colours->text(), QStringLiteral("◆線色 0/240"));
  EXPECT_EQ(types->text(), QStringLiteral("◆線種 0/16"));

  window::SlotList* list = List("CheckListBox1");
  // Each step starts from the ticks the one before it left, so the order matters. All 240 are
  // ticked, then only row 0; the click adds row 4 (2), the space bar takes it away again (1), the
  // selected rows 5 to 7 are added (4), and the last button clears everything (0).
  const std::pair<std::function<void()>, QString> steps[] = {
      {[&] { Click("Button3"); }, QStringLiteral("◆線色 240/240")},
      {[&] { Click("Button4"); }, QStringLiteral("◆線色 1/240")},
      {[&] { ClickAt(list->viewport(), list->CheckRect(4).center()); }, QStringLiteral("◆線色 2/240")},
      {[&] {
         // Keys go to the list itself, while mouse events go to its viewport, as Qt's scroll areas
         // receive them.
         QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         // The space bar acts on the current row, so that row is set first.
         list->setCurrentRow(4);
         QApplication::sendEvent(list, &space);
       },
       QStringLiteral("◆線色 1/240")},
      {[&] { Select("CheckListBox1", {5, 6, 7}); Click("Button12"); }, QStringLiteral("◆線色 4/240")},
      {[&] { Click("Button5"); }, QStringLiteral("◆線色 0/240")},
  };
  for (const auto& [step, heading] : steps) {
    step();
    EXPECT_EQ(colours->text(), heading);
  }
  // The two headings count separately: ticking every line type leaves the colours at 0.
  Click("Button6");
  EXPECT_EQ(types->text(), QStringLiteral("◆線種 16/16"));
  EXPECT_EQ(colours->text(), QStringLiteral("◆線色 0/240"));
  // A new drawing comes without ticks.
  LoadSource(source_);
  EXPECT_EQ(types->text(), QStringLiteral("◆線種 0/16"));
}

// Row 1 is the telling case. It holds slot 18, which is in use but has N=0(0) inside its name, and
// it must stay unticked because the choice goes by the row's text.
TEST_F(ListsTest, UsedOnTicksEveryRowWithoutNZeroInItsText) {
  LoadSource(source_);
  Click("Button4");
  // Slot 18 is used, but its name holds N=0(0).
  EXPECT_EQ(TickedRows("CheckListBox1"), std::vector<int>{0});
  Click("Button7");
  EXPECT_EQ(TickedRows("CheckListBox2"), std::vector<int>{0});

  Click("Button3");
  EXPECT_EQ(TickedRows("CheckListBox1").size(), 240u);
  // Starting from 240 ticks shows that the button also removes ticks from rows that don't qualify,
  // instead of only adding some.
  Click("Button4");
  EXPECT_EQ(TickedRows("CheckListBox1"), std::vector<int>{0});
  Click("Button5");
  EXPECT_TRUE(TickedRows("CheckListBox1").empty());
  Click("Button6");
  EXPECT_EQ(TickedRows("CheckListBox2").size(), 16u);
  Click("Button8");
  EXPECT_TRUE(TickedRows("CheckListBox2").empty());
}

TEST_F(ListsTest, SelectedOnAndOffActOnTheSelectedRowsOnly) {
  LoadSource(source_);
  // With no selection the button must do nothing, rather than fall back to all rows or to the
  // current one.
  Click("Button12");  // nothing selected
  EXPECT_TRUE(TickedRows("CheckListBox1").empty());

  Select("CheckListBox1", {2, 3, 7});
  Click("Button12");
  EXPECT_EQ(TickedRows("CheckListBox1"), (std::vector<int>{2, 3, 7}));
  // Row 3 is ticked and row 100 is not. Switching off clears the first and leaves the second as it
  // was, so a button that toggled would be caught by row 100.
  Select("CheckListBox1", {3, 100});
  Click("Button13");
  EXPECT_EQ(TickedRows("CheckListBox1"), (std::vector<int>{2, 7}));

  // Rows 0 and 15 are the first and the last of the 16, so a loop that stops one row early is
  // noticed.
  Select("CheckListBox2", {0, 15});
  Click("Button14");
  EXPECT_EQ(TickedRows("CheckListBox2"), (std::vector<int>{0, 15}));
  Select("CheckListBox2", {15});
  Click("Button15");
  EXPECT_EQ(TickedRows("CheckListBox2"), std::vector<int>{0});
  EXPECT_EQ(TickedRows("CheckListBox1"), (std::vector<int>{2, 7}));
}

TEST_F(ListsTest, CheckBoxClickAndSpaceToggleOneRowAndKeepTheSelection) {
  LoadSource(source_);
  window::SlotList* list = List("CheckListBox1");
  // Rows 1 and 2 are selected beforehand so that a click on the check box of row 5 can be seen to
  // leave the selection alone.
  Select("CheckListBox1", {1, 2});

  ClickAt(list->viewport(), list->CheckRect(5).center());
  EXPECT_EQ(TickedRows("CheckListBox1"), std::vector<int>{5});
  EXPECT_EQ(SelectedRows("CheckListBox1"), (std::vector<int>{1, 2}));
  ClickAt(list->viewport(), list->CheckRect(5).center());
  EXPECT_TRUE(TickedRows("CheckListBox1").empty());

  // A click on the text selects and ticks nothing.
  ClickAt(list->viewport(), list->CheckRect(4).center() + QPoint(80, 0));
  EXPECT_TRUE(TickedRows("CheckListBox1").empty());
  EXPECT_EQ(SelectedRows("CheckListBox1"), std::vector<int>{4});

  // Extended selection: Ctrl adds a row.
  ClickAt(list->viewport(), list->CheckRect(6).center() + QPoint(80, 0), Qt::ControlModifier);
  EXPECT_EQ(SelectedRows("CheckListBox1"), (std::vector<int>{4, 6}));

  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(list, &space);
  // Two rows are selected but just one gets a tick: the space bar follows the current row, not the
  // selection. The expected row is read from the list rather than written as a number.
  EXPECT_EQ(TickedRows("CheckListBox1"), std::vector<int>{list->currentRow()});
  EXPECT_EQ(SelectedRows("CheckListBox1"), (std::vector<int>{4, 6}));
}

TEST_F(ListsTest, ADrawingBelowVersion420IsRefusedWithANotice) {
  LoadSource(source_);
  // The tick on row 3 is a marker: if refusing the destination reloaded or reset the source side,
  // it would be gone at the end.
  Select("CheckListBox1", {3});
  Click("Button12");
  SlotDrawing old = DestinationDrawing(StringForm::ShiftJis);
  // The version is a whole number, so 410 lies below the limit of 420, which the notice writes as
  // 4.20.
  old.version = 410;
  const std::string path = WriteDrawing("old.jww", old);

  LoadDestination(path);

  EXPECT_EQ(dialogs_.notices, QStringList{kVersionNotice});
  EXPECT_EQ(StatusText(),
            QStringLiteral("コピー先のJWW図面ファイルはバージョン4.20未満のため指定出来ませんでした"));
  // The refused path must not stay in the box, or the box would name a drawing whose slots are not
  // in the lists.
  EXPECT_TRUE(Edit("Edit2")->text().isEmpty());
  EXPECT_EQ(List("ListBox1")->count(), 0);
  EXPECT_EQ(List("ListBox2")->count(), 0);
  // The other side is untouched.
  EXPECT_EQ(Edit("Edit1")->text(), QString::fromStdString(source_));
  EXPECT_EQ(TickedRows("CheckListBox1"), std::vector<int>{3});
}

// A drawing that cannot be read empties its side, and the user learns which file,
// why (in the reader's words) and which side is now empty.
TEST_F(ListsTest, AFileThatDoesNotLoadEmptiesTheSideAndSaysWhy) {
  // Writes the first half under another name. The good file stays whole, since later cases load it
  // again.
  const auto cut_in_half = [this](const std::string& good) {
    std::vector<uint8_t> cut = ReadFile(good);
    cut.resize(cut.size() / 2);
    const std::string path = dir_.file("cut.jww");
    WriteFile(path, cut);
    return path;
  };
  const auto not_a_drawing = [this](const std::string&) {
    const std::string path = dir_.file("notes.jww");
    const std::string text = "shopping list\n";
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
  };
  // Loads the copy before deleting it, so that the destination box already holds the path when the
  // reload button is clicked. The other makers only prepare a file and leave the loading to the
  // loop.
  const auto deleted_after_loading = [this](const std::string& good) {
    const std::string path = dir_.file("gone.jww");
    fs::copy_file(good, path, fs::copy_options::overwrite_existing);
    LoadDestination(path);
    fs::remove(path);
    return path;
  };
  struct UnreadableCase {
    const char* name;
    bool destination;
    // Makes the file to load from a whole drawing; gives its path.
    std::function<std::string(const std::string&)> make;
    const char* sentence;  // a part of the Japanese explanation
    const char* detail;    // a part of the technical details
    bool by_reload;        // 再読込 rather than a double click on the box
  };
  const UnreadableCase cases[] = {
      {"cut destination", true, cut_in_half, "途中で切れています", "unexpected end of file", false},
      {"cut source", false, cut_in_half, "途中で切れています", "unexpected end of file", false},
      {"not a drawing", true, not_a_drawing, "JWW図面ファイルではありません", "位置: 0x0", false},
      {"deleted before 再読込", true, deleted_after_loading, "ファイルが見つかりません", "No such file", true},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are filled anew for each case. Otherwise an empty list could be left over from
    // the previous case, and the check that the other side keeps its 240 rows would mean nothing.
    LoadSource(source_);
    LoadDestination(destination_);
    const std::string path = c.make(c.destination ? destination_ : source_);
    // Cleared after make(), which may itself load a drawing, so that the single notice counted
    // below comes from the load under test.
    dialogs_.notices.clear();
    dialogs_.details.clear();

    if (c.by_reload) {
      Click("Button10");
    } else {
      c.destination ? LoadDestination(path) : LoadSource(path);
    }

    // An ASSERT rather than an EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(dialogs_.notices.size(), 1);
    const QString notice = dialogs_.notices.front();
    const QString name = QString::fromStdString(fs::path(path).filename().string());
    const QString start = QStringLiteral("JWW図面ファイルを読み込めませんでした。\n%1\n").arg(name);
    EXPECT_TRUE(notice.startsWith(start)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8(c.sentence))) << notice.toStdString();
    // The file name is exempt because it is in Latin letters, such as cut.jww. The full path and
    // the reader's English message belong in the details, which are checked next.
    EXPECT_FALSE(HasEnglishWord(notice, {name})) << notice.toStdString();
    // The technical side is there for whoever wants it.
    const QString details = dialogs_.details.front();
    EXPECT_TRUE(details.contains(QString::fromStdString(path))) << details.toStdString();
    EXPECT_TRUE(details.contains(QString::fromUtf8(c.detail))) << details.toStdString();
    EXPECT_EQ(StatusText(), c.destination
                                ? QStringLiteral("コピー先のJWW図面ファイルを読み込めませんでした")
                                : QStringLiteral("コピー元のJWW図面ファイルを読み込めませんでした"));
    EXPECT_TRUE(Edit(c.destination ? "Edit2" : "Edit1")->text().isEmpty());
    EXPECT_EQ(List(c.destination ? "ListBox1" : "CheckListBox1")->count(), 0);
    EXPECT_EQ(List(c.destination ? "ListBox2" : "CheckListBox2")->count(), 0);
    // The other side still shows its drawing.
    EXPECT_EQ(List(c.destination ? "CheckListBox1" : "ListBox1")->count(), 240);
    // The image came from the destination that was loaded before the failure, so emptying that
    // side has to drop the entry and delete the scratch file as well.
    if (c.destination) {
      EXPECT_TRUE(Globals().BindImages.empty());
      EXPECT_FALSE(fs::exists(Globals().TempFolder + "pic.bmp"));
    }
  }
}

TEST_F(ListsTest, DoubleClickLoadsOnlyAnExistingDrawingName) {
  // A whole drawing under a wrong extension: its content would load, so only the name can be the
  // reason for refusing it.
  fs::copy_file(source_, dir_.file("plan.jww.bak"));
  const std::string refused[] = {"", dir_.file("missing.jww"), dir_.file("plan.jww.bak")};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    LoadSource(path);
    EXPECT_EQ(List("CheckListBox1")->count(), 0);
    EXPECT_EQ(Edit("Edit1")->text(), QString::fromStdString(path));  // left as it stands
  }
  EXPECT_TRUE(dialogs_.notices.empty());
  // The extension is matched without regard to case, so .JWW counts as a drawing.
  fs::copy_file(source_, dir_.file("PLAN.JWW"));
  LoadSource(dir_.file("PLAN.JWW"));
  EXPECT_EQ(List("CheckListBox1")->count(), 240);
}

// The status bar always says what to do next with the sides as they are: a
// destination alone asks for a source.
TEST_F(ListsTest, TheStatusAsksForWhatIsMissing) {
  // The reverse of the usual order: the destination comes first, so the request for a source can
  // appear.
  LoadDestination(destination_);
  EXPECT_EQ(StatusText(), QStringLiteral("コピー元となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
  LoadSource(source_);
  EXPECT_EQ(StatusText(), QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい"));
}

TEST_F(ListsTest, TheFileDialogOpensAtTheBoxsFileAndLoadsWhatIsChosen) {
  fs::copy_file(source_, dir_.file("PLAN.JWW"));
  // The fake dialog answers with this path and notes where it was opened as the folder, a bar and
  // the file name.
  dialogs_.chosen = QString::fromStdString(dir_.file("PLAN.JWW"));
  Click("Button1");
  // Nothing chosen yet: the user's Documents, no name.
  EXPECT_EQ(dialogs_.opened_in, QStringList{places_.DocumentsFolder + QStringLiteral("|")});
  EXPECT_EQ(Edit("Edit1")->text(), dialogs_.chosen);
  EXPECT_EQ(List("CheckListBox1")->count(), 240);

  // Cancelled, or not a drawing's extension: nothing changes.
  fs::copy_file(source_, dir_.file("other.jww.bak"));
  // The empty string stands for a cancelled dialog. The wrong extension has to come last, because
  // the status text checked after the loop is the one it leaves.
  for (const QString& chosen : {QString(), QString::fromStdString(dir_.file("other.jww.bak"))}) {
    dialogs_.chosen = chosen;
    Click("Button1");
    EXPECT_EQ(Edit("Edit1")->text(), QString::fromStdString(dir_.file("PLAN.JWW")));
  }
  EXPECT_EQ(dialogs_.opened_in.back(), QString::fromStdString(dir_.path().string()) + QStringLiteral("|PLAN.JWW"));
  EXPECT_EQ(StatusText(), QStringLiteral("other.jww.bak はJWW図面ファイル(*.jww)ではないため読み込みませんでした"));

  // The destination's first dialog opens where the source is.
  dialogs_.chosen = QString::fromStdString(destination_);
  Click("Button2");
  // Nothing follows the bar: only the folder is taken from the source, not its file name.
  EXPECT_EQ(dialogs_.opened_in.back(), QString::fromStdString(dir_.path().string()) + QStringLiteral("|"));
  EXPECT_EQ(Edit("Edit2")->text(), dialogs_.chosen);
  EXPECT_EQ(List("ListBox1")->count(), 240);
  EXPECT_TRUE(dialogs_.notices.empty());
}

TEST_F(ListsTest, ReloadWithAnEmptyDestinationBoxAsksForTheFile) {
  Click("Button10");
  EXPECT_EQ(dialogs_.notices, QStringList{QStringLiteral("コピー先のJWW図面ファイルを指定して下さい。")});
  // Asking the form, not the application, for its focus widget works even when the window isn't
  // the active one, as may happen in a test run. Button2 is the one that opens the destination's
  // file dialog.
  EXPECT_EQ(Form().focusWidget(), Find("Button2"));
}

// A drawing with bytes that reading never reached (here 40 after its last section)
// still fills its side, so that a source can still give its slots, and a notice says
// that it is damaged and where reading stopped; for the destination it adds that it
// will not be converted.
TEST_F(ListsTest, ADamagedDrawingLoadsWithANoticeThatSaysWhereReadingStopped) {
  for (const bool destination : {false, true}) {
    SCOPED_TRACE(destination ? "destination" : "source");
    dialogs_.notices.clear();
    dialogs_.details.clear();
    std::vector<uint8_t> bytes = ReadFile(destination ? destination_ : source_);
    // The drawing itself stays complete, so all 240 rows can still be filled; the 40 extra bytes
    // are the number the details must report as unread.
    bytes.insert(bytes.end(), 40, 0);
    const std::string damaged = dir_.file(destination ? "damaged-dest.jww" : "damaged-src.jww");
    WriteFile(damaged, bytes);

    destination ? LoadDestination(damaged) : LoadSource(damaged);

    EXPECT_EQ(Edit(destination ? "Edit2" : "Edit1")->text(), QString::fromStdString(damaged));
    EXPECT_EQ(List(destination ? "ListBox1" : "CheckListBox1")->count(), 240);
    ASSERT_EQ(dialogs_.notices.size(), 1);
    const QString notice = dialogs_.notices.front();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("このJWW図面ファイルは破損しています"))) << notice.toStdString();
    EXPECT_FALSE(HasEnglishWord(notice)) << notice.toStdString();
    const QString details = dialogs_.details.front();
    EXPECT_TRUE(details.contains(QStringLiteral("位置: 0x"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("読めなかった部分: 40 バイト"))) << details.toStdString();
    // Compares two truth values, so it checks both ways: the sentence must be there for the
    // destination and must be missing for the source.
    EXPECT_EQ(notice.contains(QStringLiteral("コピー先として変換することは出来ません")), destination);
  }
  // A whole drawing brings no notice.
  dialogs_.notices.clear();
  LoadDestination(destination_);
  EXPECT_TRUE(dialogs_.notices.empty());
}

}  // namespace
}  // namespace tessaly::test
