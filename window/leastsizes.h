// The least sizes that keep every control of the window usable: the columns never
// become narrower than the controls on their bars, the middle column keeps its three
// command buttons 50 pixels wide, each list keeps a few rows, and the window is never
// smaller than all of them together. Resizing the window and dragging a splitter both
// stop there, and so the settings file never keeps a smaller state.
#pragma once

class QWidget;

namespace tessaly::window {

// A path box is never narrower than this (the resize rule of its column).
constexpr int kLeastPathBoxWidth = 200;
// Nor a command button of the middle column.
constexpr int kLeastCommandWidth = 50;
// The rows each list shows at least.
constexpr int kLeastListRows = 3;

// Sets the minimum sizes of the form's columns, lists and of the form itself, from
// where and how large their controls are. The form's controls have their names
// (Panel1, CheckListBox1 ...).
void SetLeastSizes(QWidget* form);

}  // namespace tessaly::window
