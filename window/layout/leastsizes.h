// The least sizes that keep every control of the window usable: the columns never
// become narrower than the controls on their bars, the middle column keeps its three
// command buttons 50 pixels wide, each list keeps a few rows, a shown drawing pane
// keeps enough height to show the drawing, and the window is never
// smaller than all of them together. Resizing the window and dragging a splitter both
// stop there.
#pragma once

namespace tessaly::window {

class Panel;

// A path box is never narrower than this (the resize rule of its column).
constexpr int kLeastPathBoxWidth = 200;
// Nor a command button of the middle column.
constexpr int kLeastCommandWidth = 50;
// The rows each list shows at least.
constexpr int kLeastListRows = 3;
// The height a shown drawing pane keeps at least: enough to see the drawing's shape.
constexpr int kLeastPaneHeight = 80;

// A side column: as wide as its widest bar, as high as its bars, splitters, lists and
// (while shown) drawing pane at their least heights, which the lists and the pane get
// too. Run again when the pane is shown or hidden.
void SetColumnLeast(Panel* column);
// The middle column: its buttons at least kLeastCommandWidth wide with their margin on
// both sides, and as high as they reach.
void SetCommandColumnLeast(Panel* column);

}  // namespace tessaly::window
