// The window's controls, where they stand and how they look.
#include "window/Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyleFactory>

#include <utility>

#include "window/dropsite.h"
#include "window/hints.h"
#include "window/leastsizes.h"
#include "window/panels.h"
#include "window/pathbox.h"
#include "window/slotlist.h"

namespace tessaly::window {
namespace {

const QColor kFormColor(191, 255, 191);
const QColor kStatusColor(164, 255, 164);
const QColor kColumnColor(206, 255, 206);
const QColor kCommandColor(132, 255, 132);
const QColor kSplitterColor(0, 106, 0);

// Used both by FormFont and as the key of the substitution list in SetUpFonts; a different
// spelling in one of them would leave the substitutes unused.
constexpr char kFontFamily[] = "ＭＳ ゴシック";
constexpr int kFontPixels = 13;
constexpr int kSmallButtonPixels = 12;
constexpr int kConvertButtonPixels = 19;

// Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel geometry
// of the controls whatever the screen's resolution setting.
QFont FormFont(int pixel_size) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPixelSize(pixel_size);
  return font;
}

// Changes the Window role in a copy of the widget's palette, so the other roles stay as they were.
// A plain child widget does not paint its own background, so without autoFillBackground the colour
// would not show.
void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. The name is read as Latin-1, so it has to stay plain ASCII.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// Qt looks at the substitutes only when the family itself is not installed. Names already in the
// list are not added twice, so each new window can call this again.
void SetUpFonts() {
  // The first installed one of these stands in for the Windows font.
  QFont::insertSubstitutions(QString::fromUtf8(kFontFamily),
                             {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                              QStringLiteral("TakaoGothic"), QStringLiteral("Noto Sans CJK JP"),
                              QStringLiteral("VL Gothic")});
}

// The order matters. The font and the client size are set before BuildLayout, because the children
// inherit the font and the first arrangement uses rect(). ConnectHandlers comes last because it
// dereferences the controls that BuildLayout creates; until then a panel's Resized signal reaches
// no handler that would meet a null path box.
TForm1::TForm1(const WindowPlaces& places, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), places_(places), dialogs_(dialogs) {
  SetUpFonts();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tessaly　Orvane Ver.1.01"));
  setFont(FormFont(kFontPixels));
  SetBackground(this, kFormColor);
  move(192, 107);
  // The client area is 761 - 8 = 753 by 481 - 27 = 454, the size the starting geometry is written
  // for: the status bar begins at 435 and its height of 19 ends it at 454.
  resize(761 - kFrameWidth, 481 - kFrameHeight);
  BuildLayout();
  SetLeastSizes(this);
  ConnectHandlers();
}

TForm1::~TForm1() = default;

QPushButton* TForm1::MakeButton(QWidget* parent, const char* name, const QString& caption,
                                const QRect& geometry, int pixel_size) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setGeometry(geometry);
  button->setAutoDefault(true);  // Return presses the focused button, as Space does
  // At the form's own size the button keeps the font it inherits; only a different size gives it a
  // font of its own.
  if (pixel_size != kFontPixels) button->setFont(FormFont(pixel_size));
  return button;
}

// Both path boxes start at the same place in their bars. The width of 209 is only a starting
// value, since ColumnResized sets it from the bar. The user cannot type here, so the text changes
// only through code, but the box still receives the double-clicks that eventFilter watches for.
QLineEdit* TForm1::MakePathBox(QWidget* parent, const char* name) {
  auto* box = Named(new QLineEdit(parent), name);
  box->setGeometry(32, 24, 209, 21);
  box->setReadOnly(true);
  ShowPathEnd(box);
  return box;
}

QLabel* TForm1::MakeLabel(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry) {
  auto* label = Named(new QLabel(caption, parent), name);
  label->setGeometry(geometry);
  return label;
}

