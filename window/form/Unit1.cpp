// The window's controls, where they stand and how they look.
#include "window/form/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyleFactory>

#include <utility>

#include "window/layout/leastsizes.h"
#include "window/layout/panels.h"
#include "window/folder/foldertable.h"
#include "window/side/slotlist.h"
#include "window/side/scrolllink.h"

namespace tessaly::window {

// Builds the whole window in one fixed order. The form's size is set before BuildLayout, which
// arranges the aligned controls inside rect(), and BuildLayout creates the controls that
// SetLeastSize measures and ConnectHandlers connects; run earlier, those two would follow null
// pointers. `places` is copied, but `dialogs` is held by reference and has to outlive the window.
TForm1::TForm1(const WindowPlaces& places, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), places_(places), dialogs_(dialogs) {
  SetUpFonts();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tessaly　Orvane Ver.1.01"));
  setFont(FormFont(kFontPixels));
  SetBackground(this, kFormColor);
  move(192, 107);
  // Outer design size less the frame gives the client size: 761 - 8 = 753 by 481 - 27 = 454, the
  // area that the coordinates in BuildLayout fill.
  resize(761 - kFrameWidth, 481 - kFrameHeight);
  BuildLayout();
  SetLeastSize();
  ConnectHandlers();
}

// No control is deleted by hand: each is created with a parent inside this window, and Qt deletes
// children with their parent.
TForm1::~TForm1() = default;

// The design coordinates tile the client area without gaps. Across: 385 (source) + 3 + 74
// (commands) + 3 + 288 (destination) = 753. Down: 435 + 19 for the status bar = 454. A change to
// one width has to be carried into the x of everything to its right.
void TForm1::BuildLayout() {
  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setGeometry(0, 435, 753, 19);
  SetBackground(StatusBar1, kStatusColor);
  SetAlign(StatusBar1, Align::Bottom);

  source_ = new DrawingSide(this, SideRole::Source);
  source_->setGeometry(0, 0, 385, 435);
  SetAlign(source_, Align::Left);
  Splitter1 = Named(new Splitter(this, source_, kSplitterColor), "Splitter1");
  Splitter1->setGeometry(385, 0, 3, 435);
  Splitter1->setCursor(Qt::SplitHCursor);
  SetAlign(Splitter1, Align::Left);

  Panel3 = Named(new Panel(this, kCommandColor, Bevel::Lowered, Bevel::Lowered), "Panel3");
  Panel3->setGeometry(388, 0, kCommandWidth, 435);
  SetAlign(Panel3, Align::Client);
  // A wider window widens the two drawings, not the commands.
  SetKeepsChosenSize(Panel3);

  destination_ = new DrawingSide(this, SideRole::Destination);
  destination_->setGeometry(465, 0, 288, 435);
  // Takes the side it resizes as an argument, so `destination_` has to exist first, although the
  // splitter stands to its left.
  Splitter2 = Named(new Splitter(this, destination_, kSplitterColor), "Splitter2");
  Splitter2->setGeometry(462, 0, 3, 435);
  Splitter2->setCursor(Qt::SplitHCursor);
  SetAlign(Splitter2, Align::Right);
  SetAlign(destination_, Align::Right);

  BuildCommandColumn();
  ArrangeAligned(this, rect());
}

// Fills Panel3, so it runs after that panel is made. The widths of 57 are only a start, since
// Panel3Resize fits them to the panel; positions and heights stay as given here. In the captions,
// & marks the Alt key shortcut.
void TForm1::BuildCommandColumn() {
  Button9 = MakeButton(Panel3, "Button9", QStringLiteral("変換\n(&C)"), {8, 8, 57, 73}, kConvertButtonPixels);
  Button10 = MakeButton(Panel3, "Button10", QStringLiteral("再読込\n(&R)"), {8, 96, 57, 33}, kFontPixels);
  Button10->setToolTip(QStringLiteral("変換後、コピー先ファイルを再読込する際にクリックして下さい"));
  Button11 = MakeButton(Panel3, "Button11", QStringLiteral("終了\n(&X)"), {8, 144, 57, 33}, kFontPixels);
  ButtonRestore =
      MakeButton(Panel3, "ButtonRestore", QStringLiteral("元に戻す\n(&U)"), {8, 192, 57, 33}, kFontPixels);
  ButtonRestore->setToolTip(
      QStringLiteral("コピー先ファイルをバックアップ(.BAK)の内容に戻します。今の図面はバックアップになります"));
  CheckBoxLink = Named(new QCheckBox(QStringLiteral("連動"), Panel3), "CheckBoxLink");
  CheckBoxLink->setGeometry(8, 240, 57, 17);
  // Ticked before ConnectHandlers has made the two scroll links or connected `toggled`, so this
  // initial state is not passed on to them.
  CheckBoxLink->setChecked(true);
  CheckBoxLink->setToolTip(QStringLiteral("左右の一覧を同じ番号の行が並ぶように一緒にスクロールします"));
}

// Runs again whenever a side's drawing pane is shown or hidden, so it works everything out afresh.
// The three columns' own minimums are set first because the sums below read them.
void TForm1::SetLeastSize() {
  SetColumnLeast(source_);
  SetColumnLeast(destination_);
  SetCommandColumnLeast(Panel3);
  const int width = source_->minimumWidth() + Splitter1->width() + Panel3->minimumWidth() +
                    Splitter2->width() + destination_->minimumWidth();
  // The columns stand side by side, so the tallest one decides the height, while their widths and
  // both splitters add up.
  const int height = StatusBar1->height() + std::max({source_->minimumHeight(), destination_->minimumHeight(),
                                                      Panel3->minimumHeight()});
  setMinimumSize(width, height);
}

void TForm1::ConnectHandlers() {
  connect(source_, &Panel::Resized, this, &TForm1::Panel1Resize);
  connect(destination_, &Panel::Resized, this, &TForm1::Panel2Resize);
  connect(Panel3, &Panel::Resized, this, &TForm1::Panel3Resize);
  const std::pair<QPushButton*, void (TForm1::*)()> clicks[] = {
      {source_->ChooseButton(), &TForm1::Button1Click},
      {destination_->ChooseButton(), &TForm1::Button2Click},
      {Button9, &TForm1::Button9Click},   {Button10, &TForm1::Button10Click},
      {Button11, &TForm1::Button11Click}, {ButtonRestore, &TForm1::ButtonRestoreClick},
  };
  // `clicked` carries a bool that these handlers do not take; Qt drops the surplus argument.
  for (const auto& [button, handler] : clicks) connect(button, &QPushButton::clicked, this, handler);
  // 全ON, 有ON, 全OFF, 選ON, 選OFF of each source list.
  using Handlers = std::array<void (TForm1::*)(), 5>;
  const std::pair<SlotKind, Handlers> ticks[] = {
      {SlotKind::Color, {&TForm1::Button3Click, &TForm1::Button4Click, &TForm1::Button5Click,
                         &TForm1::Button12Click, &TForm1::Button13Click}},
      {SlotKind::LineType, {&TForm1::Button6Click, &TForm1::Button7Click, &TForm1::Button8Click,
                            &TForm1::Button14Click, &TForm1::Button15Click}},
  };
  for (const auto& [kind, handlers] : ticks) {
    const TickButtons& buttons = source_->TickButtonsOf(kind);
    // Button and handler are paired by position alone: the order in TickButtonsOf must match the
    // table above, and there may be no more than five buttons.
    for (size_t i = 0; i < buttons.size(); ++i) connect(buttons[i], &QPushButton::clicked, this, handlers[i]);
  }
  color_link_ = new ScrollLink(source_->ColorList(), destination_->ColorList(), this);
  line_type_link_ = new ScrollLink(source_->LineTypeList(), destination_->LineTypeList(), this);
  connect(CheckBoxLink, &QCheckBox::toggled, this, [this](bool linked) {
    color_link_->SetLinked(linked);
    line_type_link_->SetLinked(linked);
  });
  connect(source_, &DrawingSide::PathBoxDoubleClicked, this, &TForm1::Edit1DblClick);
  connect(destination_, &DrawingSide::PathBoxDoubleClicked, this, &TForm1::Edit2DblClick);
  for (DrawingSide* side : {source_, destination_}) {
    // One handler serves both sides; the captured pointer tells it which side took the drop.
    connect(side, &DrawingSide::DrawingDropped, this,
            [this, side](const QString& path) { ChooseDropped(*side, path); });
    connect(side, &DrawingSide::Changed, this, &TForm1::SidesChanged);
    connect(side, &DrawingSide::DropRefused, this, &TForm1::Status);
  }
  // 変換後 follows the source's drawing and ticks and the destination's pane.
  for (SlotList* list : {source_->ColorList(), source_->LineTypeList()}) {
    connect(list, &SlotList::TicksChanged, this, &TForm1::PreviewConversion);
  }
  connect(destination_, &DrawingSide::AfterConversionToggled, this, &TForm1::PreviewConversion);
  connect(destination_->ShowDrawingBox(), &QCheckBox::toggled, this, &TForm1::PreviewConversion);
  // A shown pane needs room of its own: the window's least height grows with it.
  for (DrawingSide* side : {source_, destination_}) {
    connect(side->ShowDrawingBox(), &QCheckBox::toggled, this, &TForm1::SetLeastSize);
    // Ticked again, a pane that could not show its drawing tries again: the status
    // bar follows the outcome.
    connect(side->ShowDrawingBox(), &QCheckBox::toggled, this, [this] { Status(StateText()); });
    connect(side, &DrawingSide::DrawingNotShown, this, &TForm1::Status);
  }
  connect(destination_->FolderButton(), &QPushButton::clicked, this, &TForm1::ButtonFolderClick);
  connect(destination_->Folders(), &FolderTable::Read, this, &TForm1::UpdateFolderStandard);
  for (SlotList* list : {source_->ColorList(), source_->LineTypeList()}) {
    // A second slot on the same signal as PreviewConversion. Qt calls slots in the order they were
    // connected, so the preview is refreshed before the folder's ticks.
    connect(list, &SlotList::TicksChanged, this, &TForm1::UpdateFolderTicks);
  }
}

// Hands over null while no source is loaded, so the destination has to accept a missing document;
// the ticks are passed either way.
void TForm1::PreviewConversion() {
  destination_->PreviewConversion(source_->IsLoaded() ? source_->Document() : nullptr,
                                  source_->Ticked());
}

void TForm1::resizeEvent(QResizeEvent*) { ArrangeAligned(this, rect()); }

void TForm1::Panel1Resize() { source_->FitPathBox(); }
void TForm1::Panel2Resize() { destination_->FitPathBox(); }

// Keeps Button9's left margin on both sides: with x = 8, a panel 74 wide gives 74 - 16 = 58. Below
// a panel width of 66 the controls stop shrinking at 50. Only sizes change, never x, so repeated
// calls do not drift.
void TForm1::Panel3Resize() {
  const int width = std::max(50, Panel3->width() - 2 * Button9->x());
  for (QWidget* control : {static_cast<QWidget*>(Button9), static_cast<QWidget*>(Button10),
                           static_cast<QWidget*>(Button11), static_cast<QWidget*>(ButtonRestore),
                           static_cast<QWidget*>(CheckBoxLink)}) {
    control->resize(width, control->height());
  }
}

}  // namespace tessaly::window
