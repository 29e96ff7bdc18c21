// What a run over a set of drawings did to each of them: changed, already matching
// (left untouched), restored, or failed with the reason in Japanese. Shown at the end
// of a run and saved as CSV for whoever hands the set over.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tessaly::window {

enum class SetRowResult { Changed, AlreadyMatching, Restored, Failed };

struct SetReportRow {
  QString Path;
  SetRowResult Result = SetRowResult::Failed;
  QString Reason;   // Japanese, for a failure
  QString Details;  // the technical English, for a failure
  QString Backup;   // the backup made (changed) or put back (restored)
};

struct SetReport {
  QString Title;  // 「変換」 or 「元に戻す」
  std::vector<SetReportRow> Rows;  // in the order of the set, those done
  size_t Total = 0;                // drawings in the set
  bool Cancelled = false;

  int Count(SetRowResult result) const;
  size_t NotDone() const { return Total - Rows.size(); }
};

// 「変更」, 「一致（変更なし）」, 「元に戻した」, 「失敗」.
QString ResultText(SetRowResult result);
// One line: 「変更 3 件・一致のため変更なし 2 件・失敗 1 件」, and what was not done
// after a cancel.
QString SummaryText(const SetReport& report);
// UTF-8 with a byte-order mark (a spreadsheet then reads the Japanese), CR LF, fields
// quoted where they hold a comma, a quote or a line break: ファイル,結果,理由,詳細,バックアップ.
QByteArray ReportCsv(const SetReport& report);

}  // namespace tessaly::window
