// The copy command and the selection buttons of the source lists.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "jww/convert.h"
#include "jww/slotdiff.h"
#include "text/platform.h"
#include "window/corepath.h"
#include "window/form/Unit1.h"
#include "window/notices/confirmation.h"
#include "window/notices/failurewording.h"
#include "window/side/slotlist.h"

namespace tessaly::window {
namespace {

QChar UpperAscii(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 'a' + 'A') : c;
}

// Only the letters A to Z are compared without case; paths are not resolved.
bool SamePathText(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

constexpr char16_t kNoSource[] = u"コピー元のJWW図面ファイルを指定して下さい。";
constexpr char16_t kNoDestination[] = u"コピー先のJWW図面ファイルを指定して下さい。";

}  // namespace

void TForm1::Button9Click() {
  if (destination_->InFolderMode()) {
    ConvertFolder();
    return;
  }
  struct Check {
    bool failed;
    const char16_t* notice;
    QWidget* focus;
  };
  const QString source_path = source_->PathBox()->text();
  const QString destination_path = destination_->PathBox()->text();
  const SlotSelection selection = source_->Ticked();
  const Check checks[] = {
      {source_path.isEmpty(), kNoSource, source_->ChooseButton()},
      {destination_path.isEmpty(), kNoDestination, destination_->ChooseButton()},
      {SamePathText(source_path, destination_path) ||
           SameFile(CorePath(source_path), CorePath(destination_path)),
       u"コピー元とコピー先のJWW図面ファイルが同じになっています。確認して下さい。",
       destination_->ChooseButton()},
      {!source_->IsLoaded(), kNoSource, source_->ChooseButton()},
      {!destination_->IsLoaded(), kNoDestination, destination_->ChooseButton()},
      {selection.empty(), u"コピーする線色・線種設定にチェックを入れて下さい。", source_->ColorList()},
  };
  for (const Check& check : checks) {
    if (!check.failed) continue;
    Notice(QString::fromUtf16(check.notice));
    check.focus->setFocus();
    return;
  }
  CopyPreview preview = PreviewCopy(*source_->Document(), *destination_->Document(),
                                    destination_->Usage(), selection);
  TakeChanges(preview, ChangesOfCopy(*source_->Document(), *destination_->Document(), selection));
  // Whatever the answer, the focus leaves 変換: the Return that closes the box or the
  // notice after it must not reach 変換 and start it again.
  source_->ColorList()->setFocus();
  if (!dialogs_.Confirm(this, ConfirmationText(preview))) return;
  const std::string path = CorePath(destination_->LoadedPath());
  auto convert = [&](bool make_backup) {
    return ConvertDestination(*source_->Document(), *destination_->Document(), path, selection, make_backup,
                              [this](ConvertStep step) {
                                Status(step == ConvertStep::Backup
                                           ? QStringLiteral("コピー先のJWW図面ファイルをバックアップ中です")
                                           : QStringLiteral("JWW図面を変換・保存中です"));
                              });
  };
  // A backup this window made earlier in the session still holds the drawing as it
  // was before the first conversion: another would replace it with a converted one.
  const bool backup_kept = destination_->Backup().HoldsOriginalOf(path);
  ConvertResult result = convert(!backup_kept);
  if (result.BackupWouldReplaceSource) {
    Status(QStringLiteral("バックアップがコピー元を上書きするため変換を中止しました"));
    Notice(QStringLiteral("コピー先のバックアップファイル(%1)がコピー元のJWW図面ファイルと同じです。"
                          "コピー元を別の名前にコピーしてから変換して下さい。")
               .arg(WindowPath(result.BackupPath)));
    return;
  }
  if (result.BackupFailed) {
    // Nothing has been written yet; going on without a backup is the user's call.
    const FailureWords words = WordFailure(result.Reason);
    if (!dialogs_.Ask(this,
                      QStringLiteral("バックアップファイルを作成できませんでした。\n%1\n\n"
                                     "バックアップなしで変換を続けますか？")
                          .arg(words.Text),
                      words.Details)) {
      Status(QStringLiteral("バックアップできなかったため変換を中止しました"));
      return;
    }
    result = convert(false);
  }
  if (result.ChangedOnDisk) {
    // The drawing in memory is older than the file: saving it would throw away what
    // another program wrote.
    Status(QStringLiteral("コピー先のJWW図面ファイルが変更されていたため保存しませんでした"));
    Notice(QStringLiteral("コピー先のJWW図面ファイルは読み込んだ後に変更されています。"
                          "変換した図面は保存していません。"));
    if (dialogs_.Ask(this, QStringLiteral("コピー先のJWW図面ファイルを再読込しますか？"))) {
      Button10Click();
    }
    return;
  }
  if (!result.Saved) {
    // The file is as it was: the save writes a new file and renames it into place.
    const QString failed = QStringLiteral("JWW図面を変換中にエラーしました。確認して下さい。");
    Status(failed);
    const FailureWords words = WordFailure(result.Reason);
    Notice(failed + QStringLiteral("\n") + words.Text, words.Details);
    return;
  }
  ConversionDone(selection, result, backup_kept);
}

// The destination side shows the drawing as saved, and the user learns what was
// written and where the drawing as it was before is kept.
void TForm1::ConversionDone(const SlotSelection& selection, const ConvertResult& result,
                            bool backup_kept) {
  const QString path = destination_->LoadedPath();
  KeptBackup& kept = destination_->Backup();
  if (result.BackupMade) kept.Remember(*destination_->Document()->DiskStamp, result.BackupPath);
  if (backup_kept) kept.Remember(*destination_->Document()->DiskStamp, kept.Path());
  if (!result.BackupMade && !backup_kept) kept.Forget();
  const QString backup_name =
      QFileInfo(WindowPath(result.BackupMade ? result.BackupPath : kept.Path())).fileName();
  const bool shown = OpenSide(*destination_, path);
  Status(QStringLiteral("JWW図面を変換完了しました"));
  QString backup_line;
  if (result.BackupMade) {
    backup_line = QStringLiteral("バックアップ: %1").arg(backup_name);
  } else if (backup_kept) {
    backup_line = QStringLiteral("バックアップ: %1（最初の変換前の図面をそのまま残しています）")
                      .arg(backup_name);
  } else {
    backup_line = QStringLiteral("バックアップは作成していません。");
  }
  Notice(QStringLiteral("JWW図面を変換しました。\n%1\n線色 %2 件、線種 %3 件をコピーしました。\n%4%5")
             .arg(path)
             .arg(selection.ColorSlots.size())
             .arg(selection.LineTypeSlots.size())
             .arg(backup_line, shown ? QString() : QStringLiteral("\n保存した図面を再読込できませんでした。")));
}

void TForm1::Button3Click() { source_->TickAll(SlotKind::Color, true); }
void TForm1::Button4Click() { source_->TickUsed(SlotKind::Color); }
void TForm1::Button5Click() { source_->TickAll(SlotKind::Color, false); }
void TForm1::Button12Click() { source_->TickSelected(SlotKind::Color, true); }
void TForm1::Button13Click() { source_->TickSelected(SlotKind::Color, false); }
void TForm1::Button6Click() { source_->TickAll(SlotKind::LineType, true); }
void TForm1::Button7Click() { source_->TickUsed(SlotKind::LineType); }
void TForm1::Button8Click() { source_->TickAll(SlotKind::LineType, false); }
void TForm1::Button14Click() { source_->TickSelected(SlotKind::LineType, true); }
void TForm1::Button15Click() { source_->TickSelected(SlotKind::LineType, false); }

}  // namespace tessaly::window
