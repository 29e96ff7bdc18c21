// Start and close of the window, the settings file, notices and the status bar.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>

#include <algorithm>

#include "jww/globals.h"
#include "text/scratchfolder.h"
#include "window/corepath.h"
#include "window/form/Unit1.h"
#include "window/folder/foldertable.h"
#include "window/form/framepos.h"
#include "window/layout/panels.h"
#include "window/settings/settingsfile.h"
#include "window/side/slotlist.h"

namespace tessaly::window {
namespace {

// The available area (without task bars) of the screen that holds the point, or of
// the main screen.
QRect AvailableArea(QPoint point, QSize least) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), least);
}

// The outer rectangle the window takes for a stored one: no larger than the available
// area of its screen, no smaller than the least size (unless the screen is), and
// moved to lie wholly inside that area.
QRect FitOnScreen(int32_t left, int32_t top, int32_t width, int32_t height, QSize least) {
  const QRect area = AvailableArea(QPoint(left, top), least);
  const int w = std::clamp<int>(width, std::min(least.width(), area.width()), area.width());
  const int h = std::clamp<int>(height, std::min(least.height(), area.height()), area.height());
  const int x = std::clamp<int>(left, area.left(), area.left() + area.width() - w);
  const int y = std::clamp<int>(top, area.top(), area.top() + area.height() - h);
  return QRect(x, y, w, h);
}

}  // namespace

void TForm1::showEvent(QShowEvent* event) {
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    FormShow();
  }
  QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  event->accept();
}

void TForm1::FormShow() {
  // The list starts empty; its files, if any, belong to whoever made them.
  Globals().BindImages.clear();
  Globals().BindImagesEnabled = false;
  scratch_folder_ = MakeWindowScratchFolder(places_);
  Globals().TempFolder =
      scratch_folder_.empty() ? NoScratchFolder() : scratch_folder_.string() + "/";
  source_->CreateDocument();
  destination_->CreateDocument();
  Globals().DefaultPenColor = 1;
  Globals().DefaultPenStyle = 1;
  // A file's missing lines keep the design values.
  if (const auto settings = ReadSettingsFile(places_.SettingsFile, CurrentSettings())) {
    ApplySettings(*settings);
  }
  LoadRememberedDrawings();
}

void TForm1::FormClose() {
  // The folder of an installed program's per-user settings may not exist yet.
  QDir().mkpath(QFileInfo(places_.SettingsFile).absolutePath());
  WriteSettingsFile(places_.SettingsFile, CurrentSettings());
  for (const char* picture : {"tmp.bmp", "$IMGTEMP.BMP"}) {
    QFile::remove(places_.ProgramFolder + QString::fromLatin1(picture));
  }
  // No drawing of a destination folder is read on another thread any longer.
  destination_->Folders()->StopReading();
  destination_->FreeDocument();
  source_->FreeDocument();
  Globals().BindImages.clear();
  RemoveWindowScratchFolder(places_, scratch_folder_);
  scratch_folder_.clear();
}

void TForm1::Button11Click() { close(); }

void TForm1::ApplySettings(const WindowSettings& s) {
  const QRect outer = FitOnScreen(s.Left, s.Top, s.Width, s.Height,
                                  minimumSize() + QSize(kFrameWidth, kFrameHeight));
  resize(outer.width() - kFrameWidth, outer.height() - kFrameHeight);
  MoveFrameTo(this, outer.topLeft());
  // The file keeps the sizes the user chose; the window shows them as far as its room
  // allows, no part smaller than its least size.
  SetChosenSize(source_, {std::max(s.SourceColumnWidth, source_->minimumWidth()), source_->height()});
  SetChosenSize(destination_,
                {std::max(s.DestinationColumnWidth, destination_->minimumWidth()), destination_->height()});
  // The middle column's width is not kept: what the window leaves it, as far as its
  // design width, so that a window saved wider than its columns gives the extra to them.
  const int middle = width() - Splitter1->width() - Splitter2->width() - s.SourceColumnWidth -
                     s.DestinationColumnWidth;
  SetChosenSize(Panel3, {std::clamp(middle, Panel3->minimumWidth(), std::max(Panel3->minimumWidth(), kCommandWidth)),
                         Panel3->height()});
  ArrangeAligned(this, rect());
  for (auto [side, height] : {std::pair{source_, s.SourceColorListHeight},
                              std::pair{destination_, s.DestinationColorListHeight}}) {
    SlotList* list = side->ColorList();
    SetChosenSize(list, {list->width(), std::max(height, list->minimumHeight())});
    side->Arrange();
  }
  source_->PathBox()->setText(ShownPath(s.SourcePath));
  destination_->PathBox()->setText(ShownPath(s.DestinationPath));
  destination_->Folders()->SetRecursive(s.DestinationRecursive);
}

WindowSettings TForm1::CurrentSettings() const {
  WindowSettings s;
  // A maximised window keeps the place and size it goes back to.
  const QRect client = isMaximized() ? normalGeometry() : geometry();
  const QPoint frame_offset = geometry().topLeft() - pos();
  s.Left = client.x() - frame_offset.x();
  s.Top = client.y() - frame_offset.y();
  s.Width = client.width() + kFrameWidth;
  s.Height = client.height() + kFrameHeight;
  // What the user chose, not what a small window squeezes it to.
  s.SourceColumnWidth = ChosenSize(source_).width();
  s.DestinationColumnWidth = ChosenSize(destination_).width();
  s.SourceColorListHeight = ChosenSize(source_->ColorList()).height();
  s.DestinationColorListHeight = ChosenSize(destination_->ColorList()).height();
  s.SourcePath = source_->PathBox()->text();
  s.DestinationPath = destination_->PathBox()->text();
  s.DestinationRecursive = destination_->InFolderMode() && destination_->Folders()->Recursive();
  return s;
}

void TForm1::Notice(const QString& text, const QString& details) { dialogs_.Notice(this, text, details); }

void TForm1::Status(const QString& text) {
  StatusBar1->showMessage(text);
  // The steps that follow run without returning to the event loop.
  StatusBar1->repaint();
}

}  // namespace tessaly::window
