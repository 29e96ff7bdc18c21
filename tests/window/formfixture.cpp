/*
 * Sets up what the window tests share: one offscreen QApplication, two sample drawings, and a
 * fixture owning a scratch folder, a fake set of dialogs and the window. A test writes a drawing
 * to the folder, puts its path into an edit box and double-clicks it, so loading runs through the
 * window's own event handling. Program globals outlive a test, so the fixture resets them on both
 * sides of each one.
 */
#include "formfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyleFactory>

#include "jww/globals.h"

namespace tessaly::test {
namespace {

// One application for every test of the program, made before the first test runs.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must precede the QApplication, whose constructor picks the platform plugin; a value already
    // set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    window::SetUpFonts();
  }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps references to argc and argv, so both are members that outlive app_.
  int argc_ = 1;
  char name_[12] = "window_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// googletest takes ownership and deletes the environment itself.
[[maybe_unused]] ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool HasEnglishWord(QString text, const QStringList& names) {
  // Given names go first: "JWW1.jww" would lose its "JWW" to the next loop, no longer match, and
  // leave "jww" behind as a word.
  for (const QString& name : names) text.remove(name);
  for (const char* name : {"Jw_cad", "JWW", "*.jww", "RGB"}) text.remove(QLatin1String(name));
  // Two letters at least, so the "N" of "N=3(4)" passes.
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  return text.contains(word);
}

SlotDrawing SourceDrawing() {
  SlotDrawing d;
  d.version = 420;
  d.values = SlotHeaderValues("src", 1, StringForm::ShiftJis);
  d.values.SxfColors[17].Name = JwwString::Sjis("\x90\xd4");  // 赤
  d.values.SxfColors[17].ScreenColor = 255;
  d.values.SxfColors[17].PrintColor = 255;
  d.values.SxfColors[18].Name = JwwString::Sjis("N=0(0)x");
  // Colour slot n is stored as 100 + n and line-type slot n as 30 + n: 117 and 47 both mean slot
  // 17.
  d.lines = {Attr{0, 1, 117}, Attr{0, 1, 117}, Attr{0, 1, 117}, Attr{0, 1, 118}, Attr{0, 47, 1}};
  return d;
}

std::string ImageBytes() {
  std::string bytes(3000, '\0');
  // Wraps modulo 256 (i = 20 gives 265, stored as 9); 13 is odd, so all 256 byte values occur,
  // zero included.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 5);
  return bytes;
}

SlotDrawing DestinationDrawing(StringForm form) {
  SlotDrawing d;
  d.version = 700;
  d.form = form;
  d.values = SlotHeaderValues("dst", 2, form);
  d.lines = {Attr{0, 1, 117}, Attr{0, 48, 2}};
  d.texts = {"hello", "^@BM%temp%pic.bmp,100,50,0,0,1,0"};
  d.images = {{"pic.bmp", ImageBytes()}};
  return d;
}

FormTest::FormTest() {
  ResetGlobals();
  places_ = window::PlacesIn(QString::fromStdString(dir_.path().string()), QStringLiteral("tessaly"));
  places_.DocumentsFolder = QString::fromStdString(dir_.file("Documents"));
}

FormTest::~FormTest() {
  // The window goes first, so its destructor still sees the globals it worked with.
  form_.reset();
  ResetGlobals();
}

window::TForm1& FormTest::Form() {
  // Built on first use, so a test can prepare files, places_ or dialogs_ beforehand.
  if (!form_) form_ = std::make_unique<window::TForm1>(places_, dialogs_);
  return *form_;
}

window::TForm1& FormTest::Show() {
  Form().show();
  return Form();
}

void FormTest::CloseByCloseBox() { Form().close(); }

void FormTest::DoubleClick(QWidget* widget) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  // The buttons argument is the state after the event: left for a press, none for a release.
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
  QApplication::sendEvent(widget, &twice);
  QApplication::sendEvent(widget, &release);
}

std::string FormTest::WriteDrawing(const std::string& name, const SlotDrawing& drawing) {
  const std::string path = dir_.file(name);
  WriteFile(path, SlotDrawingBytes(drawing));
  return path;
}

void FormTest::LoadSource(const std::string& path) {
  // The box is read-only to typing, but setText still works.
  Edit("Edit1")->setText(QString::fromStdString(path));
  DoubleClick(Edit("Edit1"));
}

void FormTest::LoadDestination(const std::string& path) {
  Edit("Edit2")->setText(QString::fromStdString(path));
  DoubleClick(Edit("Edit2"));
}

std::vector<int> FormTest::TickedRows(const char* list) {
  std::vector<int> rows;
  window::SlotList* l = List(list);
  for (int r = 0; r < l->count(); ++r) {
    if (l->IsTicked(r)) rows.push_back(r);
  }
  return rows;
}

}  // namespace tessaly::test
