/*
 * Turns the rows of a finished or cancelled run into text, either a one-line summary or a CSV
 * table. Both take their wording of a result from the row's enum value and leave the report
 * unchanged. A CSV line is built field by field, so quoting is decided for each field separately.
 */
#include "window/folder/setreport.h"

#include <QStringList>

namespace tessaly::window {
namespace {

QString CsvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
    return text;
  }
  QString quoted = text;
  // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
  // too: a"b,c becomes "a""b,c".
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList& fields) {
  QStringList out;
  for (const QString& field : fields) out << CsvField(field);
  return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

}  // namespace

int SetReport::Count(SetRowResult result) const {
  int n = 0;
  for (const SetReportRow& row : Rows) n += row.Result == result ? 1 : 0;
  return n;
}

QString ResultText(SetRowResult result) {
  switch (result) {
    case SetRowResult::Changed:
      return QStringLiteral("変更");
    case SetRowResult::AlreadyMatching:
      return QStringLiteral("一致（変更なし）");
    case SetRowResult::Restored:
      return QStringLiteral("元に戻した");
    case SetRowResult::Failed:
      return QStringLiteral("失敗");
  }
  // Reached only by a value outside the enum. Without a default label, compilers can warn when a
  // new result has no case.
  return {};
}

QString SummaryText(const SetReport& report) {
  QStringList parts;
  if (const int n = report.Count(SetRowResult::Changed)) parts << QStringLiteral("変更 %1 件").arg(n);
  if (const int n = report.Count(SetRowResult::AlreadyMatching)) {
    parts << QStringLiteral("一致のため変更なし %1 件").arg(n);
  }
  if (const int n = report.Count(SetRowResult::Restored)) parts << QStringLiteral("元に戻した %1 件").arg(n);
  // The other counts are left out when zero; failures are shown even at 0, so the line is not
  // empty for an empty report.
  parts << QStringLiteral("失敗 %1 件").arg(report.Count(SetRowResult::Failed));
  QString text = parts.join(QStringLiteral("・"));
  if (report.Cancelled) {
    // With 10 drawings in the set and 4 rows delivered, this says 6.
    text += QStringLiteral("（中止しました：未処理 %1 件）").arg(report.NotDone());
  }
  return text;
}

QByteArray ReportCsv(const SetReport& report) {
  QString text = CsvLine({QStringLiteral("ファイル"), QStringLiteral("結果"), QStringLiteral("理由"),
                          QStringLiteral("詳細"), QStringLiteral("バックアップ")});
  for (const SetReportRow& row : report.Rows) {
    text += CsvLine({row.Path, ResultText(row.Result), row.Reason, row.Details, row.Backup});
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace tessaly::window
