/*
 * Builds one column of the window and keeps its controls in step with the drawing it holds. A load
 * releases the old drawing, reads a drawing or, on the source, a slot sheet into document_, fills
 * both lists from it and emits Changed(); a failed load goes through Empty(), which emits the
 * signal instead. loaded_path_ says whether something is loaded, and pane_fed_ lets the drawing
 * pane be filled only once it is shown. On the destination, folder mode fills the lists from a
 * table's rows and not from document_. CreateDocument() must come before a load, because loading
 * and emptying dereference document_ untested.
 */
#include "window/side/side.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "jww/drawingslots.h"
#include "jww/slotsheet.h"
#include "window/corepath.h"
#include "window/corework.h"
#include "window/folder/foldertable.h"
#include "window/folder/foldertablemodel.h"
#include "window/layout/controls.h"
#include "window/notices/failurewording.h"
#include "window/side/drawingpane.h"
#include "window/side/dropsite.h"
#include "window/side/hints.h"
#include "window/side/pathbox.h"
#include "window/side/sideinfo.h"
#include "window/side/slotlist.h"

namespace tessaly::window {
namespace {

// Both columns are built at their design widths; the form's layout stretches them.
constexpr int kSourceInnerWidth = 383;
// The column itself is two pixels wider, 288 here and 385 on the source, which leaves one pixel
// for the border on either side of controls placed at x = 1.
constexpr int kDestinationInnerWidth = 286;
// The drawing pane's bar and the pane's first height.
constexpr int kPaneBarHeight = 22;
constexpr int kPaneHeight = 200;

// A stored colour: red in the lowest byte.
QColor ScreenColor(int32_t c) {
  // Unsigned, so that the shifts below bring in zeros for a negative value. 0x00FF8040 gives red
  // 64, green 128 and blue 255; the top byte is ignored.
  const auto u = static_cast<uint32_t>(c);
  return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

// Keeps one view per row in the order ColorRows gives them. Callers turn a row index back into a
// slot with SlotOfRow, so skipping or sorting rows here would make ticks and highlights name the
// wrong slots.
std::vector<SlotRowView> ColorViews(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRowView> views;
  for (const SlotRow& row : ColorRows(doc, usage)) {
    SlotRowView view;
    view.Text = QString::fromStdString(row.Text);
    view.IsColor = true;
    view.Color = ScreenColor(doc.SxfColors.at(row.Slot).ScreenColor);
    views.push_back(view);
  }
  return views;
}

std::vector<SlotRowView> LineTypeViews(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRowView> views;
  for (const SlotRow& row : LineTypeRows(doc, usage)) {
    // The picture is looked up by the row's own slot number, not by its position in the list.
    const TEntJwwLineTypeExNo& slot = doc.SxfLineTypes.at(row.Slot);
    SlotRowView view;
    view.Text = QString::fromStdString(row.Text);
    view.IsColor = false;
    // The stored count is limited before it becomes an iterator offset: -1 gives no segments and
    // 12 gives ten.
    const int shown = std::clamp<int32_t>(slot.SegmentCount, 0, 10);
    view.Segments.assign(slot.Segments.begin(), slot.Segments.begin() + shown);
    views.push_back(view);
  }
  return views;
}

// Slots come out in ascending row order. Row 0 is slot 17, so ticks on rows 0 and 10 give 17 and
// 27.
std::vector<int> TickedSlots(const SlotList* list) {
  std::vector<int> found;
  for (int r = 0; r < list->count(); ++r) {
    if (list->IsTicked(r)) found.push_back(SlotOfRow(r));
  }
  return found;
}

// The order is that of TickButtons, because MakeTickButtons pairs hint, caption, position and name
// by index alone.
const char* const kTickHints[] = {hints::kAllOn, hints::kUsedOn, hints::kAllOff, hints::kSelectedOn,
                                  hints::kSelectedOff};

}  // namespace

// The builders depend on their order: the lists put their headings on the path bar, the drawing
// pane connects to the lists, and the folder button stands on the path bar. The drawing is not
// created here but by CreateDocument().
DrawingSide::DrawingSide(QWidget* parent, SideRole role)
    : Panel(parent, kColumnColor, Bevel::Raised), role_(role) {
  setObjectName(IsSource() ? QStringLiteral("Panel1") : QStringLiteral("Panel2"));
  const int inner = IsSource() ? kSourceInnerWidth : kDestinationInnerWidth;
  // Must precede the builders, which take their inner width from width() - 2.
  resize(inner + 2, 435);
  BuildPathBar();
  BuildLists();
  BuildDrawingPane();
  if (!IsSource()) BuildFolderTable();
  connect(this, &Panel::Resized, this, &DrawingSide::FitPathBox);
  path_box_->installEventFilter(this);
  DropKinds kinds;
  // A folder can be dropped on the destination alone and a slot sheet on the source alone,
  // matching what ShowFolder() and Load() can handle on that side.
  kinds.Folders = !IsSource();
  kinds.Sheets = IsSource();
  AcceptDrawingDrops({this, path_box_, colors_, line_types_},
                     [this](const QString& path) { emit DrawingDropped(ShownPath(path)); },
                     [this](const QString& why) { emit DropRefused(why); }, kinds);
}

// Judges by the name alone, without opening the file. suffix() is the part after the last dot, so
// "slots.old.CSV" counts as a sheet.
bool IsSheetPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QStringLiteral("csv") || suffix == QStringLiteral("json");
}

// Hidden and outside the layout until a folder is shown; then it stands between the
// path bar and the colour list.
void DrawingSide::BuildFolderTable() {
  folder_button_ = MakeButton(path_bar_, "ButtonFolder", QStringLiteral("フォルダ"), {160, 48, 61, 21},
                              kSmallButtonPixels);
  folder_button_->setToolTip(QStringLiteral("フォルダの図面をまとめてコピー先にします"));
  folder_table_ = Named(new FolderTable(this), "Panel8");
  folder_table_->setGeometry(1, 72, width() - 2, 190);
  folder_table_->setMinimumHeight(90);
  folder_table_->hide();
  connect(folder_table_, &FolderTable::DrawingSelected, this, &DrawingSide::ShowFolderDrawing);
}

// The mode has no flag of its own: it lasts as long as the table holds a folder. The null test
// makes it false on the source, which has no table.
bool DrawingSide::InFolderMode() const {
  return folder_table_ != nullptr && !folder_table_->Folder().isEmpty();
}

// For the destination only, and only while the document exists: neither folder_table_ nor
// document_ is tested. The loaded path is cleared, so IsLoaded() is false while a folder is shown,
// even though the box has text.
void DrawingSide::ShowFolder(const QString& folder) {
  Release();
  loaded_path_.clear();
  usage_ = {};
  colors_->SetRows({});
  line_types_->SetRows({});
  path_box_->setText(folder);
  path_box_->setToolTip(folder);
  // The y position decides where the table is stacked. bottom() is top + height - 1, so the bar at
  // 1 with height 72 gives 72, just above the colour list built at 73.
  folder_table_->setGeometry(1, path_bar_->geometry().bottom(), width() - 2, folder_table_->height());
  SetAlign(folder_table_, Align::Top);
  folder_table_->show();
  Arrange();
  folder_table_->ShowFolder(folder);
  emit Changed();
}

// Leaves the lists, the box and the document alone; Load() and Empty() renew those themselves.
// Taking the table out of the alignment before Arrange() lets the lists close the gap.
void DrawingSide::LeaveFolderMode() {
  if (!InFolderMode()) return;
  folder_table_->Clear();
  folder_table_->hide();
  SetAlign(folder_table_, Align::None);
  Arrange();
}

void DrawingSide::ShowFolderDrawing(int row) {
  const FolderTableModel& table = *folder_table_->Model();
  // The negative row is tested first, so that the table is never asked for drawing -1.
  if (row < 0 || !table.Drawing(row).Usable()) {
    colors_->SetRows({});
    line_types_->SetRows({});
    return;
  }
  const DrawingSlots& drawing = table.Drawing(row);
  const SlotUsage usage = UsageOf(drawing);
  colors_->SetRows(ColorViews(drawing.Slots, usage));
  line_types_->SetRows(LineTypeViews(drawing.Slots, usage));
  // Marking has to follow SetRows(), which unmarks all rows.
  colors_->MarkDiffering(table.ColorsDiffering(row));
  line_types_->MarkDiffering(table.LineTypesDiffering(row));
}

// A sheet stands for a drawing that holds its slots and uses none of them: its rows
// end in N=0(0).
SideLoad DrawingSide::LoadSheet(const QString& path) {
  SideLoad load;
  // Set beforehand so that both early returns below report a bad sheet. Load() has already left
  // folder mode and released the previous drawing.
  load.Result = SideLoad::Outcome::BadSheet;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    load.SheetError = file.errorString();
    Empty();
    return load;
  }
  // Kept in a local because the string_view passed to the reader only points at these bytes.
  const QByteArray text = file.readAll();
  try {
    *document_ = ReadSlotSheet(std::string_view(text.constData(), size_t(text.size()))).Standard;
  } catch (const SheetError& e) {
    // The message's bytes are taken as UTF-8. When the reader throws, the assignment has not
    // happened, and Empty() then clears the side.
    load.SheetError = QString::fromUtf8(e.what());
    Empty();
    return load;
  }
  load.Result = SideLoad::Outcome::Loaded;
  shows_sheet_ = true;
  loaded_path_ = path;
  path_box_->setText(path);
  path_box_->setToolTip(path + QStringLiteral("\n線色・線種の表"));
  Fill();
  emit Changed();
  return load;
}

