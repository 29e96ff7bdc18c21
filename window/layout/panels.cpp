/*
 * Lays out child widgets by edge and lets splitters change their sizes. Alignment, chosen size and
 * the keeping flag are dynamic properties on the widgets themselves, so plain QWidgets can take
 * part. A resized Panel and a dragged Splitter both end in ArrangeAligned, which first has
 * FitChosenSizes turn the choices into sizes through ShareRoom and then places the children from
 * the edges inwards. A drag rewrites the stored choices before that, while a mere change of room
 * only reads them. Controls without an alignment stay where they are.
 */
#include "window/layout/panels.h"

#include "window/layout/chosensizes.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace tessaly::window {
namespace {

constexpr char kAlignProperty[] = "tessalyAlign";
constexpr char kChosenProperty[] = "tessalyChosenSize";
constexpr char kKeepsChosenProperty[] = "tessalyKeepsChosenSize";

// In the order they stand, counted from the edge they are aligned to.
std::vector<QWidget*> AlignedChildren(QWidget* parent, Align align) {
  std::vector<QWidget*> found;
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Child windows such as dialogs are also in children(), but they have their own place on the
    // screen and must not be laid out.
    if (widget && !widget->isWindow() && AlignOf(widget) == align) found.push_back(widget);
  }
  // Far edges are negated so that the control nearest the parent's edge sorts first: bottoms at
  // 300 and 280 give -300 and -280. Client controls all get 0, so the stable sort leaves them in
  // child order.
  auto distance = [align](const QWidget* w) {
    switch (align) {
      case Align::Top: return w->y();
      case Align::Bottom: return -(w->y() + w->height());
      case Align::Left: return w->x();
      case Align::Right: return -(w->x() + w->width());
      default: return 0;
    }
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const QWidget* a, const QWidget* b) { return distance(a) < distance(b); });
  return found;
}

// Each bevel is one pixel wide, which BevelWidth relies on. The bottom and right lines come second
// and so colour the two corners they share with the first pair.
void DrawBevel(QPainter& painter, QRect rect, Bevel bevel, const QPalette& palette) {
  if (bevel == Bevel::None) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor& top_left = bevel == Bevel::Raised ? light : dark;
  const QColor& bottom_right = bevel == Bevel::Raised ? dark : light;
  painter.setPen(top_left);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottom_right);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

bool Along(Align align, bool vertical) {
  return vertical ? (align == Align::Top || align == Align::Bottom)
                  : (align == Align::Left || align == Align::Right);
}

int SizeAlong(const QWidget* w, bool vertical) { return vertical ? w->height() : w->width(); }
int LeastAlong(const QWidget* w, bool vertical) {
  return vertical ? w->minimumHeight() : w->minimumWidth();
}

// Only the first client child counts for sizes, though ArrangeAligned gives every client child the
// same remaining rectangle.
QWidget* ClientChild(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow() && AlignOf(widget) == Align::Client) return widget;
  }
  return nullptr;
}

// Only splitters that are direct children of `parent` are searched, so a splitter must be a
// sibling of its target for the target to be sized from its choice.
bool IsSplitterTarget(const QWidget* parent, const QWidget* w) {
  for (QObject* child : parent->children()) {
    auto* splitter = qobject_cast<Splitter*>(child);
    if (splitter && splitter->Target() == w) return true;
  }
  return false;
}

// The controls that splitters resize along one direction, in the order they give way
// to the client: those aligned to the far edge (right, bottom) first, each side from
// the client outwards.
std::vector<QWidget*> SizedChildren(QWidget* parent, bool vertical) {
  std::vector<QWidget*> sized;
  const Align far = vertical ? Align::Bottom : Align::Right;
  const Align near = vertical ? Align::Top : Align::Left;
  for (Align side : {far, near}) {
    std::vector<QWidget*> line = AlignedChildren(parent, side);
    // AlignedChildren starts at the edge, so walking it backwards starts beside the client.
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
      if (IsSplitterTarget(parent, *it)) sized.push_back(*it);
    }
  }
  return sized;
}

int ChosenAlong(const QWidget* w, bool vertical) {
  const QSize chosen = ChosenSize(w);
  return vertical ? chosen.height() : chosen.width();
}

void ResizeAlong(QWidget* w, bool vertical, int size) {
  if (vertical) {
    w->resize(w->width(), size);
  } else {
    w->resize(size, w->height());
  }
}

