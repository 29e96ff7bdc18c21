// Choosing, loading and reloading the two drawings, and filling their lists.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "jww/globals.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "window/Unit1.h"
#include "window/slotlist.h"

namespace tessaly::window {
namespace {

// Looks only at what follows the last dot, in either case: "plan.old.jww" passes, "plan.jww.bak"
// does not.
bool HasDrawingExtension(const QString& path) {
  return QFileInfo(path).suffix().toUpper() == QStringLiteral("JWW");
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A stored colour: red in the lowest byte.
QColor ScreenColor(int32_t c) {
  // Unsigned, so that the shifts do not depend on the sign. 0x00FF8040 gives red 64, green 128,
  // blue 255; the highest byte is ignored.
  const auto u = static_cast<uint32_t>(c);
  return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

std::vector<SlotRowView> ColorViews(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRowView> views;
  for (const SlotRow& row : ColorRows(doc, usage)) {
    SlotRowView view;
    view.Text = QString::fromStdString(row.Text);
    view.IsColor = true;
    // The row names its slot; the position in the list is not used as an index. at() throws for a
    // slot outside the table.
    view.Color = ScreenColor(doc.SxfColors.at(row.Slot).ScreenColor);
    views.push_back(view);
  }
  return views;
}

std::vector<SlotRowView> LineTypeViews(const TJwwData& doc, const SlotUsage& usage) {
  std::vector<SlotRowView> views;
  for (const SlotRow& row : LineTypeRows(doc, usage)) {
    const TEntJwwLineTypeExNo& slot = doc.SxfLineTypes.at(row.Slot);
    SlotRowView view;
    view.Text = QString::fromStdString(row.Text);
    view.IsColor = false;
    // The count is part of the drawing's data, so it is limited before it is used as a range: -3
    // gives no segments, 12 gives 10. Segments has to hold at least ten entries for this.
    const int shown = std::clamp<int32_t>(slot.SegmentCount, 0, 10);
    view.Segments.assign(slot.Segments.begin(), slot.Segments.begin() + shown);
    views.push_back(view);
  }
  return views;
}

// A drawing not read to its end still shows its settings (a source can still give
// them), but the user learns that it is damaged and that it will not be written over.
QString DamagedNotice(bool destination, const TJwwData& doc) {
  QString text = QStringLiteral("このJWW図面ファイルは破損しています（最後まで読み込めませんでした）。");
  if (destination) {
    text += QStringLiteral("\nコピー先として変換することは出来ません。");
  }
  return text + QStringLiteral("\n") + QString::fromStdString(DamageError(doc));
}

}  // namespace

QLineEdit* TForm1::Box(Side side) const { return side == Side::Source ? Edit1 : Edit2; }

// LoadSide enables bind images only for the destination, so releasing the source returns early and
// leaves them alone.
void TForm1::ReleaseSide(Side side) {
  if (side == Side::Source) {
    source_->Release();
    return;
  }
  destination_->Release();
  ReleaseBindImages();
}

// Clears the document, the path and both lists together, so that no path or row remains without
// its drawing. After a failed load this releases the side a second time, so Release has to accept
// that.
void TForm1::EmptySide(Side side) {
  ReleaseSide(side);
  Box(side)->clear();
  const bool source = side == Side::Source;
  (source ? CheckListBox1 : ListBox1)->SetRows({});
  (source ? CheckListBox2 : ListBox2)->SetRows({});
}

// Needs a loaded document. The usage is gathered once and serves both lists.
void TForm1::FillLists(Side side) {
  const bool source = side == Side::Source;
  const TJwwData& doc = source ? *source_ : *destination_;
  const SlotUsage usage = doc.AllSlotUsage();
  (source ? CheckListBox1 : ListBox1)->SetRows(ColorViews(doc, usage));
  (source ? CheckListBox2 : ListBox2)->SetRows(LineTypeViews(doc, usage));
}

// The former drawing is released before the new one is read, so a failed load leaves the side
// empty and does not bring the old drawing back. Callers that want to keep the old one must check
// the path first.
void TForm1::LoadSide(Side side, const QString& path) {
  const bool source = side == Side::Source;
  TJwwData& doc = source ? *source_ : *destination_;
  ReleaseSide(side);
  // The source's images are skipped; the destination's go to the scratch folder, from
  // where the conversion's save writes them back.
  Globals().BindImagesEnabled = !source;
  if (!doc.Load(LocalPath(path))) {
    EmptySide(side);
    return;
  }
  // The version is known only after loading. The side is emptied before the notice, so nothing of
  // the rejected drawing shows behind it.
  if (doc.Header.Version < kSlotTablesVersion) {
    EmptySide(side);
    Notice(QString::fromUtf8(kNoSlotTablesNotice));
    return;
  }
  // Set only after both checks, so the box names a drawing that was accepted.
  Box(side)->setText(path);
  FillLists(side);
  Status(source ? QStringLiteral("コピー先となるJWW図面ファイルを[参照]ボタンで指定して下さい")
                : QStringLiteral("コピーする線色・線種設定にチェックを入れ[変換]ボタンをクリックして下さい"));
  // Comes last and does not empty the side: a damaged drawing stays loaded with its lists filled.
  if (doc.UnreadBytes() != 0) Notice(DamagedNotice(!source, doc));
}

// Opens the dialog at the current drawing, or with no folder and name when the box is empty. A
// cancelled dialog returns an empty path, and the side stays as it is.
void TForm1::ChooseFile(Side side) {
  const QString current = Box(side)->text();
  QString folder;
  QString name;
  if (!current.isEmpty()) {
    const QFileInfo info(current);
    folder = info.path();
    name = info.fileName();
  }
  const QString chosen = dialogs_.OpenDrawing(this, folder, name);
  if (chosen.isEmpty() || !HasDrawingExtension(chosen)) return;
  LoadSide(side, chosen);
}

// Tests the path before LoadSide releases anything, so if the file has gone the loaded drawing
// stays in place.
void TForm1::ReloadFromBox(Side side) {
  const QString path = Box(side)->text();
  if (path.isEmpty() || !QFileInfo::exists(path) || !HasDrawingExtension(path)) return;
  LoadSide(side, path);
}

void TForm1::Button1Click() { ChooseFile(Side::Source); }
void TForm1::Button2Click() { ChooseFile(Side::Destination); }
void TForm1::Edit1DblClick() { ReloadFromBox(Side::Source); }
void TForm1::Edit2DblClick() { ReloadFromBox(Side::Destination); }

// Unlike the double-click, this does not test whether the file still exists: LoadSide runs in any
// case, and a failed load empties the destination.
void TForm1::Button10Click() {
  if (Edit2->text().isEmpty()) {
    Notice(QStringLiteral("コピー先のJWW図面ファイルを指定して下さい。"));
    Button2->setFocus();
    return;
  }
  LoadSide(Side::Destination, Edit2->text());
}

}  // namespace tessaly::window
