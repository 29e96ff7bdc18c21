/*
 * Words the differences between two versions of a slot, one line per field. FieldLabel names the
 * field, FieldChange sets the label before the old and new values, and FieldChanges does this for
 * a whole list in its given order.
 */
#include "window/notices/fieldwording.h"

namespace tessaly::window {

QString FieldLabel(SlotField field) {
  // There is no default case, so a compiler can warn about a field without a label; such a value
  // would fall through to an empty label.
  switch (field) {
    case SlotField::Name: return QStringLiteral("名前");
    case SlotField::ScreenColor: return QStringLiteral("画面色");
    case SlotField::ScreenWidth: return QStringLiteral("画面線幅");
    case SlotField::PrintColor: return QStringLiteral("印刷色");
    case SlotField::PrintWidth: return QStringLiteral("印刷線幅");
    case SlotField::PrintPointRadius: return QStringLiteral("印刷点半径");
    case SlotField::Pattern: return QStringLiteral("線パターン");
    case SlotField::DotsPerUnit: return QStringLiteral("1単位のドット数");
    case SlotField::Pitch: return QStringLiteral("ピッチ");
    case SlotField::PrintPitch: return QStringLiteral("印刷ピッチ");
    case SlotField::SegmentCount: return QStringLiteral("線分の数");
    case SlotField::Segments: return QStringLiteral("線分の長さ");
  }
  return {};
}

QString FieldChange(const FieldDifference& change) {
  // All three texts go in with one call, so a value that itself contains "%3" stays as written.
  return QStringLiteral("%1 %2 → %3")
      .arg(FieldLabel(change.Field), QString::fromStdString(change.Before),
           QString::fromStdString(change.After));
}

QStringList FieldChanges(const std::vector<FieldDifference>& changes, bool without_name) {
  QStringList lines;
  for (const FieldDifference& change : changes) {
    // If the name is the only change, skipping it leaves an empty list.
    if (without_name && change.Field == SlotField::Name) continue;
    lines << FieldChange(change);
  }
  return lines;
}

}  // namespace tessaly::window
