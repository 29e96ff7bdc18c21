// The table of a destination folder's drawings: file name, version, string form and
// how each stands against the ticked source slots (「一致」, 「N 件異なる」,
// 「読めません（理由）」), with a check box per drawing saying whether 変換 writes it.
// Each drawing's slot differences from the source are worked out once per source, so
// that a change of ticks recounts them without reading anything again.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "jww/convert.h"  // SlotSelection
#include "jww/drawingslots.h"

namespace tessaly::window {

class FolderTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { FileColumn, VersionColumn, FormColumn, StateColumn, ColumnCount };

  explicit FolderTableModel(QObject* parent = nullptr);

  // Replaces every row; each usable drawing starts checked. Names are shown relative
  // to `folder` ("sub/a.jww" for a drawing in a subfolder).
  void SetDrawings(std::vector<DrawingSlots> drawings, const QString& folder);
  // The drawing whose slots are copied; null when no source is chosen (the state
  // column is then empty). Only read here; it must outlive the next call.
  void SetStandard(const TJwwData* standard);
  // The ticked source slots; recounts the differences of every row.
  void SetSelection(const SlotSelection& ticked);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  const DrawingSlots& Drawing(int row) const { return rows_[row].Drawing; }
  bool IsChecked(int row) const { return rows_[row].Checked; }
  void SetChecked(int row, bool checked);
  // Ticked slots in which the drawing differs from the source (-1: not known).
  int DifferingCount(int row) const { return rows_[row].Differing; }
  // Per slot row (r stands for slot r + 17): the source's slot would change the
  // drawing's. All false without a source.
  const std::vector<bool>& ColorsDiffering(int row) const { return rows_[row].ColorDiffers; }
  const std::vector<bool>& LineTypesDiffering(int row) const { return rows_[row].LineTypeDiffers; }
  QString StateText(int row) const;
  QString FileName(int row) const { return rows_[row].Name; }
  // The checked drawings that can be written, in table order.
  std::vector<int> CheckedRows() const;

 signals:
  void CheckedChanged();

 private:
  struct Row {
    DrawingSlots Drawing;
    QString Name;
    bool Checked = false;
    std::vector<bool> ColorDiffers;
    std::vector<bool> LineTypeDiffers;
    int Differing = -1;
  };
  void FindDifferences();
  void CountDifferences();

  std::vector<Row> rows_;
  const TJwwData* standard_ = nullptr;
  SlotSelection ticked_;
};

// Why a drawing cannot be used, in Japanese: 「4.20未満の図面です」...
QString ProblemText(const DrawingSlots& drawing);

}  // namespace tessaly::window
