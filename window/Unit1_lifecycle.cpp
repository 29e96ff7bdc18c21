// Start and close of the window, the settings file, notices and the status bar.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QShowEvent>
#include <QStatusBar>

#include "jww/format.h"
#include "jww/globals.h"
#include "text/scratchfolder.h"
#include "window/Unit1.h"
#include "window/panels.h"
#include "window/settingsfile.h"
#include "window/slotlist.h"

namespace tessaly::window {

// Qt may show the window several times, but the start-up work belongs to the first show alone. A
// spontaneous event comes from the window system, for example when a minimized window is restored.
// Were FormShow to run again then, it would replace the loaded drawings with empty ones and put
// the saved settings back over the user's changes.
void TForm1::showEvent(QShowEvent* event) {
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    FormShow();
  }
  QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A widget can get more than one close event. The flag keeps a second one from writing the
  // settings file and releasing the drawings again.
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  event->accept();
}

void TForm1::FormShow() {
  ClearBindImages();
  Globals().BindImagesEnabled = false;
  scratch_folder_ = MakeWindowScratchFolder(places_);
  // An empty path means that no folder was made. Adding the slash to it regardless would give "/",
  // the root of the file system, so NoScratchFolder() stands in.
  Globals().TempFolder =
      scratch_folder_.empty() ? NoScratchFolder() : scratch_folder_.string() + "/";
  source_ = std::make_unique<TJwwData>();
  destination_ = std::make_unique<TJwwData>();
  Globals().DefaultPenColor = 1;
  Globals().DefaultPenStyle = 1;
  if (const auto settings = ReadSettingsFile(places_.SettingsFile)) ApplySettings(*settings);
  for (SlotList* list : {CheckListBox1, CheckListBox2, ListBox1, ListBox2}) list->SetRows({});
  CheckListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  CheckListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
  Status(QStringLiteral("コピー元となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
}

void TForm1::FormClose() {
  // The folder of an installed program's per-user settings may not exist yet.
  QDir().mkpath(QFileInfo(places_.SettingsFile).absolutePath());
  WriteSettingsFile(places_.SettingsFile, CurrentSettings());
  for (const char* picture : {"tmp.bmp", "$IMGTEMP.BMP"}) {
    QFile::remove(places_.ProgramFolder + QString::fromLatin1(picture));
  }
  // Both pointers are null when the window closes without having been shown, hence the tests.
  // ReleaseSide comes before reset() because it works on a side whose drawing still exists, and
  // the scratch folder goes last, after both drawings are gone.
  if (destination_) ReleaseSide(Side::Destination);
  if (source_) ReleaseSide(Side::Source);
  destination_.reset();
  source_.reset();
  ClearBindImages();
  RemoveWindowScratchFolder(places_, scratch_folder_);
  scratch_folder_.clear();
}

void TForm1::Button11Click() { close(); }

void TForm1::ApplySettings(const WindowSettings& s) {
  move(s.Left, s.Top);
  // The file holds the size with the frame, the widget's size is without it. CurrentSettings adds
  // the same two constants, so saving and loading leave the window as it was. A stored width below
  // kFrameWidth gives 0 instead of a negative size.
  resize(std::max(0, s.Width - kFrameWidth), std::max(0, s.Height - kFrameHeight));
  Panel1->resize(s.SourceColumnWidth, Panel1->height());
  Panel2->resize(s.DestinationColumnWidth, Panel2->height());
  ArrangeAligned(this, rect());
  CheckListBox1->resize(CheckListBox1->width(), s.SourceColorListHeight);
  Panel1->Arrange();
  ListBox1->resize(ListBox1->width(), s.DestinationColorListHeight);
  Panel2->Arrange();
  Edit1->setText(s.SourcePath);
  Edit2->setText(s.DestinationPath);
  // setText leaves the cursor at the end, which would scroll a long path out of view at its start.
  Edit1->setCursorPosition(0);
  Edit2->setCursorPosition(0);
}

WindowSettings TForm1::CurrentSettings() const {
  WindowSettings s;
  s.Left = x();
  s.Top = y();
  s.Width = width() + kFrameWidth;
  s.Height = height() + kFrameHeight;
  s.SourceColumnWidth = Panel1->width();
  s.DestinationColumnWidth = Panel2->width();
  s.SourceColorListHeight = CheckListBox1->height();
  s.DestinationColorListHeight = ListBox1->height();
  s.SourcePath = Edit1->text();
  s.DestinationPath = Edit2->text();
  return s;
}

void TForm1::Notice(const QString& text) { dialogs_.Notice(this, text); }

void TForm1::Status(const QString& text) {
  StatusBar1->showMessage(text);
  // The steps that follow run without returning to the event loop.
  StatusBar1->repaint();
}

}  // namespace tessaly::window