// Creates the bars and columns first, then fills the columns, because the fill methods use Panel1,
// Panel2 and Panel3 as parents. The starting widths add up to the client width: 385 + 3 + 74 + 3 +
// 288 = 753.
void TForm1::BuildLayout() {
  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setGeometry(0, 435, 753, 19);
  SetBackground(StatusBar1, kStatusColor);
  SetAlign(StatusBar1, Align::Bottom);

  Panel1 = Named(new Panel(this, kColumnColor, Bevel::Raised), "Panel1");
  Panel1->setGeometry(0, 0, 385, 435);
  SetAlign(Panel1, Align::Left);
  Splitter1 = Named(new Splitter(this, Panel1, kSplitterColor), "Splitter1");
  Splitter1->setGeometry(385, 0, 3, 435);
  Splitter1->setCursor(Qt::SplitHCursor);
  SetAlign(Splitter1, Align::Left);

  Panel3 = Named(new Panel(this, kCommandColor, Bevel::Lowered, Bevel::Lowered), "Panel3");
  Panel3->setGeometry(388, 0, 74, 435);
  SetAlign(Panel3, Align::Client);

  Panel2 = Named(new Panel(this, kColumnColor, Bevel::Raised), "Panel2");
  Panel2->setGeometry(465, 0, 288, 435);
  Splitter2 = Named(new Splitter(this, Panel2, kSplitterColor), "Splitter2");
  Splitter2->setGeometry(462, 0, 3, 435);
  Splitter2->setCursor(Qt::SplitHCursor);
  SetAlign(Splitter2, Align::Right);
  SetAlign(Panel2, Align::Right);

  BuildSourceColumn();
  BuildDestinationColumn();
  BuildCommandColumn();
  // Runs once all aligned children of the form exist; resizeEvent repeats it for each later size.
  ArrangeAligned(this, rect());
}

// Stacks the column from top to bottom inside a one-pixel margin: the bar at 1 is 72 high, the
// colour list at 73 is 168, the splitter at 241 is 3, the second bar at 244 is 29, and the
// line-type list at 273 is 161 and ends at 434 of 435. Changing one height means moving everything
// below it.
void TForm1::BuildSourceColumn() {
  Panel4 = Named(new Panel(Panel1, kColumnColor, Bevel::None), "Panel4");
  Panel4->setGeometry(1, 1, 383, 72);
  SetAlign(Panel4, Align::Top);
  Label1 = MakeLabel(Panel4, "Label1", QStringLiteral("コピー元ファイル(&S)"), {0, 0, 383, 13});
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetAlign(Label1, Align::Top);
  // Kept in source_ and not in a member of its own, so that ColumnResized and ConnectHandlers can
  // treat both sides alike.
  source_.ChooseButton =
      MakeButton(Panel4, "Button1", QStringLiteral("参照"), {0, 24, 33, 21}, kSmallButtonPixels);
  // A label treats the '&' in its caption as a shortcut mark only when it has a buddy: Alt+S then
  // goes to the button, which therefore has to exist by now.
  Label1->setBuddy(source_.ChooseButton);
  source_.PathBox = MakePathBox(Panel4, "Edit1");
  Label3 = MakeLabel(Panel4, "Label3", QStringLiteral("◆線色"), {0, 56, 147, 13});
  Label3->setToolTip(QStringLiteral("SXF対応拡張ﾕｰｻﾞｰ線色：チェックした数/行数"));
  Button3 = MakeButton(Panel4, "Button3", QStringLiteral("全ON"), {160, 50, 41, 21}, kSmallButtonPixels);
  Button3->setToolTip(QString::fromUtf8(hints::kAllOn));
  Button4 = MakeButton(Panel4, "Button4", QStringLiteral("有ON"), {200, 50, 41, 21}, kSmallButtonPixels);
  Button4->setToolTip(QString::fromUtf8(hints::kUsedOn));
  Button5 = MakeButton(Panel4, "Button5", QStringLiteral("全OFF"), {240, 50, 49, 21}, kSmallButtonPixels);
  Button5->setToolTip(QString::fromUtf8(hints::kAllOff));
  Button12 = MakeButton(Panel4, "Button12", QStringLiteral("選ON"), {290, 50, 41, 21}, kSmallButtonPixels);
  Button12->setToolTip(QString::fromUtf8(hints::kSelectedOn));
  Button13 = MakeButton(Panel4, "Button13", QStringLiteral("選OFF"), {330, 50, 47, 21}, kSmallButtonPixels);
  Button13->setToolTip(QString::fromUtf8(hints::kSelectedOff));

  SlotList* colors = source_.ColorList = Named(new SlotList(Panel1, true), "CheckListBox1");
  colors->setGeometry(1, 73, 383, 168);
  // Only the source lists have a count in their label, in the form the tooltip explains: ticked
  // rows / all rows.
  ShowTickCount(Label3, colors, QStringLiteral("線色"));
  SetAlign(colors, Align::Top);
  Splitter3 = Named(new Splitter(Panel1, colors, kSplitterColor), "Splitter3");
  Splitter3->setGeometry(1, 241, 383, 3);
  Splitter3->setCursor(Qt::SplitVCursor);
  SetAlign(Splitter3, Align::Top);

  Panel6 = Named(new Panel(Panel1, kColumnColor, Bevel::None), "Panel6");
  Panel6->setGeometry(1, 244, 383, 29);
  SetAlign(Panel6, Align::Top);
  Label5 = MakeLabel(Panel6, "Label5", QStringLiteral("◆線種"), {0, 12, 147, 13});
  Label5->setToolTip(QStringLiteral("SXF対応拡張ﾕｰｻﾞｰ線種：チェックした数/行数"));
  Button6 = MakeButton(Panel6, "Button6", QStringLiteral("全ON"), {160, 8, 41, 21}, kSmallButtonPixels);
  Button6->setToolTip(QString::fromUtf8(hints::kAllOn));
  Button7 = MakeButton(Panel6, "Button7", QStringLiteral("有ON"), {200, 8, 41, 21}, kSmallButtonPixels);
  Button7->setToolTip(QString::fromUtf8(hints::kUsedOn));
  Button8 = MakeButton(Panel6, "Button8", QStringLiteral("全OFF"), {240, 8, 49, 21}, kSmallButtonPixels);
  Button8->setToolTip(QString::fromUtf8(hints::kAllOff));
  Button14 = MakeButton(Panel6, "Button14", QStringLiteral("選ON"), {290, 8, 41, 21}, kSmallButtonPixels);
  Button14->setToolTip(QString::fromUtf8(hints::kSelectedOn));
  Button15 = MakeButton(Panel6, "Button15", QStringLiteral("選OFF"), {330, 8, 47, 21}, kSmallButtonPixels);
  Button15->setToolTip(QString::fromUtf8(hints::kSelectedOff));

  SlotList* line_types = source_.LineTypeList = Named(new SlotList(Panel1, true), "CheckListBox2");
  line_types->setGeometry(1, 273, 383, 161);
  ShowTickCount(Label5, line_types, QStringLiteral("線種"));
  SetAlign(line_types, Align::Client);
}

