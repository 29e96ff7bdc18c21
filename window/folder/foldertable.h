// The destination side in folder mode: 「サブフォルダも」, the table of the folder's
// drawings and a line that counts them. The drawings are read off the user-interface
// thread; the table appears when they are all read.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTableView;

namespace tessaly::window {

class FolderScan;
class FolderTableModel;

class FolderTable : public QWidget {
  Q_OBJECT
 public:
  explicit FolderTable(QWidget* parent = nullptr);
  ~FolderTable() override;

  // Reads the folder's drawings anew (the table is emptied until they are read).
  void ShowFolder(const QString& folder);
  // Stops reading and empties the table; no folder is shown.
  void Clear();
  const QString& Folder() const { return folder_; }
  bool Recursive() const;
  // Does not read the folder again: what the settings file restores before ShowFolder.
  void SetRecursive(bool recursive);
  // Still reading the folder's drawings.
  bool Reading() const;
  // Waits until the drawings being read are shown (tests, and before a conversion).
  void WaitUntilRead();
  // Stops reading, so that no drawing is loaded on another thread (before the window
  // loads a drawing with its embedded images).
  void StopReading();

  FolderTableModel* Model() const { return model_; }
  QTableView* View() const { return view_; }
  QCheckBox* RecurseBox() const { return recurse_; }
  // The row whose drawing is selected, or -1.
  int SelectedRow() const;

 signals:
  // The folder's drawings are in the table.
  void Read();
  // Another drawing (row) or none (-1) is selected.
  void DrawingSelected(int row);

 private:
  void UpdateSummary();

  QString folder_;
  QCheckBox* recurse_ = nullptr;
  QLabel* summary_ = nullptr;
  QTableView* view_ = nullptr;
  FolderTableModel* model_ = nullptr;
  FolderScan* scan_ = nullptr;
};

}  // namespace tessaly::window
