// The real boxes, answered by a timer that finds the active modal box.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "support/testfiles.h"
#include "window/form/appearance.h"
#include "window/notices/dialogs.h"

namespace tessaly::test {
namespace {

// Runs `answer` on the modal box once it is shown.
void WhenShown(std::function<void(QWidget*)> answer) {
  // Call this before the call that opens the box: that call returns only once the box is closed,
  // so the timer has to fire from the box's own event loop.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Both captures are copies, because this function has returned long before the first tick.
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      // Stopped before the answer runs: an answer that pumps events while its box is still open
      // would otherwise be started again by the next tick. deleteLater keeps the timer, and the
      // lambda its connection owns, alive until this handler returns.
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
  // Button order depends on the platform's layout, so the texts are compared sorted. QString sorts
  // by code unit: い (U+3044) comes before は (U+306F), which puts the No button first.
  texts.sort();
  return texts;
}

void PressEscape(QWidget* box) {
  // Sent straight to the box and handled before sendEvent returns, so keyboard focus plays no
  // part.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &escape);
}

TEST(QtDialogsTest, ANoticeHasTheTitleNoIconAndOneOkButton) {
  window::QtDialogs dialogs;
  QString title, text;
  QStringList buttons;
  // Starts as a value the test does not expect, so the check on NoIcon passes only if the box was
  // really read.
  QMessageBox::Icon icon = QMessageBox::Critical;
  WhenShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
      ADD_FAILURE() << "not a message box";
      // The box must be closed even on failure, or the call that opened it would never return. The
      // cast makes the lambda's return type void instead of close()'s bool.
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

  // Each timer answers a single box, so the second question needs its own.
  WhenShown([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(dialogs.Confirm(nullptr, QStringLiteral("変換を実行します。よろしいですか？")));
}

TEST(QtDialogsTest, TheFileDialogShowsDrawingsOfTheBoxsFolder) {
  ScratchDir dir;
  // ExistingFile mode accepts only a name that is on disk, so the file must be there before the
  // dialog is accepted.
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
    // accept() is protected in QFileDialog but public in QDialog; being virtual, the call still
    // runs the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();  // the proposed name is taken
  });
  const QString chosen = dialogs.OpenDrawing(nullptr, folder, QStringLiteral("PLAN.JWW"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Jw_cad図面ファイル(*.jww)")});
  EXPECT_EQ(directory, folder);
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(chosen, folder + QStringLiteral("/PLAN.JWW"));

  WhenShown([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
  EXPECT_TRUE(dialogs.OpenDrawing(nullptr, folder, {}).isEmpty());
}

// Drawings from Windows carry the extension in any case; other files stay hidden.
TEST(QtDialogsTest, TheFileDialogListsDrawingsWhateverTheCaseOfTheirExtension) {
  ScratchDir dir;
  // Four names should be listed. The other three are near misses: another extension, .jww in the
  // middle of the name, and an extension that differs in its last letter.
  for (const char* name : {"a.jww", "B.JWW", "c.Jww", "d.jwW", "e.txt", "f.jww.bak", "g.jwc"}) {
    WriteFile(dir.file(name), {1});
  }
  const QString folder = QString::fromStdString(dir.path().string());
  window::QtDialogs dialogs;
  QStringList listed;
  WhenShown([&](QWidget* w) {
    auto* model = w->findChild<QFileSystemModel*>();
    if (!model) {
      ADD_FAILURE() << "no file system model";
      return static_cast<void>(w->close());
    }
    // The folder is read in the background.
    QElapsedTimer waited;
    // After five seconds the wait gives up, so a missing row fails the comparison below instead of
    // hanging the test.
    waited.start();
    const QModelIndex root = model->index(folder);
    while (model->rowCount(root) < 4 && waited.elapsed() < 5000) QApplication::processEvents();
    // One more round after the fourth row, giving a file that should stay hidden a chance to turn
    // up.
    QApplication::processEvents();
    for (int r = 0; r < model->rowCount(root); ++r) listed << model->index(r, 0, root).data().toString();
    listed.sort();
    qobject_cast<QFileDialog*>(w)->reject();
  });
  dialogs.OpenDrawing(nullptr, folder, {});
  // Capitals sort before small letters, hence B before a.
  EXPECT_EQ(listed, (QStringList{QStringLiteral("B.JWW"), QStringLiteral("a.jww"),
                                 QStringLiteral("c.Jww"), QStringLiteral("d.jwW")}));
}

// Qt's own texts in the file dialog ("Look in", "Open", "Cancel") are Japanese too.
TEST(QtDialogsTest, QtsOwnTextsAreJapanese) {
  ASSERT_TRUE(window::InstallJapaneseQtTexts(*QCoreApplication::instance()));
  // translate() returns the source text when it finds no translation, so a different result proves
  // that one is installed.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  ScratchDir dir;
  window::QtDialogs dialogs;
  QString look_in, file_name;
  WhenShown([&](QWidget* w) {
    if (auto* label = w->findChild<QLabel*>(QStringLiteral("lookInLabel"))) look_in = label->text();
    if (auto* label = w->findChild<QLabel*>(QStringLiteral("fileNameLabel"))) file_name = label->text();
    w->close();
  });
  dialogs.OpenDrawing(nullptr, QString::fromStdString(dir.path().string()), {});
  EXPECT_EQ(look_in, QCoreApplication::translate("QFileDialog", "Look in:"));
  // A label that was not found leaves look_in empty, which would pass the "Look" check below.
  EXPECT_FALSE(look_in.isEmpty());
  EXPECT_FALSE(look_in.contains(QStringLiteral("Look")));
  EXPECT_FALSE(file_name.contains(QStringLiteral("File")));
}

TEST(WindowIconTest, TheIconIsSixtyFourPixelsSquare) {
  const QIcon icon = window::WindowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
  // Not blank: the drawing has more than one colour.
  const QImage image = icon.pixmap(64, 64).toImage();
  // Two points of the same column, sixteen rows apart.
  EXPECT_NE(image.pixelColor(12, 14), image.pixelColor(12, 30));
}

}  // namespace
}  // namespace tessaly::test
