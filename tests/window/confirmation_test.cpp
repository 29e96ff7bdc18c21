// The confirmation's text, composed from a preview alone.
#include "window/notices/confirmation.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tessaly::test {
namespace {

using window::ConfirmationText;

// The tests fill a CopyPreview by hand and compare the text built from it, so no drawing or window
// is needed. Both exact comparisons end with this question, which must stay the last line after
// whichever optional parts appear.
const QString kQuestion = QStringLiteral("変換を実行します。よろしいですか？");

TEST(ConfirmationTextTest, SaysWhatChangesWhatIsOverwrittenAndWhatIsLost) {
  CopyPreview p;
  p.ColorSlots = 5;
  p.LineTypeSlots = 2;
  p.ChangedColorSlots = 4;
  p.ChangedLineTypeSlots = 1;
  p.BlankNames = 1;
  p.DestinationForm = StringForm::ShiftJis;
  // The last number is the use count: 3 gives "（使用 3）", while 0 in the next entry leaves the
  // brackets out.
  p.Overwritten = {{SlotKind::Color, 17, "赤", "𠮷野家の色", 3},
                   {SlotKind::Color, 21, "外壁", "Color_21", 0},
                   {SlotKind::LineType, 18, "点線", "一点鎖線", 12}};
  // The preview carries the name both before and after the loss, so the text only has to print the
  // pair.
  p.LossyNames = {{SlotKind::Color, 17, "𠮷野家の色", "?野家の色"}};

  EXPECT_EQ(ConfirmationText(p),
            QStringLiteral("線色 5 件・線種 2 件の設定をコピーします（内容が変わるのは線色 4 件・線種 1 件）。\n\n"
                           "上書きされるコピー先の設定（名前付きか使用中のもの）：\n"
                           "　線色 17：赤 → 𠮷野家の色（使用 3）\n"
                           "　線色 21：外壁 → Color_21\n"
                           "　線種 18：点線 → 一点鎖線（使用 12）\n\n"
                           "注意：コピー先は Shift-JIS 形式の図面のため、次の名前は文字が失われます：\n"
                           "　線色 17：𠮷野家の色 → ?野家の色\n\n"
                           "名前が空の設定は Color_番号・LType_番号 の名前で書き込まれます（今回 1 件）。\n\n") +
                kQuestion);
}

TEST(ConfirmationTextTest, LeavesOutThePartsThatHaveNothingToSay) {
  CopyPreview p;
  // Zero counts are still printed in the first sentence, but the empty lists drop their headings
  // and BlankNames at 0 drops "（今回 … 件）".
  p.LineTypeSlots = 3;
  EXPECT_EQ(ConfirmationText(p),
            QStringLiteral("線色 0 件・線種 3 件の設定をコピーします（内容が変わるのは線色 0 件・線種 0 件）。\n\n"
                           "名前が空の設定は Color_番号・LType_番号 の名前で書き込まれます。\n\n") +
                kQuestion);
}

TEST(ConfirmationTextTest, LongListsAreCutAndCounted) {
  CopyPreview p;
  p.DestinationForm = StringForm::Unicode;
  // Three entries more than the limit go into each list, starting at slot 17.
  for (int s = 17; s < 17 + window::kListedSlots + 3; ++s) {
    p.Overwritten.push_back({SlotKind::Color, s, "a", "b", 1});
    p.LossyNames.push_back({SlotKind::LineType, s, "x", "?"});
  }
  const QStringList lines = ConfirmationText(p).split(QStringLiteral("\n"));
  EXPECT_EQ(lines.filter(QStringLiteral("：a → b（使用 1）")).size(), window::kListedSlots);
  EXPECT_EQ(lines.filter(QStringLiteral("：x → ?")).size(), window::kListedSlots);
  // One remainder line for each of the two lists.
  EXPECT_EQ(lines.filter(QStringLiteral("　…ほか 3 件")).size(), 2);
  // Slot 28 is the twelfth from 17 and the last one listed; 29 falls into the remainder.
  EXPECT_TRUE(lines.contains(QStringLiteral("　線色 28：a → b（使用 1）")));
  EXPECT_FALSE(lines.contains(QStringLiteral("　線色 29：a → b（使用 1）")));
  EXPECT_EQ(lines.filter(QStringLiteral("Unicode 形式")).size(), 1);
}

}  // namespace
}  // namespace tessaly::test
