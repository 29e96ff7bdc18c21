// The one-line explanations that the window's controls show as tooltips.
#pragma once

namespace tessaly::window::hints {

inline constexpr char kAllOn[] = "この一覧の全ての行にチェックを入れます";
inline constexpr char kUsedOn[] = "使われている設定（N=0(0)でない行）だけにチェックを入れます";
inline constexpr char kAllOff[] = "この一覧の全ての行のチェックを外します";
inline constexpr char kSelectedOn[] = "選択した行（Shift・Ctrlで複数選択）にチェックを入れます";
inline constexpr char kSelectedOff[] = "選択した行のチェックを外します";
// Over a row, whose text ends in N=uses(uses in blocks).
inline constexpr char kUsage[] =
    "N=図面での使用数(ブロック内での使用数：ブロックの配置ごとに数えます)";

}  // namespace tessaly::window::hints
