// The main window: the source drawing on the left, the destination on the right, the
// commands between them, the status bar along the bottom. The form coordinates the
// two sides (window/side/side.h), which own their controls and drawings, and runs the
// commands. Controls and handlers keep the names of the form (Button9, Button9Click,
// Edit1DblClick, FormShow ...).
#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "jww/convert.h"
#include "jww/jwwunit.h"
#include "window/layout/controls.h"
#include "window/notices/dialogs.h"
#include "window/settings/places.h"
#include "window/side/side.h"

class QPushButton;
class QStatusBar;

namespace tessaly::window {

class Panel;
class Splitter;
struct WindowSettings;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // The window's outer size is its client size and the classic frame around it (four
  // pixels each side, a caption of 23): the settings file keeps outer sizes.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;
  // The design width of the command column between the two sides.
  static constexpr int kCommandWidth = 74;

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

  // A folder of drawings as the destination (「フォルダ」).
  void ButtonFolderClick();

  // The documents while the window is open (null before FormShow and after FormClose).
  const TJwwData* SourceDocument() const { return source_->Document(); }
  const TJwwData* DestinationDocument() const { return destination_->Document(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Layout.
  void BuildLayout();
  void BuildCommandColumn();
  void ConnectHandlers();
  void SetLeastSize();

  // Settings file.
  void ApplySettings(const WindowSettings& settings);
  WindowSettings CurrentSettings() const;

  // Sides.
  void LoadSide(DrawingSide& side, const QString& path);
  bool OpenSide(DrawingSide& side, const QString& path);
  void SideLoaded(const DrawingSide& side);
  void ChooseFile(DrawingSide& side);
  void ReloadFromBox(DrawingSide& side);
  void LoadRememberedDrawings();
  QString LoadRemembered(DrawingSide& side);
  QString LoadFailureText(const DrawingSide& side, const SideLoad& load) const;
  void SidesChanged();
  QString StateText() const;

  // A folder as the destination (window/form/Unit1_folder.cpp).
  void ShowDestinationFolder(const QString& folder);
  void UpdateFolderStandard();
  void UpdateFolderTicks();
  void ConvertFolder();
  void RestoreFolder();
  void ChooseDropped(DrawingSide& side, const QString& path);

  // The copy command.
  void ConversionDone(const SlotSelection& selection, const ConvertResult& result,
                      bool backup_kept);

  void Notice(const QString& text, const QString& details = {});
  void Status(const QString& text);

  WindowPlaces places_;
  Dialogs& dialogs_;
  std::filesystem::path scratch_folder_;  // this window's own, inside TEMP when it can be
  // The drawings the last 変換 of a folder changed: what its 元に戻す puts back.
  std::vector<std::string> last_set_;
  bool shown_ = false;
  bool closed_ = false;

  // Panel1 and Panel2 of the form.
  DrawingSide* source_ = nullptr;
  DrawingSide* destination_ = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  Panel* Panel3 = nullptr;
  Splitter* Splitter1 = nullptr;
  Splitter* Splitter2 = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* Button10 = nullptr;
  QPushButton* Button11 = nullptr;
  QPushButton* ButtonRestore = nullptr;
};

}  // namespace tessaly::window
