// The fields of a slot in the user's words, for a marked row's tooltip and the
// confirmation's list of overwritten slots: 「画面色 RGB(0, 0, 255) → RGB(255, 0, 0)」.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "jww/slotfields.h"

namespace tessaly::window {

// 「名前」, 「画面色」, 「印刷点半径」, ...
QString FieldLabel(SlotField field);

// 「印刷点半径 18 → 0.18」: the label, the destination's value and the source's.
QString FieldChange(const FieldDifference& change);

// One FieldChange per field, leaving out the name when `without_name`.
QStringList FieldChanges(const std::vector<FieldDifference>& changes, bool without_name = false);

}  // namespace tessaly::window
