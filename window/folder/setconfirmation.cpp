/*
 * Builds the question asked before a folder is converted. It goes through the chosen rows,
 * previews the copy for those whose ticked slots differ, and gathers two lists of file names:
 * drawings where named or used slots are overwritten, and drawings whose names don't fit the
 * string form. The counts come first, then the lists, then the question itself.
 */
#include "window/folder/setconfirmation.h"

#include <QStringList>

#include <algorithm>

#include "jww/slotdiff.h"
#include "window/folder/foldertablemodel.h"
#include "window/notices/confirmation.h"  // kListedSlots

namespace tessaly::window {
namespace {

// A heading and the drawings under it, those past kListedSlots counted.
void Listed(const QString& heading, const QStringList& drawings, QStringList& lines) {
  // An empty list leaves out its heading too.
  if (drawings.isEmpty()) return;
  lines << heading;
  // Keeps the message box at a readable height. If there are 3 drawings more than kListedSlots,
  // the last line says 「…ほか 3 件」.
  const qsizetype shown = std::min<qsizetype>(drawings.size(), kListedSlots);
  lines << drawings.mid(0, shown);
  if (drawings.size() > shown) lines << QStringLiteral("　…ほか %1 件").arg(drawings.size() - shown);
}

}  // namespace

QString SetConfirmationText(const FolderTableModel& table, const std::vector<int>& rows,
                            const TJwwData& standard, const SlotSelection& selection,
                            bool from_sheet) {
  int changing = 0;
  QStringList overwritten;
  QStringList lossy;
  for (int row : rows) {
    // Skips drawings that match (0) as well as those that could not be compared (-1). Neither
    // counts as changing, and no preview is worked out for them.
    if (table.DifferingCount(row) <= 0) continue;
    ++changing;
    const DrawingSlots& drawing = table.Drawing(row);
    const CopyPreview preview = PreviewCopy(standard, drawing.Slots, UsageOf(drawing), selection);
    // Tested before the overwritten slots, whose empty case skips the rest of the loop. A drawing
    // can therefore appear in both lists.
    if (!preview.LossyNames.empty()) {
      lossy << QStringLiteral("　%1（%2 件）").arg(table.FileName(row)).arg(preview.LossyNames.size());
    }
    if (preview.Overwritten.empty()) continue;
    overwritten << QStringLiteral("　%1（%2 件）").arg(table.FileName(row)).arg(preview.Overwritten.size());
  }
  QStringList lines;
  lines << QStringLiteral("図面 %1 件に線色 %2 件・線種 %3 件の設定をコピーします"
                          "（内容が変わる図面は %4 件、ほかは変更しません）。")
               .arg(rows.size())
               .arg(selection.ColorSlots.size())
               .arg(selection.LineTypeSlots.size())
               .arg(changing);
  Listed(QStringLiteral("名前付きか使用中の設定が上書きされる図面："), overwritten, lines);
  // A sheet's names are refused where they do not fit (the conversion leaves such a
  // drawing as it was); a drawing's names are converted as Jw_cad converts them.
  Listed(from_sheet ? QStringLiteral("表の名前をShift-JISで書けないため変換しない図面：")
                    : QStringLiteral("名前の文字が変わる図面（Shift-JISで書けない文字は「?」になります）："),
         lossy, lines);
  lines << QStringLiteral("変換した図面はそれぞれ .BAK にバックアップします。");
  // The empty string becomes a blank line in the joined text and sets the question apart from the
  // details.
  lines << QString() << QStringLiteral("変換を実行します。よろしいですか？");
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tessaly::window
