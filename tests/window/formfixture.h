// Drives the real main window on Qt's offscreen platform: the boxes are answered by
// a fake, files live in a scratch folder that stands for the program's folder.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/slotdrawing.h"
#include "support/testfiles.h"
#include "window/form/Unit1.h"
#include "window/folder/setreport.h"
#include "window/side/slotlist.h"

namespace tessaly::test {

// A version-4.20 source: colour slot 17 "赤" (pure red) used by three lines, slot 18
// named "N=0(0)x" used by one line, line-type slot 17 used by one line; every other
// slot unused.
SlotDrawing SourceDrawing();
// A version-7.00 destination in the given string form, with slots of its own, lines
// using colour slot 17 and line-type slot 18, a plain text, a text placing the
// embedded image "pic.bmp" and that image's 3000 bytes.
SlotDrawing DestinationDrawing(StringForm form);
std::string ImageBytes();

class FakeDialogs : public window::Dialogs {
 public:
  void Notice(QWidget*, const QString& text, const QString& detail = {}) override {
    notices.push_back(text);
    details.push_back(detail);
  }
  bool Confirm(QWidget*, const QString& text) override {
    confirmations.push_back(text);
    return answer_yes;
  }
  // Answered from `answers` in order; the box's default, No, once they run out.
  bool Ask(QWidget*, const QString& text, const QString& detail = {}) override {
    questions.push_back(text);
    details.push_back(detail);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  QString OpenDrawing(QWidget*, const QString& folder, const QString& name, bool) override {
    opened_in.push_back(folder + QStringLiteral("|") + name);
    return chosen;
  }
  QString OpenFolder(QWidget*, const QString& folder) override {
    opened_in.push_back(folder);
    return chosen_folder;
  }
  void ShowReport(QWidget*, const window::SetReport& report) override { reports.push_back(report); }

  QStringList notices;
  QStringList details;  // of each notice and question, in order ("" when none)
  QStringList confirmations;
  QStringList questions;      // Ask
  std::deque<bool> answers;   // for Ask
  QStringList opened_in;  // "folder|name" per dialog shown
  bool answer_yes = true;
  QString chosen;  // empty: the user cancels
  QString chosen_folder;
  std::vector<window::SetReport> reports;
};

// True when the text holds a word of Latin letters other than the format's and the
// program's names and the given file names: a user reading Japanese must not meet
// developer English.
bool HasEnglishWord(QString text, const QStringList& names = {});

class FormTest : public ::testing::Test {
 protected:
  FormTest();
  ~FormTest() override;

  // A window whose program folder is the scratch folder; not shown yet.
  window::TForm1& Form();
  // Shows it (FormShow runs).
  window::TForm1& Show();
  void CloseByCloseBox();

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* widget = Form().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  window::SlotList* List(const char* name) { return Find<window::SlotList>(name); }
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  void DoubleClick(QWidget* widget);
  QString StatusText() { return Find<QStatusBar>("StatusBar1")->currentMessage(); }

  // Writes a drawing into the scratch folder and gives its path.
  std::string WriteDrawing(const std::string& name, const SlotDrawing& drawing);
  // Loads a side the way the user does again: the path into the box, a double click.
  void LoadSource(const std::string& path);
  void LoadDestination(const std::string& path);

  std::vector<int> TickedRows(const char* list);

  ScratchDir dir_;
  window::WindowPlaces places_;
  FakeDialogs dialogs_;

 private:
  std::unique_ptr<window::TForm1> form_;
};

}  // namespace tessaly::test