DrawingSide::~DrawingSide() = default;

QString DrawingSide::Name() const {
  return IsSource() ? QStringLiteral("コピー元") : QStringLiteral("コピー先");
}

// The arrays run in parallel, in the order of TickButtons. The second button, 有ON, starts at 200
// and is 41 wide, so it shares one pixel column with 全OFF at 240; 全OFF ends at 289, a pixel before
// the next group.
TickButtons DrawingSide::MakeTickButtons(QWidget* bar, const std::array<const char*, 5>& names,
                                         int top) {
  const QString captions[] = {QStringLiteral("全ON"), QStringLiteral("有ON"), QStringLiteral("全OFF"),
                              QStringLiteral("選ON"), QStringLiteral("選OFF")};
  const int lefts[] = {160, 200, 240, 290, 330};
  const int widths[] = {41, 41, 49, 41, 47};
  TickButtons buttons{};
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i] = MakeButton(bar, names[i], captions[i], {lefts[i], top, widths[i], 21}, kSmallButtonPixels);
    buttons[i]->setToolTip(QString::fromUtf8(kTickHints[i]));
  }
  return buttons;
}

void DrawingSide::BuildPathBar() {
  const int inner = width() - 2;
  path_bar_ = Named(new Panel(this, kColumnColor, Bevel::None), IsSource() ? "Panel4" : "Panel5");
  path_bar_->setGeometry(1, 1, inner, 72);
  SetAlign(path_bar_, Align::Top);
  QLabel* heading = MakeLabel(path_bar_, IsSource() ? "Label1" : "Label2",
                              IsSource() ? QStringLiteral("コピー元ファイル(&S)")
                                         : QStringLiteral("コピー先ファイル(&D)"),
                              {0, 0, inner, 13});
  heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetAlign(heading, Align::Top);
  choose_ = MakeButton(path_bar_, IsSource() ? "Button1" : "Button2", QStringLiteral("参照"),
                       {0, 24, 33, 21}, kSmallButtonPixels);
  // The heading's mnemonic, Alt+S or Alt+D, reaches the 参照 button through this link.
  heading->setBuddy(choose_);
  path_box_ = Named(new QLineEdit(path_bar_), IsSource() ? "Edit1" : "Edit2");
  path_box_->setGeometry(32, 24, 209, 21);
  path_box_->setReadOnly(true);
  ShowPathEnd(path_box_);
}

