// Drawings dropped from a file manager onto a side: one local drawing is chosen for
// the side it lands on, anything else is refused.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "formfixture.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<QMimeData> Files(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

QUrl Local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

// Where the system delivers a drag that is over `widget`: the widget itself or the
// nearest control around it that takes drops (a list takes them on its viewport).
QWidget* DropTarget(QWidget* widget) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
  while (widget && !widget->acceptDrops()) widget = widget->parentWidget();
  return widget;
}

// Drags the data over `widget` and lets it go when the drag is accepted; true when it
// was. The drop's own work runs once it is over, as after a real drop.
bool DragAndDrop(QWidget* widget, const QMimeData& data) {
  QWidget* target = DropTarget(widget);
  if (!target) return false;
  const QPoint at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QApplication::processEvents();
  return drop.isAccepted();
}

class DropTest : public FormTest {
 protected:
  void SetUp() override {
    source_ = WriteDrawing("source.JWW", SourceDrawing());
    destination_ = WriteDrawing("destination.jww", DestinationDrawing(StringForm::ShiftJis));
  }
  std::string source_;
  std::string destination_;
};

// Each part of a side takes the drop: its column (with the headings and buttons in
// it), its path box and both its lists; the other side is not chosen.
TEST_F(DropTest, ADrawingDroppedOnAnyPartOfASideIsChosenForThatSide) {
  struct Case {
    const char* part;
    bool source;
  };
  const Case cases[] = {
      {"Panel1", true},        {"Label3", true},   {"Button4", true},  {"Edit1", true},
      {"CheckListBox1", true}, {"CheckListBox2", true},
      {"Panel2", false},       {"Label6", false},  {"Edit2", false},   {"ListBox1", false},
      {"ListBox2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    ScratchDir program_folder;  // no settings file: both boxes start empty
    FakeDialogs dialogs;
    window::TForm1 form(
        window::PlacesIn(QString::fromStdString(program_folder.path().string()), QStringLiteral("tessaly")),
        dialogs);
    form.show();
    auto find = [&form](const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); };
    auto box = [&](const char* name) { return static_cast<QLineEdit*>(find(name))->text(); };
    auto rows = [&](const char* name) { return static_cast<window::SlotList*>(find(name))->count(); };
    const std::string& dropped = c.source ? source_ : destination_;
    EXPECT_TRUE(DragAndDrop(find(c.part), *Files({Local(dropped)})));
    EXPECT_EQ(box(c.source ? "Edit1" : "Edit2"), QString::fromStdString(dropped));
    EXPECT_EQ(rows(c.source ? "CheckListBox1" : "ListBox1"), 240);
    EXPECT_EQ(rows(c.source ? "CheckListBox2" : "ListBox2"), 16);
    // The other side is not chosen.
    EXPECT_TRUE(box(c.source ? "Edit2" : "Edit1").isEmpty());
    EXPECT_EQ(rows(c.source ? "ListBox1" : "CheckListBox1"), 0);
    form.close();
  }
}

// Only one local plain file whose name ends in .jww is taken; everything else is
// refused and changes nothing: local files in the status bar, which says why, other
// drags at once (the cursor says so).
TEST_F(DropTest, AnythingButOneLocalDrawingIsRefused) {
  Show();
  WriteFile(dir_.file("notes.txt"), {'x'});
  fs::create_directory(dir_.file("folder.jww"));
  auto text = std::make_unique<QMimeData>();
  text->setText(QString::fromStdString(source_));
  struct Case {
    const char* name;
    std::unique_ptr<QMimeData> data;
    const char* status;  // why, for local files; a text or a remote file never lands
    bool destination_takes_it = false;  // a folder of drawings
  };
  Case cases[] = {
      {"two drawings", Files({Local(source_), Local(destination_)}), "JWW図面ファイルは1つずつドロップして下さい"},
      {"a remote file", Files({QUrl(QStringLiteral("https://example.com/plan.jww"))}), nullptr},
      {"another kind of file", Files({Local(dir_.file("notes.txt"))}),
       "notes.txt はJWW図面ファイル(*.jww)ではないため読み込みませんでした"},
      {"a folder named like a drawing", Files({Local(dir_.file("folder.jww"))}), "folder.jww はファイルではありません",
       true},
      {"a drawing that is not there", Files({Local(dir_.file("gone.jww"))}), "gone.jww が見つかりません"},
      {"the path as text", std::move(text), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = StatusText();
    std::vector<const char*> parts = {"Panel1", "Edit1", "CheckListBox2"};
    if (!c.destination_takes_it) parts.insert(parts.end(), {"Edit2", "ListBox1"});
    for (const char* part : parts) {
      EXPECT_FALSE(DragAndDrop(Find(part), *c.data)) << part;
      EXPECT_EQ(StatusText(), c.status ? QString::fromUtf8(c.status) : before) << part;
    }
    EXPECT_TRUE(Edit("Edit1")->text().isEmpty());
    EXPECT_TRUE(Edit("Edit2")->text().isEmpty());
    EXPECT_EQ(List("CheckListBox1")->count(), 0);
  }
}

}  // namespace
}  // namespace tessaly::test
