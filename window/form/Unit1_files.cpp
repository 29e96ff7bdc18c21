// Choosing, loading and reloading the two drawings.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "jww/vocabulary.h"
#include "window/form/Unit1.h"
#include "window/side/differences.h"

namespace tessaly::window {
namespace {

bool HasDrawingExtension(const QString& path) {
  return QFileInfo(path).suffix().toUpper() == QStringLiteral("JWW");
}

// A drawing not read to its end still shows its settings (a source can still give
// them), but the user learns that it is damaged and that it will not be written over.
QString DamagedNotice(bool destination, const TJwwData& doc) {
  QString text = QStringLiteral("このJWW図面ファイルは破損しています（最後まで読み込めませんでした）。");
  if (destination) {
    text += QStringLiteral("\nコピー先として変換することは出来ません。");
  }
  return text + QStringLiteral("\n") + QString::fromStdString(DamageError(doc));
}

}  // namespace

void TForm1::LoadSide(DrawingSide& side, const QString& path) {
  if (OpenSide(side, path)) SideLoaded(side);
}

// Whatever a load's outcome, the rows that differ are marked anew on both sides.
void TForm1::SidesChanged() {
  ShowDifferences(*source_, *destination_);
  UpdateFolderStandard();
}

// Loads the drawing into the side and fills its lists; true when the side shows it.
// A drawing that cannot be shown leaves the side empty, and the notice and the status
// bar say why.
bool TForm1::OpenSide(DrawingSide& side, const QString& path) {
  const SideLoad load = side.Load(path);
  switch (load.Result) {
    case SideLoad::Outcome::Loaded:
      return true;
    case SideLoad::Outcome::Unreadable:
      Status(QStringLiteral("%1のJWW図面ファイルを読み込めませんでした").arg(side.Name()));
      Notice(QStringLiteral("JWW図面ファイルを読み込めませんでした。\n%1\n理由: %2")
                 .arg(path, QString::fromStdString(load.Error)));
      return false;
    case SideLoad::Outcome::TooOld:
      Status(QStringLiteral("%1のJWW図面ファイルはバージョン4.20未満のため指定出来ませんでした")
                 .arg(side.Name()));
      Notice(QString::fromUtf8(kNoSlotTablesNotice));
      return false;
  }
  return false;
}

// What the user does next, now that the side shows its drawing.
void TForm1::SideLoaded(const DrawingSide& side) {
  const TJwwData& doc = *side.Document();
  const bool damaged = doc.UnreadBytes() != 0;
  if (side.IsSource()) {
    Status(QStringLiteral("コピー先となるJWW図面ファイルを[参照]ボタンで指定して下さい"));
  } else if (damaged) {
    Status(QStringLiteral("コピー先のJWW図面ファイルは破損しているため変換出来ません"));
  } else {
    Status(QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい"));
  }
  if (damaged) Notice(DamagedNotice(!side.IsSource(), doc));
}

void TForm1::ChooseFile(DrawingSide& side) {
  const QString current = side.PathBox()->text();
  QString folder;
  QString name;
  if (!current.isEmpty()) {
    const QFileInfo info(current);
    folder = info.path();
    name = info.fileName();
  }
  const QString chosen = dialogs_.OpenDrawing(this, folder, name, side.IsSource());
  if (chosen.isEmpty()) return;
  if (!HasDrawingExtension(chosen) && !(side.IsSource() && IsSheetPath(chosen))) return;
  LoadSide(side, chosen);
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

// The user goes on where the last run ended: the two drawings named in the settings
// file are loaded again when both are still there. A missing one stays in its box, so
// that the user sees which file it was, and the status bar says it is gone.
void TForm1::LoadRememberedDrawings() {
  QStringList missing;
  for (const DrawingSide* side : {source_, destination_}) {
    const QString path = side->PathBox()->text();
    if (!path.isEmpty() && !QFileInfo::exists(path)) {
      missing << QStringLiteral("%1のJWW図面ファイルが見つかりません: %2").arg(side->Name(), path);
    }
  }
  if (!missing.isEmpty()) {
    Status(missing.join(QStringLiteral("　")));
    return;
  }
  // A folder as the destination shows its table again, with or without a source.
  const QString destination = destination_->PathBox()->text();
  if (!destination.isEmpty() && QFileInfo(destination).isDir()) {
    const QString source = source_->PathBox()->text();
    if (!source.isEmpty()) LoadSide(*source_, source);
    ShowDestinationFolder(destination);
    return;
  }
  const auto remembered = [](const DrawingSide& side) {
    const QString path = side.PathBox()->text();
    return !path.isEmpty() && (HasDrawingExtension(path) || (side.IsSource() && IsSheetPath(path)));
  };
  if (!remembered(*source_) || !remembered(*destination_)) return;
  LoadSide(*source_, source_->PathBox()->text());
  LoadSide(*destination_, destination_->PathBox()->text());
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
