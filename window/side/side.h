// One side of the window: the column that shows one drawing, Panel1 for the source on
// the left and Panel2 for the destination on the right. It owns its controls (the
// path box, 参照, the two slot lists and, on the source, the tick buttons above them)
// and its state (the drawing, the path it was read from, its use counts and, on the
// destination, the backup this session made of it), and signals when it shows another
// drawing or none. Every file command of the form acts on one side.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <string>

#include "jww/convert.h"
#include "jww/jwwunit.h"
#include "jww/slotdiff.h"
#include "window/layout/panels.h"
#include "window/side/keptbackup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaly::window {

class DrawingPane;
class FolderTable;
class SlotList;

enum class SideRole { Source, Destination };

// What became of a load.
struct SideLoad {
  enum class Outcome { Loaded, Unreadable, TooOld, BadSheet };
  Outcome Result = Outcome::Unreadable;
  tessaly::Failure Reason;  // why the drawing could not be read (Unreadable)
  QString SheetError;       // where and why a slot sheet cannot be read (BadSheet)
  bool Loaded() const { return Result == Outcome::Loaded; }
};

// The tick buttons of one source list, as they stand: 全ON, 有ON, 全OFF, 選ON, 選OFF.
using TickButtons = std::array<QPushButton*, 5>;

class DrawingSide : public Panel {
  Q_OBJECT
 public:
  DrawingSide(QWidget* parent, SideRole role);
  ~DrawingSide() override;

  SideRole Role() const { return role_; }
  bool IsSource() const { return role_ == SideRole::Source; }
  // The destination's embedded images are extracted to the scratch folder while it is
  // loaded, so that the conversion's save can write them back; the source's are
  // skipped.
  bool KeepsImages() const { return role_ == SideRole::Destination; }
  // "コピー元" or "コピー先", as the notices and the status bar name the side.
  QString Name() const;

  // The controls, named as in the form: Edit1, Button1, CheckListBox1, CheckListBox2
  // on the source; Edit2, Button2, ListBox1, ListBox2 on the destination.
  QLineEdit* PathBox() const { return path_box_; }
  QPushButton* ChooseButton() const { return choose_; }
  SlotList* ColorList() const { return colors_; }
  SlotList* LineTypeList() const { return line_types_; }
  SlotList* List(SlotKind kind) const { return kind == SlotKind::Color ? colors_ : line_types_; }
  // The bar above the colour list (Panel4, Panel5) and the one between the lists
  // (Panel6, Panel7).
  Panel* PathBar() const { return path_bar_; }
  // Button3, 4, 5, 12, 13 above the colours, Button6, 7, 8, 14, 15 above the line
  // types; all null on the destination.
  const TickButtons& TickButtonsOf(SlotKind kind) const {
    return kind == SlotKind::Color ? color_buttons_ : line_type_buttons_;
  }

  // The destination's 「フォルダ」 (null on the source).
  QPushButton* FolderButton() const { return folder_button_; }
  // Folder mode of the destination: the box names a folder, the table of its drawings
  // stands above the lists, and the lists show the drawing selected in the table, for
  // reading only. A load of one drawing ends it.
  bool InFolderMode() const;
  FolderTable* Folders() const { return folder_table_; }
  // Releases the drawing, empties the lists and reads the folder's drawings into the
  // table (off the user-interface thread). Changed() follows.
  void ShowFolder(const QString& folder);
  // The lists show drawing `row` of the table with the rows that differ from the
  // source marked; -1 empties them.
  void ShowFolderDrawing(int row);
  // The source shows a slot sheet (.csv, .json) instead of a drawing.
  bool ShowsSheet() const { return shows_sheet_; }

  // The drawing exists from FormShow to FormClose; null outside.
  void CreateDocument();
  void FreeDocument();
  TJwwData* Document() const { return document_.get(); }

  // Loaded: the lists show the drawing read from LoadedPath().
  bool IsLoaded() const { return !loaded_path_.isEmpty(); }
  const QString& LoadedPath() const { return loaded_path_; }
  // How often the drawing shown uses each slot, counted once when the lists were filled.
  const SlotUsage& Usage() const { return usage_; }
  // The backup this window made of the destination in this session.
  KeptBackup& Backup() { return kept_backup_; }

