// Choosing, loading and reloading the two drawings.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "jww/vocabulary.h"
#include "window/corepath.h"
#include "window/form/Unit1.h"
#include "window/notices/failurewording.h"
#include "window/side/differences.h"
#include "window/side/drawingpane.h"

namespace tessaly::window {
namespace {

bool HasDrawingExtension(const QString& path) {
  return QFileInfo(path).suffix().toUpper() == QStringLiteral("JWW");
}

// A drawing not read to its end still shows its settings (a source can still give
// them), but the user learns that it is damaged and that it will not be written over.
QString DamagedNotice(bool destination) {
  QString text = QStringLiteral("このJWW図面ファイルは破損しています（最後まで読み込めませんでした）。");
  if (destination) {
    text += QStringLiteral("\nコピー先として変換することは出来ません。");
  }
  return text;
}

}  // namespace

void TForm1::LoadSide(DrawingSide& side, const QString& path) {
  if (!OpenSide(side, path)) return;
  SideLoaded(side);
  Status(StateText());
}

// Whatever a load's outcome, the rows that differ are marked anew on both sides.
void TForm1::SidesChanged() {
  ShowDifferences(*source_, *destination_);
  PreviewConversion();
  UpdateFolderStandard();
}

// What the user does next, for the sides as they are now.
QString TForm1::StateText() const {
  // A pane that cannot show its drawing stays in words until the user acts on it.
  for (const DrawingSide* side : {source_, destination_}) {
    if (side->PaneShowsTrouble()) return CannotShowDrawingStatus(side->Name(), side->Pane()->Trouble());
  }
  if (!source_->IsLoaded()) {
    return QStringLiteral("コピー元となるJWW図面ファイルを[参照]ボタンで指定して下さい");
  }
  if (destination_->InFolderMode()) {
    return QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい");
  }
  if (!destination_->IsLoaded()) {
    return QStringLiteral("コピー先となるJWW図面ファイルを[参照]ボタンで指定して下さい");
  }
  if (destination_->Document()->UnreadBytes() != 0) {
    return QStringLiteral("コピー先のJWW図面ファイルは破損しているため変換出来ません");
  }
  return QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい");
}

QString TForm1::LoadFailureText(const DrawingSide& side, const SideLoad& load) const {
  if (load.Result == SideLoad::Outcome::BadSheet) {
    return QStringLiteral("%1の線色・線種の表を読み込めませんでした").arg(side.Name());
  }
  if (load.Result == SideLoad::Outcome::TooOld) {
    return QStringLiteral("%1のJWW図面ファイルはバージョン4.20未満のため指定出来ませんでした").arg(side.Name());
  }
  return QStringLiteral("%1のJWW図面ファイルを読み込めませんでした").arg(side.Name());
}

// Loads the drawing into the side and fills its lists; true when the side shows it.
// A drawing that cannot be shown leaves the side empty, and the notice and the status
// bar say why.
bool TForm1::OpenSide(DrawingSide& side, const QString& path) {
  const SideLoad load = side.Load(path);
  if (load.Loaded()) return true;
  Status(LoadFailureText(side, load));
  if (load.Result == SideLoad::Outcome::TooOld) {
    Notice(QString::fromUtf8(kNoSlotTablesNotice));
  } else if (load.Result == SideLoad::Outcome::BadSheet) {
    Notice(QStringLiteral("線色・線種の表を読み込めませんでした。\n%1").arg(QFileInfo(path).fileName()),
           load.SheetError);
  } else {
    const FailureWords words = WordFailure(load.Reason);
    Notice(QStringLiteral("JWW図面ファイルを読み込めませんでした。\n") + words.Text, words.Details);
  }
  return false;
}

// A drawing not read to its end is shown, and the user learns that it is damaged.
void TForm1::SideLoaded(const DrawingSide& side) {
  const TJwwData& doc = *side.Document();
  if (doc.UnreadBytes() == 0) return;
  Notice(DamagedNotice(!side.IsSource()),
         WordFailure(DamageFailure(doc, CorePath(side.LoadedPath()))).Details);
}

// The folder the file dialog opens in: the side's own drawing's, else the other
// side's, else the user's Documents.
void TForm1::ChooseFile(DrawingSide& side) {
  const DrawingSide& other = side.IsSource() ? *destination_ : *source_;
  const QString current = side.PathBox()->text();
  QString folder = places_.DocumentsFolder;
  QString name;
  if (!current.isEmpty()) {
    const QFileInfo info(current);
    folder = info.path();
    name = info.fileName();
  } else if (!other.PathBox()->text().isEmpty()) {
    folder = QFileInfo(other.PathBox()->text()).path();
  }
  const QString chosen = dialogs_.OpenDrawing(this, ShownPath(folder), name, side.IsSource());
  if (chosen.isEmpty()) return;
  if (!HasDrawingExtension(chosen) && !(side.IsSource() && IsSheetPath(chosen))) {
    Status(QStringLiteral("%1 はJWW図面ファイル(*.jww)ではないため読み込みませんでした")
               .arg(QFileInfo(chosen).fileName()));
    return;
  }
  LoadSide(side, ShownPath(chosen));
}

void TForm1::ReloadFromBox(DrawingSide& side) {
  const QString path = side.PathBox()->text();
  if (!side.IsSource() && !path.isEmpty() && QFileInfo(path).isDir()) {
    ShowDestinationFolder(path);
    return;
  }
  if (side.IsSource() && IsSheetPath(path) && QFileInfo(path).isFile()) {
    LoadSide(side, path);
    return;
  }
  if (path.isEmpty() || !QFileInfo::exists(path) || !HasDrawingExtension(path)) return;
  LoadSide(side, path);
}

// Why the side does not show the drawing its box remembers, or nothing when it does.
// The path stays in the box whatever happens, so that 再読込 or a double click can try
// again once the file is back or mended.
QString TForm1::LoadRemembered(DrawingSide& side) {
  const QString path = side.PathBox()->text();
  if (path.isEmpty()) return {};
  if (!QFileInfo::exists(path)) {
    return QStringLiteral("%1のJWW図面ファイルが見つかりません: %2").arg(side.Name(), path);
  }
  // A folder as the destination shows its table again.
  if (!side.IsSource() && QFileInfo(path).isDir()) {
    ShowDestinationFolder(path);
    return {};
  }
  if (!HasDrawingExtension(path) && !(side.IsSource() && IsSheetPath(path))) return {};
  const SideLoad load = side.Load(path);
  if (load.Loaded()) {
    SideLoaded(side);
    return {};
  }
  side.PathBox()->setText(path);
  return LoadFailureText(side, load) + QStringLiteral(": ") + path;
}

// The user goes on where the last run ended: each drawing named in the settings file
// is loaded again. One that is missing or cannot be read stays in its box, and the
// status bar says which and why, without a notice before the window is even seen.
void TForm1::LoadRememberedDrawings() {
  QStringList trouble;
  for (DrawingSide* side : {source_, destination_}) {
    const QString why = LoadRemembered(*side);
    if (!why.isEmpty()) trouble << why;
  }
  Status(trouble.isEmpty() ? StateText() : trouble.join(QStringLiteral("　")));
}

void TForm1::Button1Click() { ChooseFile(*source_); }
void TForm1::Button2Click() { ChooseFile(*destination_); }
void TForm1::Edit1DblClick() { ReloadFromBox(*source_); }
void TForm1::Edit2DblClick() { ReloadFromBox(*destination_); }

void TForm1::Button10Click() {
  const QString path = destination_->PathBox()->text();
  if (path.isEmpty()) {
    Notice(QStringLiteral("コピー先のJWW図面ファイルを指定して下さい。"));
    destination_->ChooseButton()->setFocus();
    return;
  }
  if (destination_->InFolderMode()) {
    ShowDestinationFolder(path);
    return;
  }
  LoadSide(*destination_, path);
}

}  // namespace tessaly::window
