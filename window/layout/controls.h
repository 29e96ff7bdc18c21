// The look every control of the window shares: the form's font and colours, and
// the makers of its named buttons and labels.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tessaly::window {

inline const QColor kFormColor(191, 255, 191);
inline const QColor kStatusColor(164, 255, 164);
inline const QColor kColumnColor(206, 255, 206);
inline const QColor kCommandColor(132, 255, 132);
inline const QColor kSplitterColor(0, 106, 0);

inline constexpr int kFontPixels = 13;
inline constexpr int kSmallButtonPixels = 12;
inline constexpr int kConvertButtonPixels = 19;

// "ＭＳ ゴシック" at the given pixel size.
QFont FormFont(int pixel_size);
// The one Japanese font the window's texts are drawn in: "ＭＳ ゴシック" is mapped to an
// installed Japanese Gothic font.
void SetUpFonts();

void SetBackground(QWidget* widget, const QColor& color);

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A button of the form: Return presses it when it has the focus, as Space does, but
// a key held down never presses it again.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry, int pixel_size);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption,
                  const QRect& geometry);

}  // namespace tessaly::window