// Sizes the controls that splitters resize from the sizes the user chose, lending
// them room or taking it back as the parent's area allows (ShareRoom).
void FitChosenSizes(QWidget* parent, const QRect& area, bool vertical) {
  QWidget* client = ClientChild(parent);
  // Without a client, or without a splitter target in this direction, the controls simply keep
  // their present sizes.
  if (!client) return;
  const std::vector<QWidget*> sized = SizedChildren(parent, vertical);
  if (sized.empty()) return;
  // Room is what the sized controls and the client have between them: an area 500 high with a bar
  // of 25 and a splitter of 5 leaves 470.
  int room = vertical ? area.height() : area.width();
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow() && Along(AlignOf(w), vertical) &&
        std::find(sized.begin(), sized.end(), w) == sized.end()) {
      room -= SizeAlong(w, vertical);
    }
  }
  std::vector<ChosenPart> parts;
  for (const QWidget* w : sized) parts.push_back({ChosenAlong(w, vertical), LeastAlong(w, vertical)});
  const bool keeps = client->property(kKeepsChosenProperty).toBool();
  // The 0 for a client that does not keep its size is never used, as ShareRoom then works only
  // from the client's least size.
  const ChosenPart rest{keeps ? ChosenAlong(client, vertical) : 0, LeastAlong(client, vertical)};
  const SharedRoom shared = ShareRoom(parts, rest, keeps, room);
  // The client's share is not applied here: ArrangeAligned gives the client whatever remains after
  // the others are placed. The indexes match because `parts` was filled in the order of `sized`.
  for (size_t i = 0; i < sized.size(); ++i) ResizeAlong(sized[i], vertical, shared.Sized[i]);
}

}  // namespace

void SetAlign(QWidget* control, Align align) {
  control->setProperty(kAlignProperty, static_cast<int>(align));
}

void SetChosenSize(QWidget* control, QSize size) { control->setProperty(kChosenProperty, size); }

// A control without a recorded choice counts as chosen at its present size.
QSize ChosenSize(const QWidget* control) {
  const QVariant value = control->property(kChosenProperty);
  return value.isValid() ? value.toSize() : control->size();
}

// The present size becomes the choice at once, so the client needs its intended size before this
// call.
void SetKeepsChosenSize(QWidget* client) {
  client->setProperty(kKeepsChosenProperty, true);
  SetChosenSize(client, client->size());
}

// A control chosen at 200 but squeezed to 150 has 150 as its choice from here on, so this belongs
// to a deliberate user action and not to an ordinary layout pass.
void KeepPresentSizes(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    if (IsSplitterTarget(parent, w) || (AlignOf(w) == Align::Client && w->property(kKeepsChosenProperty).toBool())) {
      SetChosenSize(w, w->size());
    }
  }
}

Align AlignOf(const QWidget* control) {
  const QVariant value = control->property(kAlignProperty);
  return value.isValid() ? static_cast<Align>(value.toInt()) : Align::None;
}

void ArrangeAligned(QWidget* parent, const QRect& area) {
  // Sizes must be fitted before anything is placed, because the loops below take each control's
  // height or width as it stands.
  FitChosenSizes(parent, area, true);
  FitChosenSizes(parent, area, false);
  int top = area.top();
  // This edge is exclusive, unlike QRect::bottom(), which is one less: top 1 and height 98 give
  // 99. The next control can therefore start exactly where the last one ends.
  int bottom = area.top() + area.height();
  int left = area.left();
  int right = area.left() + area.width();
  for (QWidget* w : AlignedChildren(parent, Align::Top)) {
    w->setGeometry(left, top, right - left, w->height());
    top += w->height();
  }
  for (QWidget* w : AlignedChildren(parent, Align::Bottom)) {
    bottom -= w->height();
    w->setGeometry(left, bottom, right - left, w->height());
  }
  // Top and bottom controls span the full width and the side ones only get the height between
  // them, which is held at 0 when the two groups overlap.
  const int middle_height = std::max(0, bottom - top);
  for (QWidget* w : AlignedChildren(parent, Align::Left)) {
    w->setGeometry(left, top, w->width(), middle_height);
    left += w->width();
  }
  for (QWidget* w : AlignedChildren(parent, Align::Right)) {
    right -= w->width();
    w->setGeometry(right, top, w->width(), middle_height);
  }
  for (QWidget* w : AlignedChildren(parent, Align::Client)) {
    w->setGeometry(left, top, std::max(0, right - left), middle_height);
  }
}

Panel::Panel(QWidget* parent, const QColor& color, Bevel outer, Bevel inner)
    : QWidget(parent), outer_(outer), inner_(inner) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  setAutoFillBackground(true);
}

int Panel::BevelWidth() const {
  return (outer_ != Bevel::None ? 1 : 0) + (inner_ != Bevel::None ? 1 : 0);
}

