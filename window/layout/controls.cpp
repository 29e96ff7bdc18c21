#include "window/layout/controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace tessaly::window {
namespace {

constexpr char kFontFamily[] = "ＭＳ ゴシック";

}  // namespace

QFont FormFont(int pixel_size) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPixelSize(pixel_size);
  return font;
}

void SetUpFonts() {
  // The first installed one of these stands in for the Windows font.
  QFont::insertSubstitutions(QString::fromUtf8(kFontFamily),
                             {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                              QStringLiteral("TakaoGothic"), QStringLiteral("Noto Sans CJK JP"),
                              QStringLiteral("VL Gothic")});
}

void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry, int pixel_size) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setGeometry(geometry);
  button->setAutoDefault(true);  // Return presses the focused button, as Space does
  if (pixel_size != kFontPixels) button->setFont(FormFont(pixel_size));
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption,
                  const QRect& geometry) {
  auto* label = Named(new QLabel(caption, parent), name);
  // Fonts measure a text a pixel or two narrower than they draw it on some systems
  // (Windows at 100 %): a label exactly as wide as its measured text loses part of its
  // last character. Each label keeps room for one more full-width character.
  const QFontMetrics metrics(label->font());
  const int needed = metrics.horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) +
                     metrics.horizontalAdvance(QStringLiteral("　"));
  label->setGeometry(QRect(geometry.topLeft(), QSize(std::max(geometry.width(), needed), geometry.height())));
  return label;
}

}  // namespace tessaly::window