// Uses the same vertical positions as the source column (73, 241, 244, 273), so the lists of both
// sides start level; the width is 288 - 2 = 286. This side has no selection buttons and no tick
// counts, because the choice of slots is made in the source lists.
void TForm1::BuildDestinationColumn() {
  Panel5 = Named(new Panel(Panel2, kColumnColor, Bevel::None), "Panel5");
  Panel5->setGeometry(1, 1, 286, 72);
  SetAlign(Panel5, Align::Top);
  Label2 = MakeLabel(Panel5, "Label2", QStringLiteral("コピー先ファイル(&D)"), {0, 0, 286, 13});
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetAlign(Label2, Align::Top);
  destination_.ChooseButton =
      MakeButton(Panel5, "Button2", QStringLiteral("参照"), {0, 24, 33, 21}, kSmallButtonPixels);
  Label2->setBuddy(destination_.ChooseButton);
  destination_.PathBox = MakePathBox(Panel5, "Edit2");
  Label4 = MakeLabel(Panel5, "Label4", QStringLiteral("◆SXF対応拡張ﾕｰｻﾞｰ線色"), {0, 56, 147, 13});

  SlotList* colors = destination_.ColorList = Named(new SlotList(Panel2, false), "ListBox1");
  colors->setGeometry(1, 73, 286, 168);
  SetAlign(colors, Align::Top);
  Splitter4 = Named(new Splitter(Panel2, colors, kSplitterColor), "Splitter4");
  Splitter4->setGeometry(1, 241, 286, 3);
  Splitter4->setCursor(Qt::SplitVCursor);
  SetAlign(Splitter4, Align::Top);

  Panel7 = Named(new Panel(Panel2, kColumnColor, Bevel::None), "Panel7");
  Panel7->setGeometry(1, 244, 286, 29);
  SetAlign(Panel7, Align::Top);
  Label6 = MakeLabel(Panel7, "Label6", QStringLiteral("◆SXF対応拡張ﾕｰｻﾞｰ線種"), {0, 12, 147, 13});

  SlotList* line_types = destination_.LineTypeList = Named(new SlotList(Panel2, false), "ListBox2");
  line_types->setGeometry(1, 273, 286, 161);
  SetAlign(line_types, Align::Client);
}

