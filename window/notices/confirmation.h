// The text of the confirmation before a copy: what will be copied, which of the
// destination's named or used slots are overwritten, which names lose characters in
// the destination's string form, and how empty names are written. A pure function of
// the preview, so that it can be checked without a window.
#pragma once

#include <QString>

#include "jww/slotchanges.h"
#include "jww/slotdiff.h"

namespace tessaly::window {

// At most this many slots are listed in each part; the rest are counted.
inline constexpr int kListedSlots = 12;

// Ends with the question "変換を実行します。よろしいですか？".
QString ConfirmationText(const CopyPreview& preview);

// Takes what the copy changes from `changes` (the one answer the command line's dry
// run gives too: the destination as saved with the copy against as saved without),
// so that the counts and the overwritten slots agree with it.
void TakeChanges(CopyPreview& preview, const CopyChanges& changes);

}  // namespace tessaly::window
