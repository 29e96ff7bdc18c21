// 変換 and 元に戻す for a set of drawings: the work of one drawing (the core's, as the
// command line does it), and the run over the set behind a progress box.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "jww/convert.h"
#include "jww/setconvert.h"
#include "window/folder/setreport.h"
#include "window/folder/setrun.h"

class QWidget;

namespace tessaly::window {

// What is converted: the standard (a drawing or a slot sheet made into one), the
// ticked slots and the drawings, in the order of the table.
struct SetConversionPlan {
  TJwwData Standard;
  SlotSelection Selection;
  std::vector<std::string> Paths;  // as the core takes them
  bool FromSheet = false;  // the standard is a slot sheet: its names must fit each drawing
};

// The Japanese reason for a drawing of a set that was left as it was.
QString SetFailureText(SetFileFailure failure);

// The report row of one drawing.
SetReportRow ReportRowOf(const std::string& path, const SetFileResult& result);
SetReportRow RestoreRowOf(const std::string& path);

// Per drawing: loaded with its embedded images (into the process-wide image list and
// its scratch folder, released after each drawing), converted when a ticked slot
// changes it. The image list is one for the process, so the drawings are converted
// one after the other: the run uses ConversionJobs() threads.
SetWork ConversionWork(std::shared_ptr<const SetConversionPlan> plan);
unsigned ConversionJobs();
// Every core: for work that shares nothing between files.
unsigned AvailableJobs();
// Per drawing: its backup put back (the drawing it replaces becomes the backup).
// Touches no process-wide state, so it runs on every core.
SetWork RestoreWork(std::vector<std::string> paths);

// Names for the progress box and the report.
std::vector<QString> WindowPaths(const std::vector<std::string>& paths);

// Runs the work over the set behind a modal progress box with 中止, and returns the
// report once every file started is done.
SetReport RunSetWithProgress(QWidget* parent, const QString& title, const QString& verb,
                             const std::vector<std::string>& paths, unsigned jobs,
                             SetWork work);

}  // namespace tessaly::window
