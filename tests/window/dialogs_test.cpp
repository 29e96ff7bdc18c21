// The real boxes, answered by a timer that finds the active modal box.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "support/testfiles.h"
#include "window/dialogs.h"

namespace tessaly::test {
namespace {

// Runs `answer` on the modal box once it is shown.
void WhenShown(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(box);
    }
  });
  timer->start();
}

QStringList ButtonTexts(QMessageBox* box) {
  QStringList texts;
  for (QAbstractButton* b : box->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

void PressEscape(QWidget* box) {
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &escape);
}

TEST(QtDialogsTest, ANoticeHasTheTitleNoIconAndOneOkButton) {
  window::QtDialogs dialogs;
  QString title, text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::Critical;
  WhenShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
      ADD_FAILURE() << "not a message box";
      return static_cast<void>(w->close());
    }
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = ButtonTexts(box);
    box->buttons().front()->click();
  });
  dialogs.Notice(nullptr, QStringLiteral("コピー元のJWW図面ファイルを指定して下さい。"));
  EXPECT_EQ(title, QStringLiteral("Tessaly"));
  EXPECT_EQ(text, QStringLiteral("コピー元のJWW図面ファイルを指定して下さい。"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

TEST(QtDialogsTest, TheConfirmationAsksYesOrNoAndEscapeMeansNo) {
  window::QtDialogs dialogs;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
      ADD_FAILURE() << "not a message box";
      return static_cast<void>(w->close());
    }
    icon = box->icon();
    buttons = ButtonTexts(box);
    PressEscape(box);
  });
  EXPECT_FALSE(dialogs.Confirm(nullptr, QStringLiteral("変換を実行します。よろしいですか？")));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));

  WhenShown([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(dialogs.Confirm(nullptr, QStringLiteral("変換を実行します。よろしいですか？")));
}

TEST(QtDialogsTest, TheFileDialogShowsDrawingsOfTheBoxsFolder) {
  ScratchDir dir;
  WriteFile(dir.file("PLAN.JWW"), {1});
  const QString folder = QString::fromStdString(dir.path().string());
  window::QtDialogs dialogs;
  QStringList filters;
  QString directory;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  WhenShown([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) {
      ADD_FAILURE() << "not a file dialog";
      return static_cast<void>(w->close());
    }
    filters = dialog->nameFilters();
    directory = dialog->directory().absolutePath();
    mode = dialog->fileMode();
    static_cast<QDialog*>(dialog)->accept();  // the proposed name is taken
  });
  const QString chosen = dialogs.OpenDrawing(nullptr, folder, QStringLiteral("PLAN.JWW"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Jw_cad図面ファイル(*.jww *.JWW)")});
  EXPECT_EQ(directory, folder);
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(chosen, folder + QStringLiteral("/PLAN.JWW"));

  WhenShown([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
  EXPECT_TRUE(dialogs.OpenDrawing(nullptr, folder, {}).isEmpty());
}

}  // namespace
}  // namespace tessaly::test