// The left edge of Button9 is also the margin that Panel3Resize reads, so moving that button
// changes the width of all four. The widths of 57 hold only until the first resize of Panel3.
void TForm1::BuildCommandColumn() {
  Button9 = MakeButton(Panel3, "Button9", QStringLiteral("変換\n(&C)"), {8, 8, 57, 73}, kConvertButtonPixels);
  Button10 = MakeButton(Panel3, "Button10", QStringLiteral("再読込\n(&R)"), {8, 96, 57, 33}, kFontPixels);
  Button10->setToolTip(QStringLiteral("変換後、コピー先ファイルを再読込する際にクリックして下さい"));
  Button11 = MakeButton(Panel3, "Button11", QStringLiteral("終了\n(&X)"), {8, 144, 57, 33}, kFontPixels);
  ButtonRestore =
      MakeButton(Panel3, "ButtonRestore", QStringLiteral("元に戻す\n(&U)"), {8, 192, 57, 33}, kFontPixels);
  ButtonRestore->setToolTip(
      QStringLiteral("コピー先ファイルをバックアップ(.BAK)の内容に戻します。今の図面はバックアップになります"));
}

// Needs every control to exist, so it runs after BuildLayout.
void TForm1::ConnectHandlers() {
  connect(Panel1, &Panel::Resized, this, &TForm1::Panel1Resize);
  connect(Panel2, &Panel::Resized, this, &TForm1::Panel2Resize);
  connect(Panel3, &Panel::Resized, this, &TForm1::Panel3Resize);
  // The handlers take no argument; connect drops the checked flag that clicked carries. A new
  // button needs its line here to do anything.
  const std::pair<QPushButton*, void (TForm1::*)()> clicks[] = {
      {source_.ChooseButton, &TForm1::Button1Click},
      {destination_.ChooseButton, &TForm1::Button2Click},
      {Button3, &TForm1::Button3Click},   {Button4, &TForm1::Button4Click},
      {Button5, &TForm1::Button5Click},   {Button6, &TForm1::Button6Click},
      {Button7, &TForm1::Button7Click},   {Button8, &TForm1::Button8Click},
      {Button9, &TForm1::Button9Click},   {Button10, &TForm1::Button10Click},
      {Button11, &TForm1::Button11Click}, {ButtonRestore, &TForm1::ButtonRestoreClick},
      {Button12, &TForm1::Button12Click},
      {Button13, &TForm1::Button13Click}, {Button14, &TForm1::Button14Click},
      {Button15, &TForm1::Button15Click},
  };
  for (const auto& [button, handler] : clicks) connect(button, &QPushButton::clicked, this, handler);
  // QLineEdit has no double-click signal, so the window watches the events of both boxes in
  // eventFilter.
  source_.PathBox->installEventFilter(this);
  destination_.PathBox->installEventFilter(this);
  // Drops are taken on the column and on the path box and lists within it, and all lead to the
  // same side.
  for (auto [side, column] : {std::pair{&source_, Panel1}, std::pair{&destination_, Panel2}}) {
    // The callback outlives the loop, so it copies the pointer to the side, which is a member and
    // lives as long as the window. The form "side = side" is there because a structured binding
    // cannot be captured by its plain name before C++20.
    AcceptDrawingDrops({column, side->PathBox, side->ColorList, side->LineTypeList},
                       [this, side = side](const QString& path) { LoadSide(*side, path); });
  }
}

// Reacts to the double-click and then passes the event on, so the box still handles it in its
// usual way.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == source_.PathBox) Edit1DblClick();
    if (watched == destination_.PathBox) Edit2DblClick();
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent*) { ArrangeAligned(this, rect()); }

// The path box takes the width of the bar above the lists beside its button, but
// never less than 200 pixels.
void TForm1::ColumnResized(DrawingSide& side, const QWidget* path_bar) {
  QLineEdit* box = side.PathBox;
  // With a bar of 383 and a button of 33 the box becomes 350 wide; with a bar of 220 the
  // difference is 187 and the minimum of 200 applies. The height stays.
  box->resize(std::max(200, path_bar->width() - side.ChooseButton->width()), box->height());
  // repaint() draws at once, where update() would wait for the event loop, so the lists keep up
  // while the column is being resized.
  side.ColorList->repaint();
  side.LineTypeList->repaint();
}

void TForm1::Panel1Resize() { ColumnResized(source_, Panel4); }
void TForm1::Panel2Resize() { ColumnResized(destination_, Panel5); }

void TForm1::Panel3Resize() {
  // Leaves the left margin of Button9 free on both sides: a panel of 74 gives 74 - 2 * 8 = 58.
  // Below a panel width of 66 the buttons stay at 50 and the right margin shrinks.
  const int width = std::max(50, Panel3->width() - 2 * Button9->x());
  for (QPushButton* button : {Button9, Button10, Button11, ButtonRestore})
    button->resize(width, button->height());
}

}  // namespace tessaly::window
