#include "window/settings/settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/sjis.h"

namespace tessaly::window {
namespace {

// Ten lines, then an eleventh (whether each side shows its drawing), a twelfth
// (whether a destination folder includes its subfolders) and a thirteenth (whether
// the two sides scroll together), which a reader of the ten-line form never looks at.
constexpr size_t kLineCount = 13;
constexpr size_t kDrawingLine = 10;  // 0-based: the eleventh
constexpr size_t kLinkLine = 12;     // the thirteenth
constexpr size_t kNumberLines = 8;
constexpr size_t kRecurseLine = 11;  // the twelfth
constexpr size_t kPositionLines = 2;  // left and top; the other number lines are sizes

// The lines the file holds, at most eleven; a line cut short by the end of the file
// counts, one that is not there at all does not.
std::vector<QByteArray> SplitLines(const QByteArray& content) {
  std::vector<QByteArray> lines;
  qsizetype start = 0;
  while (lines.size() < kLineCount && start < content.size()) {
    qsizetype end = content.indexOf('\n', start);
    if (end < 0) end = content.size();
    QByteArray line = content.mid(start, end - start);
    if (line.endsWith('\r')) line.chop(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The whole file when it is a plain file of at most kMaxSettingsFileBytes; a larger
// one is never read further than that.
std::optional<QByteArray> SmallFileContent(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray content = file.read(kMaxSettingsFileBytes + 1);
  if (file.error() != QFileDevice::NoError || content.size() > kMaxSettingsFileBytes) {
    return std::nullopt;
  }
  return content;
}

// "0", "-0", " 00 ": a zero that was written as one, not a text that reads as 0.
bool IsWrittenZero(const QByteArray& line) {
  QByteArray digits = line.trimmed();
  if (digits.startsWith('-') || digits.startsWith('+')) digits.remove(0, 1);
  return !digits.isEmpty() && digits.count('0') == digits.size();
}

// The value of a number line, or nothing when the line is empty or not a number.
std::optional<int32_t> Number(const QByteArray& line) {
  const int32_t n = TextToInteger(std::string_view(line.constData(), static_cast<size_t>(line.size())));
  if (n == 0 && !IsWrittenZero(line)) return std::nullopt;
  return n;
}

// A path that code page 932 cannot hold is written as UTF-8 behind a byte-order mark.
// Such a line never reads as a path of its own in Shift-JIS: 0xEF 0xBB is no character
// of code page 932, so a program that reads every path line as Shift-JIS finds no file
// there and treats the path as unusable, and a line that does hold a Shift-JIS path
// never starts with the mark.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

QString PathFromLine(const QByteArray& line) {
  if (line.startsWith(QByteArray(kUtf8Mark.data(), static_cast<qsizetype>(kUtf8Mark.size())))) {
    return QString::fromUtf8(line.mid(static_cast<qsizetype>(kUtf8Mark.size())));
  }
  return QString::fromStdString(ToUtf8(JwwString::Sjis(line.toStdString())));
}

QByteArray PathToLine(const QString& path) {
  const std::string utf8 = path.toStdString();
  const std::string sjis = FromUtf8(utf8, StringForm::ShiftJis).bytes;
  if (ToUtf8(JwwString::Sjis(sjis)) == utf8) return QByteArray::fromStdString(sjis);
  return QByteArray::fromStdString(std::string(kUtf8Mark) + utf8);
}

// Writing replaces only what reading would take: a regular file, or a link whose
// target is one (written through, as it was read). A link to a device, a FIFO or a
// folder, or a dangling link, is left alone: renaming over its target would put a
// plain file in the place of a device, and a dangling link may point anywhere.
bool MayReplace(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) return info.exists() && info.isFile();
  return !info.exists() || info.isFile();
}

}  // namespace

std::optional<WindowSettings> ReadSettingsFile(const QString& path, const WindowSettings& defaults) {
  const std::optional<QByteArray> content = SmallFileContent(path);
  if (!content) return std::nullopt;
  const std::vector<QByteArray> lines = SplitLines(*content);
  WindowSettings s = defaults;
  const std::array<int32_t*, kNumberLines> numbers = {
      &s.Left, &s.Top, &s.Width, &s.Height, &s.SourceColumnWidth, &s.DestinationColumnWidth,
      &s.SourceColorListHeight, &s.DestinationColorListHeight};
  for (size_t i = 0; i < kNumberLines && i < lines.size(); ++i) {
    const std::optional<int32_t> n = Number(lines[i]);
    // Lines 3 to 8 are sizes: one of 0 or less describes no window.
    if (n && (i < kPositionLines || *n > 0)) *numbers[i] = *n;
  }
  if (lines.size() > kNumberLines) s.SourcePath = PathFromLine(lines[kNumberLines]);
  if (lines.size() > kNumberLines + 1) s.DestinationPath = PathFromLine(lines[kNumberLines + 1]);
  // Two digits; anything else keeps the values given.
  if (lines.size() > kDrawingLine) {
    const QByteArray flags = lines[kDrawingLine].trimmed();
    auto digit = [](char c) { return c == '0' || c == '1'; };
    if (flags.size() == 2 && digit(flags[0]) && digit(flags[1])) {
      s.SourceShowsDrawing = flags[0] == '1';
      s.DestinationShowsDrawing = flags[1] == '1';
    }
  }
  if (lines.size() > kRecurseLine) s.DestinationRecursive = lines[kRecurseLine].trimmed() == "1";
  // Anything but "0" or "1" keeps the default.
  if (lines.size() > kLinkLine && lines[kLinkLine].trimmed() == "0") s.LinkedScrolling = false;
  if (lines.size() > kLinkLine && lines[kLinkLine].trimmed() == "1") s.LinkedScrolling = true;
  return s;
}

bool WriteSettingsFile(const QString& path, const WindowSettings& s) {
  QByteArray content;
  for (int32_t n : {s.Left, s.Top, s.Width, s.Height, s.SourceColumnWidth,
                    s.DestinationColumnWidth, s.SourceColorListHeight,
                    s.DestinationColorListHeight}) {
    content += QByteArray::number(n) + "\r\n";
  }
  content += PathToLine(s.SourcePath) + "\r\n";
  content += PathToLine(s.DestinationPath) + "\r\n";
  content += QByteArray(s.SourceShowsDrawing ? "1" : "0") +
             (s.DestinationShowsDrawing ? "1" : "0") + "\r\n";
  // A missing twelfth line reads as a folder without its subfolders.
  content += QByteArray(s.DestinationRecursive ? "1" : "0") + "\r\n";
  content += s.LinkedScrolling ? "1\r\n" : "0\r\n";

  // QSaveFile writes a temporary file in the same folder, flushes it to disk and
  // renames it over `path` on commit; a file left uncommitted is removed, and `path`
  // stays as it was. Unbuffered, a short write shows in the count it returns (the
  // buffered flush at commit lets one pass).
  if (!MayReplace(path)) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (file.write(content) != content.size()) return false;
  return file.commit();
}

}  // namespace tessaly::window
