// The confirmation before 変換 of a folder: how many drawings and slots, and which
// drawings have named or used slots that the copy overwrites. A pure function of the
// table, so that it can be checked without a window.
#pragma once

#include <QString>

#include <vector>

#include "jww/convert.h"

namespace tessaly::window {

class FolderTableModel;

// `rows`: the checked drawings of the table. Ends with "変換を実行します。よろしいですか？".
QString SetConfirmationText(const FolderTableModel& table, const std::vector<int>& rows,
                            const TJwwData& standard, const SlotSelection& selection,
                            bool from_sheet = false);

}  // namespace tessaly::window