  // Releases the side, reads the drawing at `path` and, from version 4.20 on, shows
  // it: the path in the box, its slots in the lists. Anything else leaves the side
  // empty. Changed() follows either way.
  SideLoad Load(const QString& path);
  // Releases the drawing and empties the lists and, unless `keep_path`, the box, so
  // that a path that could not be read stays there to be tried again.
  void Empty(bool keep_path = false);
  // Releases the drawing (for the destination also its extracted images).
  void Release();

  // Source lists: tick every row, the used ones, the selected ones, or untick.
  void TickAll(SlotKind kind, bool ticked);
  void TickUsed(SlotKind kind);
  void TickSelected(SlotKind kind, bool ticked);
  // The slots whose rows are ticked, colours and line types.
  SlotSelection Ticked() const;

  // The path box takes the width of the bar beside 参照, but never less than 200.
  void FitPathBox();

  // The drawing pane under the lists, shown while 図面表示 is ticked. The rows
  // selected in either list light up the objects using their slots.
  DrawingPane* Pane() const { return pane_; }
  QCheckBox* ShowDrawingBox() const { return show_drawing_; }
  // The destination's 変換後: the pane shows the drawing with the ticked source slots.
  QCheckBox* AfterConversionBox() const { return after_conversion_; }
  bool ShowsDrawing() const;
  void ShowDrawing(bool shown);
  // On the destination while 変換後 is ticked: the pane shows the drawing with the
  // `ticked` slots of `source` in place of its own; otherwise as it is.
  void PreviewConversion(const TJwwData* source, const SlotSelection& ticked);
  // The pane is shown but shows why it cannot show the drawing.
  bool PaneShowsTrouble() const;

 signals:
  // The side shows another drawing, or none.
  void Changed();
  void PathBoxDoubleClicked();
  // A drawing was dropped on the column.
  void DrawingDropped(const QString& path);
  // Something else was dropped there: why it is not taken.
  void DropRefused(const QString& why);
  // 変換後 was ticked or unticked.
  void AfterConversionToggled(bool on);
  // The pane could not show the drawing: the status bar's text saying so.
  void DrawingNotShown(const QString& status);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPathBar();
  void BuildListBar();
  void BuildLists();
  TickButtons MakeTickButtons(QWidget* bar, const std::array<const char*, 5>& names, int top);
  void Fill();
  void BuildDrawingPane();
  void PlacePane(bool shown);
  void LightSelectedRows();
  // Hands the drawing to the pane when the pane is shown and has not got it yet.
  void FeedPane();
  void PaneFailed(const tessaly::Failure& failure);
  void BuildFolderTable();
  void LeaveFolderMode();
  SideLoad LoadSheet(const QString& path);

  SideRole role_;
  std::unique_ptr<TJwwData> document_;
  QString loaded_path_;
  SlotUsage usage_;
  KeptBackup kept_backup_;

  Panel* path_bar_ = nullptr;
  Panel* list_bar_ = nullptr;
  QLineEdit* path_box_ = nullptr;
  QPushButton* choose_ = nullptr;
  SlotList* colors_ = nullptr;
  SlotList* line_types_ = nullptr;
  TickButtons color_buttons_{};
  TickButtons line_type_buttons_{};

  Panel* pane_bar_ = nullptr;
  QCheckBox* show_drawing_ = nullptr;
  QCheckBox* after_conversion_ = nullptr;
  QLabel* lit_count_ = nullptr;
  Splitter* pane_splitter_ = nullptr;
  DrawingPane* pane_ = nullptr;
  bool pane_fed_ = false;  // the pane holds the drawing the side shows
  QPushButton* folder_button_ = nullptr;
  FolderTable* folder_table_ = nullptr;
  bool shows_sheet_ = false;
};

// A path that names a slot sheet: ".csv" or ".json" in any case.
bool IsSheetPath(const QString& path);

}  // namespace tessaly::window
