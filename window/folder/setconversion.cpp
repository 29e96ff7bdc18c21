/*
 * Turns the conversion or the restoring of many drawings into work that a set run can call by
 * index, and each result into a row of the report. ConversionWork and RestoreWork make the
 * function for one file, and RunSetWithProgress runs it over all paths behind a progress dialog
 * and returns the report. A failure in one file becomes a row with its reason in Japanese and the
 * core's own message as details.
 */
#include "window/folder/setconversion.h"

#include "jww/restore.h"
#include "jww/setrun.h"
#include "window/corepath.h"
#include "window/notices/failurewording.h"
#include "window/folder/setprogress.h"

namespace tessaly::window {

QString SetFailureText(SetFileFailure failure) {
  // There is no default case, so a compiler can warn when a new failure has no text. The return
  // after the switch covers a value outside the enumeration.
  switch (failure) {
    case SetFileFailure::None:
      return {};
    case SetFileFailure::CannotRead:
      return QStringLiteral("図面として読み込めません");
    case SetFileFailure::NoSlotTables:
      return QStringLiteral("バージョン4.20未満の図面です");
    case SetFileFailure::Damaged:
      return QStringLiteral("図面が壊れているため書き換えません");
    case SetFileFailure::ChangedOnDisk:
      return QStringLiteral("読み込んだ後に他のプログラムが変更しました");
    case SetFileFailure::BackupFailed:
      return QStringLiteral("バックアップファイルを作成できないため変換しませんでした");
    case SetFileFailure::BackupWouldReplaceSource:
      return QStringLiteral("バックアップがコピー元の図面を上書きするため変換しませんでした");
    case SetFileFailure::SaveFailed:
      return QStringLiteral("保存できませんでした（図面は元のままです）");
    case SetFileFailure::NameDoesNotFit:
      return QStringLiteral("コピー元の表の名前にこの図面の文字コードで書けない文字があるため変換しませんでした");
  }
  return {};
}

SetReportRow ReportRowOf(const std::string& path, const SetFileResult& result) {
  SetReportRow row;
  row.Path = WindowPath(path);
  switch (result.Outcome) {
    case SetFileOutcome::Changed:
      row.Result = SetRowResult::Changed;
      break;
    case SetFileOutcome::AlreadyMatching:
      row.Result = SetRowResult::AlreadyMatching;
      break;
    case SetFileOutcome::Failed:
      row.Result = SetRowResult::Failed;
      row.Reason = SetFailureText(result.Failure);
      // What the system said, in plain Japanese, when the core knows the kind.
      if (result.Reason) row.Reason += QStringLiteral("：") + FailureSentence(result.Reason);
      row.Details = QString::fromStdString(result.Error);
      break;
  }
  // A backup is named just for a changed drawing; a matching or failed one leaves the field empty.
  if (result.Outcome == SetFileOutcome::Changed) row.Backup = WindowPath(result.BackupPath);
  return row;
}

SetReportRow RestoreRowOf(const std::string& path) {
  const RestoreResult restored = RestoreFromBackup(path);
  SetReportRow row;
  row.Path = WindowPath(path);
  // The backup's name and the error text are filled in before the outcome is tested, so that a
  // failed row carries them too.
  row.Backup = WindowPath(BackupPathFor(path));
  row.Details = QString::fromStdString(restored.Error);
  if (!restored.Restored) {
    row.Result = SetRowResult::Failed;
    row.Reason = QStringLiteral("元に戻せませんでした");
    if (restored.Reason) row.Reason += QStringLiteral("：") + FailureSentence(restored.Reason);
    return row;
  }
  row.Result = SetRowResult::Restored;
  // Here Reason is a note on a successful row: the drawing is restored, but the state it had until
  // now lies under another name, which the user has to be told.
  if (!restored.KeptAt.empty()) {
    row.Reason = QStringLiteral("今までの図面はバックアップにできず %1 に残しました")
                     .arg(WindowPath(restored.KeptAt));
  }
  return row;
}

unsigned ConversionJobs() { return AvailableCores(); }

unsigned AvailableJobs() { return AvailableCores(); }

SetWork ConversionWork(std::shared_ptr<const SetConversionPlan> plan) {
  // The source's slots are prepared once for the whole set. The jobs may run on several threads at
  // the same time, so they share the plan and the prepared slots as const. The returned function
  // holds both pointers and can outlive the caller's plan.
  auto prepared = std::make_shared<const SlotStandard>(plan->Standard);
  return [plan, prepared](size_t i, unsigned) {
    const std::string& path = plan->Paths[i];
    return ReportRowOf(path, ConvertOneOfSet(plan->Standard, *prepared, path, plan->Selection,
                                                plan->FromSheet));
  };
}

SetWork RestoreWork(std::vector<std::string> paths) {
  // The function owns its list, and the run passes it nothing but an index. RunSetWithProgress
  // must therefore be given the same paths in the same order, or rows and files would not match.
  return [paths = std::move(paths)](size_t i, unsigned) { return RestoreRowOf(paths[i]); };
}

std::vector<QString> WindowPaths(const std::vector<std::string>& paths) {
  std::vector<QString> names;
  names.reserve(paths.size());
  for (const std::string& path : paths) names.push_back(WindowPath(path));
  return names;
}

SetReport RunSetWithProgress(QWidget* parent, const QString& title, const QString& verb,
                             const std::vector<std::string>& paths, unsigned jobs,
                             SetWork work) {
  SetRun run(WindowPaths(paths), jobs, std::move(work));
  // Made before the start, so that it is in place when the first file is done. It refers to the
  // run and is declared after it, so it is destroyed first.
  SetProgressDialog progress(parent, run, verb);
  run.Start();
  // A short set may be finished by now, and then no dialog is opened. Wait() is called in either
  // case, so that the report is taken from a run that has ended.
  if (!run.IsDone()) progress.exec();
  run.Wait();
  SetReport report = run.Report();
  report.Title = title;
  return report;
}

}  // namespace tessaly::window