// A panel 100 wide with both bevels leaves 96 for its children, two pixels less on each side.
QRect Panel::AlignRect() const {
  const int b = BevelWidth();
  return rect().adjusted(b, b, -b, -b);
}

void Panel::Arrange() { ArrangeAligned(this, AlignRect()); }

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  DrawBevel(painter, r, outer_, palette());
  if (outer_ != Bevel::None) r.adjust(1, 1, -1, -1);
  DrawBevel(painter, r, inner_, palette());
}

void Panel::resizeEvent(QResizeEvent*) {
  Arrange();
  emit Resized();
}

// The target is not owned and must outlive the splitter's use of it. Its size at this moment
// becomes its first choice, so it should be sized beforehand.
Splitter::Splitter(QWidget* parent, QWidget* target, const QColor& color)
    : QWidget(parent), target_(target), color_(color) {
  SetChosenSize(target, target->size());
}

// A horizontal bar travels vertically, so this result is passed on as the `vertical` argument of
// the helpers. The alignment is read on each call, so SetAlign may follow construction.
bool Splitter::Horizontal() const {
  const Align a = AlignOf(this);
  return a == Align::Top || a == Align::Bottom;
}

int Splitter::TargetSize() const { return Horizontal() ? target_->height() : target_->width(); }

int Splitter::ClientSize() const {
  const QWidget* client = ClientChild(parentWidget());
  return client ? SizeAlong(client, Horizontal()) : 0;
}

// Without a client this gives kMinSize while ClientSize gives 0, so a drag cannot enlarge the
// target.
int Splitter::ClientLeast() const {
  const QWidget* client = ClientChild(parentWidget());
  return std::max(kMinSize, client ? LeastAlong(client, Horizontal()) : 0);
}

int Splitter::TargetLeast() const { return std::max(kMinSize, LeastAlong(target_, Horizontal())); }

// The sizes shown become the user's choice, with the target at its new size; a client
// that keeps its size gives or takes the difference.
void Splitter::SetTargetSize(int size) {
  QWidget* parent = parentWidget();
  // The drag starts from the sizes on screen. With older choices left in place, the other controls
  // could jump back to them in the layout below.
  KeepPresentSizes(parent);
  const bool vertical = Horizontal();
  // Must be taken before the resize, while TargetSize still gives the old size.
  const int change = size - TargetSize();
  ResizeAlong(target_, vertical, size);
  SetChosenSize(target_, target_->size());
  QWidget* client = ClientChild(parent);
  if (client && client->property(kKeepsChosenProperty).toBool()) {
    // Growing the target from 200 to 230 lowers a client choice of 400 to 370, so the choices
    // still add up to the room. Without this, shrinking the target would leave spare room that
    // ShareRoom hands back to the sized controls, the target among them.
    QSize chosen = ChosenSize(client);
    (vertical ? chosen.rheight() : chosen.rwidth()) -= change;
    SetChosenSize(client, chosen);
  }
  // A Panel lays out inside its bevels, while another parent offers its whole rectangle.
  if (auto* panel = qobject_cast<Panel*>(parentWidget())) {
    panel->Arrange();
  } else {
    ArrangeAligned(parentWidget(), parentWidget()->rect());
  }
}

// Where the mouse is along the splitter's direction of travel, on the screen: the
// splitter itself moves while it is dragged.
int Splitter::ScreenPos(const QMouseEvent* event) const {
  const QPoint at = mapToGlobal(event->position()).toPoint();
  return Horizontal() ? at.y() : at.x();
}

void Splitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
}

void Splitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  press_pos_ = ScreenPos(event);
  start_size_ = TargetSize();
  // Neither the target nor the client control becomes smaller than its least size.
  min_size_ = std::min(TargetLeast(), start_size_);
  // Limits are fixed for the whole drag: a target of 200 beside a client of 300 whose least is 80
  // may grow to 420. A target already below its least starts with its own size as the lower limit,
  // so it does not jump.
  max_size_ = start_size_ + std::max(0, ClientSize() - ClientLeast());
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const int pos = ScreenPos(event);
  const Align a = AlignOf(this);
  // A target at the right or bottom grows as the mouse moves back towards the top left: pressed at
  // 500 and moved to 470, it gains 30. Measuring from the press, not from the last event, keeps
  // bar and pointer together after the pointer has gone past a limit.
  const int delta = (a == Align::Right || a == Align::Bottom) ? press_pos_ - pos : pos - press_pos_;
  const int wanted = std::clamp(start_size_ + delta, min_size_, std::max(min_size_, max_size_));
  // Movement that leaves the size unchanged, as beyond a limit, triggers no new layout.
  if (wanted != TargetSize()) SetTargetSize(wanted);
}

void Splitter::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace tessaly::window
