// Every kind of failure in plain Japanese, naming the file, with the technical
// details apart.
#include "window/notices/failurewording.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

#include "jww/jwwunit.h"
#include "support/testfiles.h"

namespace tessaly::window {
namespace {

// The first test turns each number from 1 up to this value into a FailureKind, so this has to be
// the highest kind. A kind with a higher value would go untested.
constexpr auto kLastKind = FailureKind::SystemError;

// Latin letters that are names, not English: the format and the program.
QString WithoutNames(QString text) {
  // QString::remove is case-sensitive by default, so the capital and the small spelling are both
  // listed. A bare "jww" without "*." stays in the text and still counts as English.
  for (const char* name : {"Jw_cad", "JWW", "*.jww"}) text.remove(QLatin1String(name));
  return text;
}

TEST(FailureWordingTest, EveryKindInJapaneseNamingTheFile) {
  // Two letters in a row make a word, so a single Latin letter passes.
  const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
  for (FileAccess access : {FileAccess::Reading, FileAccess::Writing}) {
    // The set is new for each access: reading and writing may share a sentence, but two kinds
    // under the same access may not.
    QSet<QString> sentences;
    for (int k = 1; k <= static_cast<int>(kLastKind); ++k) {
      Failure f;
      f.Kind = static_cast<FailureKind>(k);
      f.Access = access;
      f.Path = "/図面/外壁 詳細.jww";
      // Both versions are filled in for every kind, so a kind that words them has real numbers to
      // show. Digits never match the English pattern.
      f.Version = 219;
      f.OldestVersion = 220;
      SCOPED_TRACE(std::string(KindName(f.Kind)) +
                   (access == FileAccess::Reading ? " reading" : " writing"));
      const FailureWords words = WordFailure(f);
      const QString sentence = FailureSentence(f);
      ASSERT_FALSE(sentence.isEmpty());
      // The text is the bare file name without its folder, a line break, then the sentence.
      EXPECT_EQ(words.Text, QStringLiteral("外壁 詳細.jww\n") + sentence);
      // A sentence that repeated the file name would fail here, because the "jww" of "詳細.jww" is
      // not among the removed names.
      const QRegularExpressionMatch word = english.match(WithoutNames(sentence));
      EXPECT_FALSE(word.hasMatch()) << word.captured().toStdString() << " in "
                                    << sentence.toStdString();
      EXPECT_TRUE(sentence.endsWith(QChar(u'。'))) << sentence.toStdString();
      sentences.insert(sentence);
    }
    // Each kind says something of its own (SystemError has the one general sentence).
    EXPECT_EQ(sentences.size(), static_cast<int>(kLastKind));
  }
}

// NotFound appears twice because its wording depends on the access: a missing file when reading, a
// missing folder when writing.
TEST(FailureWordingTest, TheWordsAUserLooksFor) {
  struct Case {
    FailureKind kind;
    FileAccess access;
    const char* words;
  } const cases[] = {
      {FailureKind::NotADrawing, FileAccess::Reading, "JWW図面ファイルではありません"},
      {FailureKind::CutShort, FileAccess::Reading, "図面ファイルが途中で切れています"},
      {FailureKind::NoPermission, FileAccess::Writing, "このフォルダに書き込む権限がありません"},
      {FailureKind::DiskFull, FileAccess::Writing, "ディスクの空きが足りません"},
      {FailureKind::NotFound, FileAccess::Reading, "ファイルが見つかりません"},
      {FailureKind::NotFound, FileAccess::Writing, "フォルダが見つかりません"},
      {FailureKind::VersionTooOld, FileAccess::Reading, "バージョン2.19"},
      {FailureKind::ChangedOnDisk, FileAccess::Writing, "[再読込]"},
      {FailureKind::Busy, FileAccess::Writing, "使用中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Failure f;
    f.Kind = c.kind;
    f.Access = c.access;
    // Versions are held in hundredths: 219 has to appear as 2.19.
    f.Version = 219;
    EXPECT_TRUE(FailureSentence(f).contains(QString::fromUtf8(c.words)))
        << FailureSentence(f).toStdString();
  }
}

TEST(FailureWordingTest, DetailsHoldWhatATechnicalReaderNeeds) {
  Failure f;
  f.Kind = FailureKind::DiskFull;
  f.Access = FileAccess::Writing;
  f.Path = "/drawings/plan.jww";
  // The offset must come out in hexadecimal, as 0x186a0 and not as 100000.
  f.Offset = 0x186a0;
  f.SystemError = ENOSPC;
  f.Detail = "No space left on device at offset 0x186a0 while writing the name of layer 3";
  const QString details = WordFailure(f).Details;
  EXPECT_TRUE(details.contains(QDir::toNativeSeparators(QStringLiteral("/drawings/plan.jww"))));
  EXPECT_TRUE(details.contains(QStringLiteral("0x186a0")));
  // ENOSPC is formatted from the constant because its number belongs to the platform. The bracket
  // after it ties the match to the error number and not to digits elsewhere.
  EXPECT_TRUE(details.contains(QStringLiteral("%1 (").arg(ENOSPC)));
  EXPECT_TRUE(details.contains(QString::fromStdString(f.Detail)));
  EXPECT_FALSE(WordFailure(f).Text.contains(QStringLiteral("0x186a0")));
  // A default Failure stands for no failure, so it gives no text at all.
  EXPECT_TRUE(WordFailure(Failure{}).Text.isEmpty());
}

// A text file named like a drawing: the load's own failure, worded.
TEST(FailureWordingTest, ATextFileIsNoDrawing) {
  test::ScratchDir dir;
  const std::string path = dir.file("図面ではない.jww");
  const std::string text = "これは図面ではありません。";
  test::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
  TJwwData doc;
  ASSERT_FALSE(doc.Load(path));
  // LastFailure is read from the same object whose Load has just failed.
  const FailureWords words = WordFailure(doc.LastFailure());
  // Only the start is compared, so further advice may follow the first sentence.
  EXPECT_TRUE(words.Text.startsWith(QStringLiteral("図面ではない.jww\nJWW図面ファイルではありません。")))
      << words.Text.toStdString();
  EXPECT_TRUE(words.Details.contains(QStringLiteral("図面ではない.jww")));
}

}  // namespace
}  // namespace tessaly::window
