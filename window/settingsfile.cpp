/*
 * Turns the window's settings into text lines and back. Writing joins eight integers and two paths
 * in a fixed order; reading splits the content and picks each field by line index, so both
 * functions must agree on that order. Paths are Shift-JIS bytes in the file and QString in memory.
 */
#include "window/settingsfile.h"

#include <QFile>

#include <string>
#include <string_view>

#include "text/sjis.h"

namespace tessaly::window {
namespace {

constexpr int kLineCount = 10;

// Lines past the tenth are dropped and absent ones stay empty, so callers can index 0 to 9
// unchecked. "10\r\n\r\n30" gives "10", "", "30" and seven empty lines.
std::array<QByteArray, kLineCount> SplitLines(const QByteArray& content) {
  std::array<QByteArray, kLineCount> lines;
  qsizetype start = 0;
  for (int i = 0; i < kLineCount && start < content.size(); ++i) {
    qsizetype end = content.indexOf('\n', start);
    // A last line without a line feed runs to the end of the content.
    if (end < 0) end = content.size();
    QByteArray line = content.mid(start, end - start);
    if (line.endsWith('\r')) line.chop(1);
    lines[i] = line;
    start = end + 1;
  }
  return lines;
}

int32_t Number(const QByteArray& line) {
  return TextToInteger(std::string_view(line.constData(), static_cast<size_t>(line.size())));
}

QString PathFromSjis(const QByteArray& line) {
  return QString::fromStdString(ToUtf8(JwwString::Sjis(line.toStdString())));
}

QByteArray PathToSjis(const QString& path) {
  return QByteArray::fromStdString(FromUtf8(path.toStdString(), StringForm::ShiftJis).bytes);
}

}  // namespace

std::optional<WindowSettings> ReadSettingsFile(const QString& path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const std::array<QByteArray, kLineCount> line = SplitLines(file.readAll());
  WindowSettings s;
  s.Left = Number(line[0]);
  s.Top = Number(line[1]);
  s.Width = Number(line[2]);
  s.Height = Number(line[3]);
  s.SourceColumnWidth = Number(line[4]);
  s.DestinationColumnWidth = Number(line[5]);
  s.SourceColorListHeight = Number(line[6]);
  s.DestinationColorListHeight = Number(line[7]);
  s.SourcePath = PathFromSjis(line[8]);
  s.DestinationPath = PathFromSjis(line[9]);
  return s;
}

bool WriteSettingsFile(const QString& path, const WindowSettings& s) {
  QByteArray content;
  for (int32_t n : {s.Left, s.Top, s.Width, s.Height, s.SourceColumnWidth,
                    s.DestinationColumnWidth, s.SourceColorListHeight,
                    s.DestinationColorListHeight}) {
    content += QByteArray::number(n) + "\r\n";
  }
  content += PathToSjis(s.SourcePath) + "\r\n";
  content += PathToSjis(s.DestinationPath) + "\r\n";

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool ok = file.write(content) == content.size() && file.flush();
  file.close();
  // Closing can fail by itself, so the error is read after it, while ok still carries the results
  // of write and flush.
  ok = ok && file.error() == QFileDevice::NoError;
  // Truncation has already discarded the old content; without the removal a later read would take
  // a partial file for settings.
  if (!ok) QFile::remove(path);
  return ok;
}

}  // namespace tessaly::window
