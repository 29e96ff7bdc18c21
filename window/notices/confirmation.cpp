/*
 * Turns a copy preview into one block of text whose paragraphs are separated by blank lines.
 * Helpers in the unnamed namespace each word one paragraph, and ConfirmationText joins them,
 * dropping the optional ones that come back empty. TakeChanges edits the preview in place, so it
 * has to run before ConfirmationText for its narrower counts and list to show in the text.
 */
#include "window/notices/confirmation.h"

#include <QStringList>

#include <algorithm>

#include "window/notices/fieldwording.h"

namespace tessaly::window {
namespace {

QString KindName(SlotKind kind) {
  return kind == SlotKind::Color ? QStringLiteral("線色") : QStringLiteral("線種");
}

QString Counts(int colors, int line_types) {
  return QStringLiteral("線色 %1 件・線種 %2 件").arg(colors).arg(line_types);
}

QString Summary(const CopyPreview& p) {
  // Both counts go in through one two-argument call. With 16 colours and 32 line types, of which 3
  // colours change, this reads 線色 16 件・線種 32 件の設定をコピーします（内容が変わるのは線色 3 件・線種 0 件）。
  return QStringLiteral("%1の設定をコピーします（内容が変わるのは%2）。")
      .arg(Counts(p.ColorSlots, p.LineTypeSlots),
           Counts(p.ChangedColorSlots, p.ChangedLineTypeSlots));
}

// "  線色 17：赤 → 青（使用 3）", one line per entry, the entries past kListedSlots
// counted in a last line.
template <typename Entry, typename Line>
QStringList Listed(const std::vector<Entry>& entries, Line line) {
  QStringList lines;
  for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(kListedSlots); ++i) {
    const Entry& e = entries[i];
    // The entry's own text is appended after the arg() calls, so a name that contains "%1" or "%2"
    // is not taken for a place marker.
    lines << QStringLiteral("　%1 %2：").arg(KindName(e.Kind)).arg(e.Slot) + line(e);
  }
  if (entries.size() > static_cast<size_t>(kListedSlots)) {
    // The size is known to be larger than kListedSlots here, so the unsigned subtraction cannot
    // wrap: 15 entries give 12 lines and ほか 3 件.
    lines << QStringLiteral("　…ほか %1 件").arg(entries.size() - kListedSlots);
  }
  return lines;
}

QStringList Overwritten(const CopyPreview& p) {
  // An empty list, without even the heading, tells ConfirmationText to leave the paragraph out.
  if (p.Overwritten.empty()) return {};
  QStringList lines{QStringLiteral("上書きされるコピー先の設定（名前付きか使用中のもの）：")};
  lines << Listed(p.Overwritten, [](const OverwrittenSlot& o) {
    // The name as it changes, then what the slot looks like: a slot whose name stays
    // can still change its colour or its pattern. The other fields are counted (a
    // marked row's tooltip lists them).
    QString line = QString::fromStdString(o.OldName);
    if (o.OldName != o.NewName) line += QStringLiteral(" → ") + QString::fromStdString(o.NewName);
    // A slot whose name, screen colour, print colour and print width change shows both names and
    // the screen colour, then ほか 2 項目; the name is skipped because it already opens the line.
    int others = 0;
    for (const FieldDifference& change : o.Changes) {
      if (change.Field == SlotField::Name) continue;
      if (change.Field == SlotField::ScreenColor || change.Field == SlotField::Pattern) {
        line += QStringLiteral("　") + FieldChange(change);
      } else {
        ++others;
      }
    }
    if (others > 0) line += QStringLiteral("　ほか %1 項目").arg(others);
    if (o.Uses > 0) line += QStringLiteral("（使用 %1）").arg(o.Uses);
    return line;
  });
  return lines;
}

QStringList Lossy(const CopyPreview& p) {
  if (p.LossyNames.empty()) return {};
  const QString form = p.DestinationForm == StringForm::Unicode ? QStringLiteral("Unicode")
                                                                : QStringLiteral("Shift-JIS");
  QStringList lines{
      QStringLiteral("注意：コピー先は %1 形式の図面のため、次の名前は文字が失われます：").arg(form)};
  lines << Listed(p.LossyNames, [](const LossyName& l) {
    return QString::fromStdString(l.Name) + QStringLiteral(" → ") +
           QString::fromStdString(l.Written);
  });
  return lines;
}

QString GeneratedNames(const CopyPreview& p) {
  QString text = QStringLiteral("名前が空の設定は %1番号・%2番号 の名前で書き込まれます")
                     .arg(QString::fromLatin1(kColorNamePrefix),
                          QString::fromLatin1(kLineTypeNamePrefix));
  // The rule about empty names is stated in every confirmation; only the count in brackets depends
  // on there being any.
  if (p.BlankNames > 0) text += QStringLiteral("（今回 %1 件）").arg(p.BlankNames);
  return text + QStringLiteral("。");
}

}  // namespace

// Recounts from zero, so counts already in the preview are replaced, not added to. The totals to
// be copied, the lossy names and the blank names stay as they were.
void TakeChanges(CopyPreview& preview, const CopyChanges& changes) {
  preview.ChangedColorSlots = 0;
  preview.ChangedLineTypeSlots = 0;
  for (const SlotChange& c : changes.Changes) {
    ++(c.Kind == SlotKind::Color ? preview.ChangedColorSlots : preview.ChangedLineTypeSlots);
  }
  // Kind and slot number must both match, since colour 3 and line type 3 are different slots. An
  // overwritten entry with no matching change is dropped from the list.
  std::erase_if(preview.Overwritten, [&changes](const OverwrittenSlot& o) {
    return std::none_of(changes.Changes.begin(), changes.Changes.end(),
                        [&o](const SlotChange& c) { return c.Kind == o.Kind && c.Slot == o.Slot; });
  });
}

QString ConfirmationText(const CopyPreview& preview) {
  QStringList parts{Summary(preview)};
  for (const QStringList& block : {Overwritten(preview), Lossy(preview)}) {
    if (!block.isEmpty()) parts << block.join(QStringLiteral("\n"));
  }
  parts << GeneratedNames(preview);
  parts << QStringLiteral("変換を実行します。よろしいですか？");
  return parts.join(QStringLiteral("\n\n"));
}

}  // namespace tessaly::window
