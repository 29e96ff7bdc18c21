/*
 * Turns a Failure into Japanese wording for a notice, a drawing pane and the status bar.
 * FailureSentence chooses by kind: faults of the drawing itself get a fixed sentence, while file
 * system kinds go on to SystemSentence, which for some of them also looks at whether the file was
 * being read or written. WordFailure puts the file's name before that sentence and gathers the
 * technical details separately. The two CannotShowDrawing functions use shorter reasons of their
 * own and tell only lack of memory apart from other failures. Nothing here keeps state.
 */
#include "window/notices/failurewording.h"

#include <QDir>
#include <QFileInfo>

#include "window/corepath.h"

namespace tessaly::window {
namespace {

// Any access other than Writing gets the reading wording.
bool Writing(const Failure& f) { return f.Access == FileAccess::Writing; }

// Reading and writing fail for different reasons in the user's eyes: a missing file
// against a missing folder, a file one may not read against a folder one may not
// write to.
QString SystemSentence(const Failure& f) {
  switch (f.Kind) {
    case FailureKind::NotFound:
      return Writing(f) ? QStringLiteral("保存先のフォルダが見つかりません。フォルダが移動または削除されていないか確認して下さい。")
                        : QStringLiteral("ファイルが見つかりません。ファイルが移動、名前の変更または削除されていないか確認して下さい。");
    case FailureKind::NoPermission:
      return Writing(f) ? QStringLiteral("このフォルダに書き込む権限がありません。書き込めるフォルダに図面ファイルをコピーしてから、もう一度実行して下さい。")
                        : QStringLiteral("このファイルを読む権限がありません。ファイルの持ち主か管理者に確認して下さい。");
    case FailureKind::ReadOnly:
      return QStringLiteral("読み取り専用の場所にあるため書き込めません。書き込めるフォルダに図面ファイルをコピーしてから、もう一度実行して下さい。");
    case FailureKind::DiskFull:
      return QStringLiteral("ディスクの空きが足りません。不要なファイルを削除して空きを作ってから、もう一度実行して下さい。");
    case FailureKind::IsFolder:
      return QStringLiteral("これはフォルダです。図面ファイルを指定して下さい。");
    case FailureKind::NotRegularFile:
      return QStringLiteral("これは通常のファイルではありません。図面ファイルを指定して下さい。");
    case FailureKind::NameTooLong:
      return QStringLiteral("ファイル名またはフォルダの場所が長すぎます。もっと短い場所に移してから、もう一度実行して下さい。");
    case FailureKind::Busy:
      return QStringLiteral("他のプログラムがこのファイルを使用中です。そのプログラムでファイルを閉じてから、もう一度実行して下さい。");
    case FailureKind::TooLarge:
      return QStringLiteral("ファイルが大きすぎるため扱えません。");
    // Takes SystemError and any kind without a sentence of its own, so the result is never empty.
    default:
      return Writing(f) ? QStringLiteral("システムのエラーのため書き込めませんでした。詳細を確認して下さい。")
                        : QStringLiteral("システムのエラーのため読み込めませんでした。詳細を確認して下さい。");
  }
}

// Base 16 without padding: an offset of 26 becomes "0x1a".
QString Hex(uint64_t offset) { return QStringLiteral("0x%1").arg(offset, 0, 16); }

}  // namespace

QString FailureSentence(const Failure& f) {
  switch (f.Kind) {
    case FailureKind::None:
      return {};
    case FailureKind::NotADrawing:
      return QStringLiteral("JWW図面ファイルではありません。Jw_cadで保存した図面ファイル（*.jww）を指定して下さい。");
    case FailureKind::VersionTooOld:
      // The version is the only value put into these sentences; the others are fixed texts.
      return QStringLiteral("古い形式（バージョン%1）の図面ファイルのため使えません。Jw_cadで開いて、新しい形式で保存し直して下さい。")
          .arg(QString::fromStdString(VersionText(f.Version)));
    case FailureKind::CutShort:
      return QStringLiteral("図面ファイルが途中で切れています。保存やコピーが最後まで済んでいない可能性があります。バックアップファイルがあれば、そちらを使って下さい。");
    case FailureKind::DamagedRecord:
      return QStringLiteral("図面ファイルの内容が壊れているため読み込めません。バックアップファイルがあれば、そちらを使って下さい。");
    case FailureKind::DamagedDrawing:
      return QStringLiteral("図面ファイルの一部が壊れていて、最後まで読み込めませんでした。上書きすると読めなかった部分が失われるため、変換出来ません。");
    case FailureKind::ChangedOnDisk:
      return QStringLiteral("読み込んだ後に他のプログラムで変更されています。[再読込]で読み込み直してから、もう一度実行して下さい。");
    case FailureKind::SameFile:
      return QStringLiteral("もう一方のファイルと同じファイルです。別のファイルを指定して下さい。");
    case FailureKind::OutOfMemory:
      return QStringLiteral("メモリが足りません。他のプログラムを閉じてから、もう一度実行して下さい。");
    // These kinds are listed rather than left to a default, so that a compiler that checks enum
    // switches can point out a new kind not handled here.
    case FailureKind::NotFound:
    case FailureKind::NoPermission:
    case FailureKind::ReadOnly:
    case FailureKind::DiskFull:
    case FailureKind::IsFolder:
    case FailureKind::NotRegularFile:
    case FailureKind::NameTooLong:
    case FailureKind::Busy:
    case FailureKind::TooLarge:
    case FailureKind::SystemError:
      return SystemSentence(f);
  }
  // Reached only by a value outside the cases above; without it the function would end with no
  // return value.
  return SystemSentence(f);
}

namespace {

QString WhyNotShown(const Failure& f) {
  return f.Kind == FailureKind::OutOfMemory ? QStringLiteral("メモリが足りません")
                                            : QStringLiteral("処理中にエラーが起きました");
}

}  // namespace

QString CannotShowDrawing(const Failure& f) {
  return QStringLiteral("図面を表示できません（%1）").arg(WhyNotShown(f));
}

// Ticking 図面表示 again hands the pane the drawing again.
QString CannotShowDrawingStatus(const QString& side, const Failure& f) {
  // Tests the same kind as WhyNotShown; change both together, or the advice no longer fits the
  // reason in the brackets.
  const QString next = f.Kind == FailureKind::OutOfMemory
                           ? QStringLiteral("他のプログラムを閉じてから[図面表示]を入れ直して下さい")
                           : QStringLiteral("[図面表示]を入れ直すと、もう一度表示します");
  // One arg call with all three texts fills the markers in a single pass, so a "%" inside one text
  // is not taken for a marker.
  return QStringLiteral("%1の%2。%3").arg(side, CannotShowDrawing(f), next);
}

FailureWords WordFailure(const Failure& f) {
  FailureWords words;
  // No failure gives two empty texts.
  if (!f) return words;
  const QString path = QDir::toNativeSeparators(WindowPath(f.Path));
  const QString name = QFileInfo(WindowPath(f.Path)).fileName();
  // Without a path there is no file name, and the sentence stands alone with no empty first line.
  words.Text = name.isEmpty() ? FailureSentence(f) : name + QLatin1Char('\n') + FailureSentence(f);

  QStringList details;
  if (!path.isEmpty()) details << QStringLiteral("ファイル: %1").arg(path);
  // Tests that an offset is present, not its value, so position 0 is listed too; a count of 0
  // unread bytes below is left out.
  if (f.Offset) details << QStringLiteral("位置: %1 バイト目").arg(Hex(*f.Offset));
  if (f.UnreadBytes) details << QStringLiteral("読めなかった部分: %1 バイト").arg(f.UnreadBytes);
  if (f.SystemError) {
    // The number goes in first: digits cannot contain a marker, so the second arg finds only the
    // %2 of the pattern.
    details << QStringLiteral("システムのエラー: %1 (%2)")
                   .arg(f.SystemError)
                   .arg(QString::fromLocal8Bit(SystemErrorText(f.SystemError)));
  }
  // Added unconditionally, so the details of a failure always have at least this line.
  details << QStringLiteral("内容: %1").arg(QString::fromStdString(f.Description()));
  words.Details = details.join(QLatin1Char('\n'));
  return words;
}

}  // namespace tessaly::window
