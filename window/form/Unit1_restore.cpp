// The command that puts the destination's backup back.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "jww/convert.h"
#include "jww/restore.h"
#include "window/form/Unit1.h"
#include "window/corepath.h"
#include "window/notices/failurewording.h"

namespace tessaly::window {

void TForm1::ButtonRestoreClick() {
  if (destination_->InFolderMode()) {
    RestoreFolder();
    return;
  }
  const QString path = destination_->PathBox()->text();
  if (path.isEmpty()) {
    Notice(QStringLiteral("コピー先のJWW図面ファイルを指定して下さい。"));
    destination_->ChooseButton()->setFocus();
    return;
  }
  const std::string local = CorePath(path);
  const QString backup = WindowPath(BackupPathFor(local));
  if (!QFileInfo(backup).isFile()) {
    Notice(QStringLiteral("バックアップファイルがありません。\n%1").arg(backup));
    return;
  }
  // The risky answer is Yes: it replaces the drawing on disk.
  if (!dialogs_.Ask(this, QStringLiteral("コピー先のJWW図面ファイルをバックアップの内容に戻します。\n%1\n"
                                         "← %2\n\n今の図面はバックアップとして残ります。よろしいですか？")
                              .arg(path, backup))) {
    return;
  }
  const RestoreResult result = RestoreFromBackup(local);
  if (!result.Restored) {
    Status(QStringLiteral("コピー先のJWW図面ファイルを元に戻せませんでした"));
    const FailureWords words = WordFailure(result.Reason);
    Notice(QStringLiteral("コピー先のJWW図面ファイルを元に戻せませんでした。\n") + words.Text, words.Details);
    return;
  }
  // The backup now holds the drawing that was replaced, not the one from before this
  // session's first conversion: a later conversion backs up afresh.
  destination_->Backup().Forget();
  if (!result.KeptAt.empty()) {
    Notice(QStringLiteral("コピー先のJWW図面ファイルを元に戻しましたが、今までの図面をバックアップに"
                          "出来ませんでした。\n今までの図面: %1\n%2")
               .arg(WindowPath(result.KeptAt), FailureSentence(result.Reason)),
           WordFailure(result.Reason).Details);
  }
  if (OpenSide(*destination_, path)) {
    SideLoaded(*destination_);
    Status(QStringLiteral("コピー先のJWW図面ファイルをバックアップから元に戻しました"));
  }
}

}  // namespace tessaly::window
