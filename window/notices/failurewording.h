// A failure of the core in the user's words: which file, what went wrong in plain
// Japanese and what the user can do, for a notice; and the technical details (path,
// byte position, what was being read, the system's error) for the notice's detailed
// text. Nothing here reads the core's English: the kind and its fields decide.
#pragma once

#include <QString>

#include "text/failure.h"

namespace tessaly::window {

struct FailureWords {
  // The file's name on the first line, then what happened and what to do:
  // "図面ではない.jww\nJWW図面ファイルではありません。…"
  QString Text;
  // Lines for a technical reader: the full path, the position, the system's error
  // number and text, and the description raised with the failure.
  QString Details;
};

FailureWords WordFailure(const Failure& failure);

// Only the sentence about what happened and what to do, without the file's name.
QString FailureSentence(const Failure& failure);

// What a drawing pane shows instead of a picture it could not make, in a few words:
// 「図面を表示できません（メモリが足りません）」.
QString CannotShowDrawing(const Failure& failure);
// The same for the status bar, naming the side and what to do:
// 「コピー元の図面を表示できません（メモリが足りません）。他のプログラムを閉じてから…」.
QString CannotShowDrawingStatus(const QString& side, const Failure& failure);

}  // namespace tessaly::window
