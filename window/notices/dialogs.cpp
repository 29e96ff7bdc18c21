/*
 * Implements the window's questions and notices with Qt's modal dialogs, each built on the stack
 * and run with exec(), so a call returns only once the user has answered. The answer comes back as
 * a plain bool or path, with an empty string for a cancelled file or folder dialog. Confirm and
 * Ask differ in their default button and in how they read the result.
 */
#include "window/notices/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "window/folder/setreportdialog.h"

namespace tessaly::window {

void QtDialogs::Notice(QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Ok, parent);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  // With an empty text Qt shows no details button, so callers without details get a plain box.
  box.setDetailedText(details);
  box.exec();
}

bool QtDialogs::Confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  box.setDefaultButton(QMessageBox::Yes);
  // Escape gives the result No, which the comparison below reads as a refusal even though the
  // default button is Yes.
  box.setEscapeButton(QMessageBox::No);
  // Only No stops the command; any other way of closing the box lets it go on.
  return box.exec() != QMessageBox::No;
}

bool QtDialogs::Ask(QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDetailedText(details);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  // Tests for Yes where Confirm tests for anything but No, so an unexpected result counts as a
  // refusal here.
  return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::OpenDrawing(QWidget* parent, const QString& folder, const QString& name,
                               bool sheets) {
  QFileDialog dialog(parent, QStringLiteral("開く"), folder);
  // Drawings come from Windows, where PLAN.JWW and Plan.Jww are as common as plan.jww:
  // the filter matches the extension in any case.
  QStringList filters{QStringLiteral("Jw_cad図面ファイル(*.jww)")};
  // The sheet filter is added second, so the dialog still starts with the drawings filter.
  if (sheets) filters << QStringLiteral("線色・線種の表(*.csv *.json)");
  dialog.setNameFilters(filters);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // A name typed without an extension gets this one: "plan" becomes "plan.jww", also when sheets
  // are offered.
  dialog.setDefaultSuffix(QStringLiteral("jww"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setSizeGripEnabled(true);
  if (!name.isEmpty()) dialog.selectFile(name);
  // exec() has to run first, because selectedFiles() holds the user's choice only after it
  // returns. The emptiness test guards the front() below.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace tessaly::window

namespace tessaly::window {

QString QtDialogs::OpenFolder(QWidget* parent, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダを選択"), folder);
}

void QtDialogs::ShowReport(QWidget* parent, const SetReport& report) {
  // The report dialog gets its save path and its notices through these two callbacks. They capture
  // `this` and the parent, which must stay alive until exec() returns. A cancelled save dialog
  // hands back an empty path.
  SetReportDialog dialog(
      parent, report,
      [parent] {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("結果を保存"), QString(),
                                            QStringLiteral("CSV(*.csv)"));
      },
      [this, parent](const QString& text) { Notice(parent, text); });
  dialog.exec();
}

}  // namespace tessaly::window
