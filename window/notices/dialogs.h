// The boxes the window asks and tells the user with. An interface, so that tests can
// answer them without a person at the screen.
#pragma once

#include <QString>

class QWidget;

namespace tessaly::window {

struct SetReport;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A notice: the text and one OK button, captioned with the application's title;
  // `details`, when given, behind the box's "詳細" button (a failure's technical side).
  virtual void Notice(QWidget* parent, const QString& text, const QString& details = {}) = 0;
  // Yes/No with the question icon; false only when the answer is No (Escape is No).
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // Yes/No with the question icon whose default is No (Enter, Escape and closing the
  // box all answer No): for questions where going on is the risky answer. True only
  // for Yes.
  virtual bool Ask(QWidget* parent, const QString& text, const QString& details = {}) = 0;
  // The file-open dialog for drawings, opened in `folder` proposing `name` (both may
  // be empty). The chosen path, or an empty text when the user cancelled.
  // The source may also be a slot sheet: the dialog then offers *.csv and *.json too.
  virtual QString OpenDrawing(QWidget* parent, const QString& folder, const QString& name,
                              bool sheets = false) = 0;
  // The folder dialog, opened in `folder`; empty when the user cancelled.
  virtual QString OpenFolder(QWidget* parent, const QString& folder) = 0;
  // The report at the end of a run over a set of drawings, with 「保存」 (CSV).
  virtual void ShowReport(QWidget* parent, const SetReport& report) = 0;
};

// The real boxes, with Japanese button captions as on a Japanese desktop.
class QtDialogs : public Dialogs {
 public:
  void Notice(QWidget* parent, const QString& text, const QString& details = {}) override;
  bool Confirm(QWidget* parent, const QString& text) override;
  bool Ask(QWidget* parent, const QString& text, const QString& details = {}) override;
  QString OpenDrawing(QWidget* parent, const QString& folder, const QString& name,
                      bool sheets = false) override;
  QString OpenFolder(QWidget* parent, const QString& folder) override;
  void ShowReport(QWidget* parent, const SetReport& report) override;
};

// The caption of every box.
inline constexpr char kApplicationTitle[] = "Tessaly";

}  // namespace tessaly::window
