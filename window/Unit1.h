// The main window: the source drawing on the left, the destination on the right, the
// commands between them, the status bar along the bottom. Controls and handlers keep
// the names of the form (Button9, Button9Click, Edit1DblClick, FormShow ...).
#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "jww/convert.h"
#include "jww/jwwunit.h"
#include "window/dialogs.h"
#include "window/keptbackup.h"
#include "window/places.h"
#include "window/side.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tessaly::window {

class Panel;
class SlotList;
class Splitter;
struct WindowSettings;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // The window's outer size is its client size and the classic frame around it (four
  // pixels each side, a caption of 23): the settings file keeps outer sizes.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;

  TForm1(const WindowPlaces& places, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  // Window events.
  void FormShow();
  void FormClose();
  void Panel1Resize();
  void Panel2Resize();
  void Panel3Resize();

  // File selection and reload.
  void Button1Click();
  void Button2Click();
  void Edit1DblClick();
  void Edit2DblClick();
  void Button10Click();

  // The copy command.
  void Button9Click();

  // Selection buttons of the colour list and of the line-type list.
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button12Click();
  void Button13Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button14Click();
  void Button15Click();

  void Button11Click();

  // Puts the destination's backup back; the drawing it replaces becomes the backup.
  void ButtonRestoreClick();

  // The documents while the window is open (null before FormShow and after FormClose).
  const TJwwData* SourceDocument() const { return source_.Document.get(); }
  const TJwwData* DestinationDocument() const { return destination_.Document.get(); }
  TJwwData* DestinationDocument() { return destination_.Document.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout.
  void BuildLayout();
  void BuildSourceColumn();
  void BuildDestinationColumn();
  void BuildCommandColumn();
  QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry, int pixel_size);
  QLineEdit* MakePathBox(QWidget* parent, const char* name);
  QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption,
                    const QRect& geometry);
  void ConnectHandlers();

  void ColumnResized(DrawingSide& side, const QWidget* path_bar);

  // Settings file.
  void ApplySettings(const WindowSettings& settings);
  WindowSettings CurrentSettings() const;

  // Sides.
  void LoadSide(DrawingSide& side, const QString& path);
  bool OpenSide(DrawingSide& side, const QString& path);
  void SideLoaded(const DrawingSide& side);
  static void ReleaseSide(DrawingSide& side);
  static void EmptySide(DrawingSide& side);
  static void FillLists(DrawingSide& side);
  void ChooseFile(DrawingSide& side);
  void ReloadFromBox(DrawingSide& side);
  void LoadRememberedDrawings();

  // The copy command.
  void ConversionDone(const SlotSelection& selection, const ConvertResult& result,
                      bool backup_kept);

  // Selection buttons.
  void TickAll(SlotList* list, bool ticked);
  void TickUsed(SlotList* list);
  void TickSelected(SlotList* list, bool ticked);

  void Notice(const QString& text);
  void Status(const QString& text);

  WindowPlaces places_;
  Dialogs& dialogs_;
  // Their widgets keep the names of the form: Edit1, CheckListBox1, CheckListBox2 and
  // Button1 on the source side; Edit2, ListBox1, ListBox2 and Button2 on the other.
  DrawingSide source_{SideRole::Source};
  DrawingSide destination_{SideRole::Destination};
  KeptBackup kept_backup_;  // of the destination, in this session
  std::filesystem::path scratch_folder_;  // this window's own, inside TEMP when it can be
  bool shown_ = false;
  bool closed_ = false;

  QStatusBar* StatusBar1 = nullptr;
  Panel* Panel1 = nullptr;
  Panel* Panel2 = nullptr;
  Panel* Panel3 = nullptr;
  Panel* Panel4 = nullptr;
  Panel* Panel5 = nullptr;
  Panel* Panel6 = nullptr;
  Panel* Panel7 = nullptr;
  Splitter* Splitter1 = nullptr;
  Splitter* Splitter2 = nullptr;
  Splitter* Splitter3 = nullptr;
  Splitter* Splitter4 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* Button10 = nullptr;
  QPushButton* Button11 = nullptr;
  QPushButton* ButtonRestore = nullptr;
  QPushButton* Button12 = nullptr;
  QPushButton* Button13 = nullptr;
  QPushButton* Button14 = nullptr;
  QPushButton* Button15 = nullptr;
};

// The one Japanese font the window's texts are drawn in: "ＭＳ ゴシック" is mapped to an
// installed Japanese Gothic font.
void SetUpFonts();

}  // namespace tessaly::window