void DrawingSide::BuildLists() {
  const int inner = width() - 2;
  const bool source = IsSource();
  colors_ = Named(new SlotList(this, source), source ? "CheckListBox1" : "ListBox1");
  // The design positions follow from one another: 73 + 168 = 241 for the splitter, 244 for the
  // bar, 273 for the line types, which end at 434, one pixel short of the column's height of 435.
  // Changing one height means moving everything below it.
  colors_->setGeometry(1, 73, inner, 168);
  SetAlign(colors_, Align::Top);
  auto* splitter = Named(new Splitter(this, colors_, kSplitterColor), source ? "Splitter3" : "Splitter4");
  splitter->setGeometry(1, 241, inner, 3);
  splitter->setCursor(Qt::SplitVCursor);
  SetAlign(splitter, Align::Top);

  list_bar_ = Named(new Panel(this, kColumnColor, Bevel::None), source ? "Panel6" : "Panel7");
  list_bar_->setGeometry(1, 244, inner, 29);
  SetAlign(list_bar_, Align::Top);

  line_types_ = Named(new SlotList(this, source), source ? "CheckListBox2" : "ListBox2");
  line_types_->setGeometry(1, 273, inner, 161);
  // Client takes whatever height the aligned controls leave, so this list absorbs the changes when
  // the pane or the folder table comes and goes.
  SetAlign(line_types_, Align::Client);

  if (source) {
    QLabel* colors = MakeLabel(path_bar_, "Label3", QStringLiteral("◆線色"), {0, 56, 147, 13});
    colors->setToolTip(QStringLiteral("SXF対応拡張ﾕｰｻﾞｰ線色：チェックした数/行数"));
    ShowTickCount(colors, colors_, QStringLiteral("線色"));
    // Made on the source only; on the destination both button arrays keep their null pointers.
    color_buttons_ = MakeTickButtons(path_bar_, {"Button3", "Button4", "Button5", "Button12", "Button13"}, 50);
    QLabel* types = MakeLabel(list_bar_, "Label5", QStringLiteral("◆線種"), {0, 12, 147, 13});
    types->setToolTip(QStringLiteral("SXF対応拡張ﾕｰｻﾞｰ線種：チェックした数/行数"));
    ShowTickCount(types, line_types_, QStringLiteral("線種"));
    line_type_buttons_ = MakeTickButtons(list_bar_, {"Button6", "Button7", "Button8", "Button14", "Button15"}, 8);
  } else {
    MakeLabel(path_bar_, "Label4", QStringLiteral("◆SXF対応拡張ﾕｰｻﾞｰ線色"), {0, 56, 147, 13});
    MakeLabel(list_bar_, "Label6", QStringLiteral("◆SXF対応拡張ﾕｰｻﾞｰ線種"), {0, 12, 147, 13});
  }
  // The source's rows are selected to be ticked, Shift and Ctrl taking several.
  for (SlotList* list : {colors_, line_types_}) {
    list->setSelectionMode(source ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
  }
}

// Under the line-type list, from the top: the bar with 図面表示 (and 変換後 on the
// destination) and the count of lit objects, then the splitter and the pane. The
// bottom-aligned controls stack from the bottom up in the order of their positions.
void DrawingSide::BuildDrawingPane() {
  const int inner = width() - 2;
  const bool source = IsSource();
  pane_bar_ = Named(new Panel(this, kColumnColor, Bevel::None), source ? "Panel10" : "Panel11");
  pane_bar_->setGeometry(1, 400, inner, kPaneBarHeight);
  SetAlign(pane_bar_, Align::Bottom);
  show_drawing_ = Named(new QCheckBox(QStringLiteral("図面表示"), pane_bar_),
                        source ? "CheckBoxDrawing1" : "CheckBoxDrawing2");
  show_drawing_->setGeometry(2, 2, 84, 18);
  show_drawing_->setToolTip(QStringLiteral("図面を表示し、選択した行の線色・線種を使う図形を強調します"));
  if (!source) {
    // Stays null on the source, so code shared by both sides has to test it before use.
    after_conversion_ = Named(new QCheckBox(QStringLiteral("変換後"), pane_bar_), "CheckBoxAfter");
    after_conversion_->setGeometry(88, 2, 72, 18);
    after_conversion_->setToolTip(
        QStringLiteral("チェックしたコピー元の設定を適用した後の図面を表示します"));
    connect(after_conversion_, &QCheckBox::toggled, this, &DrawingSide::AfterConversionToggled);
  }
  lit_count_ = MakeLabel(pane_bar_, source ? "LabelLit1" : "LabelLit2", QString(),
                         {inner - 124, 4, 120, 13});
  lit_count_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  SetAlign(lit_count_, Align::Right);

  pane_ = Named(new DrawingPane(this), source ? "DrawingPane1" : "DrawingPane2");
  pane_->setGeometry(1, 400 + kPaneBarHeight + 3, inner, kPaneHeight);
  pane_splitter_ = Named(new Splitter(this, pane_, kSplitterColor), source ? "Splitter5" : "Splitter6");
  pane_splitter_->setGeometry(1, 400 + kPaneBarHeight, inner, 3);
  pane_splitter_->setCursor(Qt::SplitVCursor);
  // The two lists share one slot because the highlight is rebuilt from both of them at each
  // change.
  for (SlotList* list : {colors_, line_types_}) {
    connect(list, &QListWidget::itemSelectionChanged, this, &DrawingSide::LightSelectedRows);
  }
  connect(show_drawing_, &QCheckBox::toggled, this, &DrawingSide::PlacePane);
  connect(pane_, &DrawingPane::drawingFailed, this, &DrawingSide::PaneFailed);
  // The box starts unticked and so sends no toggled signal; the hidden state has to be set up by
  // hand.
  PlacePane(false);
}

bool DrawingSide::ShowsDrawing() const { return show_drawing_->isChecked(); }

// Goes through the check box, whose toggled signal does the work in PlacePane(). Asking for the
// state it already has does nothing.
void DrawingSide::ShowDrawing(bool shown) { show_drawing_->setChecked(shown); }

// Shown, the pane and its splitter go below the bar and take their places; hidden,
// they leave the layout and the lists take the room.
void DrawingSide::PlacePane(bool shown) {
  const Align align = shown ? Align::Bottom : Align::None;
  if (shown) {
    // The bar may have moved since the pane was last placed, so both are put below it before they
    // are aligned. With the bar at 400 and 22 high, the splitter goes to 422 and, being 3 high,
    // the pane to 425.
    pane_splitter_->move(pane_splitter_->x(), pane_bar_->y() + pane_bar_->height());
    pane_->move(pane_->x(), pane_splitter_->y() + pane_splitter_->height());
  }
  SetAlign(pane_splitter_, align);
  SetAlign(pane_, align);
  pane_splitter_->setVisible(shown);
  pane_->setVisible(shown);
  // Disabled while the pane is hidden, but the tick itself is kept for the next time.
  if (after_conversion_) after_conversion_->setEnabled(shown);
  lit_count_->setVisible(shown);
  Arrange();
  // Last, once the pane has its place. It does nothing when the pane is hidden or still holds the
  // current drawing.
  FeedPane();
}

// Marked fed first: a pane that cannot take the drawing says so (PaneFailed), and is
// fed again once 図面表示 is ticked again.
void DrawingSide::FeedPane() {
  // Hiding the pane leaves pane_fed_ set, so showing it again does not hand over the same drawing
  // twice. Whoever changes the drawing must reset the flag first.
  if (!ShowsDrawing() || pane_fed_) return;
  pane_fed_ = true;
  if (IsLoaded()) {
    pane_->SetDrawing(*document_);
  } else {
    pane_->ClearDrawing();
  }
  // Lights the rows again for the drawing just handed over. If drawingFailed arrived during the
  // call above, pane_fed_ is false again and the count stays blank.
  LightSelectedRows();
}

// Only the pane is affected: the drawing remains loaded and the lists keep their rows.
void DrawingSide::PaneFailed(const Failure& failure) {
  pane_fed_ = false;
  lit_count_->clear();
  emit DrawingNotShown(CannotShowDrawingStatus(Name(), failure));
}

bool DrawingSide::PaneShowsTrouble() const { return ShowsDrawing() && pane_->Trouble(); }

// Builds the highlight afresh from both lists, so a deselected row needs no separate handling.
// Selecting row 10 of the colours sets bit 27.
void DrawingSide::LightSelectedRows() {
  SlotHighlight lit;
  for (int r = 0; r < colors_->count(); ++r) {
    if (colors_->item(r)->isSelected()) lit.Colors.set(static_cast<size_t>(SlotOfRow(r)));
  }
  for (int r = 0; r < line_types_->count(); ++r) {
    if (line_types_->item(r)->isSelected()) lit.LineTypes.set(static_cast<size_t>(SlotOfRow(r)));
  }
  // Comes before LitCount() below, which is to count for this highlight and not for the previous
  // one.
  pane_->SetHighlight(lit);
  // How many objects the selected rows light, once the pane shows the drawing.
  lit_count_->setText(lit.Any() && pane_fed_
                          ? QStringLiteral("強調 %1件").arg(pane_->LitCount())
                          : QString());
}

// The caller supplies the source's drawing and ticks, since a side does not know its counterpart.
// When a condition fails, a preview still on show is taken back; on the source the first condition
// always fails.
void DrawingSide::PreviewConversion(const TJwwData* source, const SlotSelection& ticked) {
  const bool wanted = after_conversion_ != nullptr && after_conversion_->isChecked() &&
                      source != nullptr && pane_fed_ && IsLoaded();
  if (wanted) {
    pane_->SetAfterConversion(*source, ticked);
  } else if (pane_->ShowsAfterConversion()) {
    pane_->ClearAfterConversion();
  }
}

bool DrawingSide::eventFilter(QObject* watched, QEvent* event) {
  if (watched == path_box_ && event->type() == QEvent::MouseButtonDblClick) {
    emit PathBoxDoubleClicked();
  }
  // The event is passed on even after the signal, so the box still handles its own double click.
  return Panel::eventFilter(watched, event);
}

void DrawingSide::FitPathBox() {
  // With 参照 33 wide, a bar of 286 gives the box 253, while a bar of 220 would give 187 and is
  // raised to 200.
  path_box_->resize(std::max(200, path_bar_->width() - choose_->width()), path_box_->height());
  colors_->repaint();
  line_types_->repaint();
}

void DrawingSide::CreateDocument() { document_ = std::make_unique<TJwwData>(); }

void DrawingSide::FreeDocument() {
  // Released before the document goes, because the destination's extracted images are reached
  // through its Context. With no document this does nothing, so a second call is harmless.
  if (document_) Release();
  document_.reset();
}

// Frees the content but not the TJwwData object, which the next load reuses. The path, the use
// counts and the lists are left to the caller, so on its own this does not make IsLoaded() false.
void DrawingSide::Release() {
  document_->Release();
  // The destination's extracted images go with it.
  if (KeepsImages()) ReleaseBindImages(document_->Context);
}

void DrawingSide::Empty(bool keep_path) {
  LeaveFolderMode();
  Release();
  shows_sheet_ = false;
  // Cleared before FeedPane() below, which asks IsLoaded() to choose between handing over the
  // drawing and clearing the pane.
  loaded_path_.clear();
  if (!keep_path) {
    path_box_->clear();
    path_box_->setToolTip({});
  }
  colors_->SetRows({});
  line_types_->SetRows({});
  usage_ = {};
  pane_fed_ = false;
  FeedPane();
  emit Changed();
}

// Reads the document into the counts and the lists but sets no path and emits nothing: the loaders
// do that once it has succeeded.
void DrawingSide::Fill() {
  const TJwwData& doc = *document_;
  usage_ = doc.AllSlotUsage();
  colors_->SetRows(ColorViews(doc, usage_));
  line_types_->SetRows(LineTypeViews(doc, usage_));
}

SideLoad DrawingSide::Load(const QString& path) {
  TJwwData& doc = *document_;
  LeaveFolderMode();
  Release();
  shows_sheet_ = false;
  // Checked for the source only; on the destination a .csv path goes on to the drawing reader like
  // any other.
  if (IsSource() && IsSheetPath(path)) return LoadSheet(path);
  // The source's images are skipped; the destination's go to the scratch folder, from
  // where the conversion's save writes them back.
  doc.Context.BindImagesEnabled = KeepsImages();
  SideLoad load;
  if (!doc.Load(CorePath(path))) {
    load.Result = SideLoad::Outcome::Unreadable;
    // Copied before Empty() releases the document that reported it.
    load.Reason = doc.LastFailure();
    Empty();
    return load;
  }
  // The file was read, but its version predates the slot tables, so there would be nothing to
  // list. No Reason is filled in for this outcome.
  if (doc.Header.Version < kSlotTablesVersion) {
    load.Result = SideLoad::Outcome::TooOld;
    Empty();
    return load;
  }
  // Counting the uses walks the whole drawing: a drawing too large for what memory is
  // left is not shown, and the load says why.
  if (Failure failed = RunCoreWork("counting the uses of the slots", [&] { Fill(); })) {
    load.Result = SideLoad::Outcome::Unreadable;
    // The work was given only a label, so the file's path is added here. Empty() then removes
    // whatever rows and counts were already filled.
    failed.Path = CorePath(path);
    load.Reason = std::move(failed);
    Empty();
    return load;
  }
  load.Result = SideLoad::Outcome::Loaded;
  // Set only after the steps that can fail, and before FeedPane(), which would otherwise take the
  // side for empty. A pane that cannot show the drawing does not change the outcome of the load.
  loaded_path_ = path;
  path_box_->setText(path);
  path_box_->setToolTip(PathToolTip(path, doc));
  pane_fed_ = false;
  FeedPane();
  emit Changed();
  return load;
}

void DrawingSide::TickAll(SlotKind kind, bool ticked) {
  SlotList* list = List(kind);
  for (int r = 0; r < list->count(); ++r) list->SetTicked(r, ticked);
}

// Rows of slots that nothing uses are left unticked, every other row ticked.
void DrawingSide::TickUsed(SlotKind kind) {
  SlotList* list = List(kind);
  for (int r = 0; r < list->count(); ++r) {
    // The decision rests on the row's displayed text, so the wording of the rows and
    // IsUnusedRowText must agree. Rows of a slot sheet all end in N=0(0), so for a sheet this
    // unticks everything.
    list->SetTicked(r, !IsUnusedRowText(list->item(r)->text().toStdString()));
  }
}

void DrawingSide::TickSelected(SlotKind kind, bool ticked) {
  SlotList* list = List(kind);
  for (int r = 0; r < list->count(); ++r) {
    // Rows outside the selection keep the ticks they have.
    if (list->item(r)->isSelected()) list->SetTicked(r, ticked);
  }
}

// Returns a snapshot of slot numbers, not row indexes; later changes to the ticks do not reach it.
SlotSelection DrawingSide::Ticked() const {
  SlotSelection selection;
  selection.ColorSlots = TickedSlots(colors_);
  selection.LineTypeSlots = TickedSlots(line_types_);
  return selection;
}

}  // namespace tessaly::window
