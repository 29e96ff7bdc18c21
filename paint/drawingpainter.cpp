#include "paint/drawingpainter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "paint/pixelplot.h"
#include "paint/specks.h"

namespace tessaly::paint {
namespace {

constexpr double kArcTolerance = 0.3;  // pixels between an arc and its chords
constexpr int kMaxArcSegments = 720;
constexpr double kTickLength = 5;             // pixels, each side of a dimension line's end
constexpr double kSmallestGlyphs = 6;         // pixels: below, a text is a bar
constexpr double kMinDashCycle = 3;           // pixels: a finer pattern draws solid
constexpr double kSmallestBlock = 2;          // pixels: a placed block below is a dot
constexpr uint32_t kSolidVariant = 1u << 31;  // a pen's key, drawn solid
constexpr size_t kBucketLines = 1 << 16;

// The paper box the device shows, widened by `slack` millimetres on each side.
PaperBox Seen(const PaperView& view, const QSizeF& device, double slack) {
  PaperBox box;
  box.Add(view.ToPaper({0, 0}));
  box.Add(view.ToPaper({device.width(), device.height()}));
  box.MinX -= slack;
  box.MinY -= slack;
  box.MaxX += slack;
  box.MaxY += slack;
  return box;
}

bool Outside(const PaperBox& seen, double min_x, double min_y, double max_x, double max_y) {
  return max_x < seen.MinX || min_x > seen.MaxX || max_y < seen.MinY || min_y > seen.MaxY;
}

// Where a list's coordinates land on the painter: the placement, then the view.
struct ToDevice {
  double A = 1, B = 0, C = 0, D = 0, E = 1, F = 0;  // x' = Ax + By + C, y' = Dx + Ey + F

  ToDevice(const PaperView& view, const Placement& at) {
    const double k = view.Scale * at.Scale;
    A = k * at.M11;
    B = k * at.M12;
    C = view.Scale * (at.Scale * at.OriginX - view.Left);
    D = -k * at.M21;
    E = -k * at.M22;
    F = view.Scale * (view.Top - at.Scale * at.OriginY);
  }
  double X(double x, double y) const { return A * x + B * y + C; }
  double Y(double x, double y) const { return D * x + E * y + F; }
  // The most a length grows: the larger singular value of the linear part.
  double Stretch() const {
    const double t = A * A + B * B + D * D + E * E, det = A * E - B * D;
    return std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * det * det))) / 2);
  }
};

// Logical pixels around the picture in which an object's pen, ticks or dot may still
// show although its speck lies outside.
constexpr double kCullMargin = 20;
// A text's glyph box reaches at most this many times its speck's reach from it.
constexpr double kTextBoxReach = 7;

// One pass over every object of one shade: the pale ones first, then the lit ones on
// top of them (or all of them normal when nothing is lit).
class Pass {
 public:
  Pass(QPainter& painter, const QSizeF& device, const ScreenPalette& palette, const PaperView& view,
       const PaintOptions& options, Shade shade, DrawingSpecks& specks,
       std::optional<PixelPlot>& plot)
      : p_(painter),
        palette_(palette),
        view_(view),
        options_(options),
        shade_(shade),
        seen_(Seen(view, device, 4 / view.Scale)),
        device_(device),
        specks_(specks),
        plot_(plot),
        takes_lit_(shade != Shade::Pale),
        takes_pale_(shade != Shade::Lit) {
    for (size_t c = 0; c < argb_.size(); ++c) argb_[c] = Color(static_cast<uint16_t>(c)).rgb();
  }

  void Run(const DrawingShapes& shapes) {
    const Placement on_paper;
    List(shapes.Own, specks_.Own(), on_paper, false);
    representative_.assign(shapes.Definitions.size(), std::nullopt);
    for (const DrawingShapes::Placement& p : shapes.Placements) {
      const ShapeList& definition = shapes.Definitions[p.Shapes];
      const PaperBox box = PlacedBox(definition.Bounds, p.At);
      if (Outside(seen_, box.MinX, box.MinY, box.MaxX, box.MaxY)) continue;
      if (std::max(box.Width(), box.Height()) * view_.Scale < kSmallestBlock) {
        Dot(p.Shapes, definition, {(box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2});
        continue;
      }
      List(definition, specks_.Of(p.Shapes), p.At, true);
    }
    FlushLines();
    FlushPoints();
  }

 private:
  // The objects of one list as `at` places them (`placed`: a definition's). Each is
  // first judged by its speck: outside the picture it is left out; under a pixel, on
  // an image, it is that pixel. A list all of whose objects are under a pixel is
  // nothing but its specks.
  void List(const ShapeList& shapes, const SpeckLists& specks, const Placement& at, bool placed) {
    const ToDevice to(view_, at);
    const double stretch = to.Stretch();
    if (plot_ && shapes.MostReach * stretch * plot_->Density() < 0.5) {
      PlotAll(shapes, specks, to);
      return;
    }
    const Sweep sweep{shapes, specks, to, stretch, at, placed};
    Kind(shapes.Solids, specks.Solids, sweep);
    Kind(shapes.Images, specks.Images, sweep);
    Kind(shapes.Lines, specks.Lines, sweep);
    Kind(shapes.Arcs, specks.Arcs, sweep);
    Kind(shapes.Points, specks.Points, sweep);
    Kind(shapes.Texts, specks.Texts, sweep);
  }
  struct Sweep {
    const ShapeList& Shapes;
    const SpeckLists& Specks;
    const ToDevice& To;
    double Stretch;
    const Placement& At;
    bool Placed;
  };
  template <typename Shape>
  void Kind(const std::vector<Shape>& shapes, const std::vector<Speck>& specks,
            const Sweep& sweep) {
    const double pixels = plot_ ? plot_->Density() : 0;
    size_t held = 0;  // the objects held before this one
    for (const Speck& k : specks) {
      const Shape* s = k.Held ? &shapes[held++] : nullptr;
      if (!Takes(k)) continue;
      const double x = sweep.To.X(k.X, k.Y), y = sweep.To.Y(k.X, k.Y);
      const double reach = k.Reach * sweep.Stretch;
      const double margin =
          (k.Kind == SpeckKind::Text ? kTextBoxReach * reach : reach) + kCullMargin;
      if (!(x + margin >= 0 && x - margin <= device_.width() && y + margin >= 0 &&
            y - margin <= device_.height())) {
        continue;  // outside, or not a finite place at all
      }
      // An object held as its speck only is under a pixel on the picture it was
      // collected for.
      if (plot_ && (reach * pixels < 0.5 || s == nullptr)) {
        Plot(sweep.Shapes, sweep.Specks, k, x, y);
        continue;
      }
      if (s == nullptr) continue;
      if constexpr (std::is_same_v<Shape, TextShape>) {
        if (sweep.Placed && Bar(*s, sweep.At)) continue;
      }
      if (sweep.Placed) {
        Draw(Placed(*s, sweep.At));
      } else {
        Draw(*s);  // as it is: no copy
      }
    }
  }

  // In the order the objects are painted: filled ones below, texts on top.
  void PlotAll(const ShapeList& shapes, const SpeckLists& specks, const ToDevice& to) {
    for (const std::vector<Speck>* kind : {&specks.Solids, &specks.Images, &specks.Lines,
                                           &specks.Arcs, &specks.Points, &specks.Texts}) {
      for (const Speck& k : *kind) {
        if (Takes(k)) Plot(shapes, specks, k, to.X(k.X, k.Y), to.Y(k.X, k.Y));
      }
    }
  }
  // An object under a pixel, as the pixel; a point as its dot or its cross. The pixel
  // is written here: a picture of millions of objects is mostly such pixels.
  void Plot(const ShapeList& shapes, const SpeckLists& specks, const Speck& k, double x,
            double y) {
    if (k.Kind != SpeckKind::Point && k.Kind != SpeckKind::Cross &&
        k.Kind != SpeckKind::OwnSolid) {
      plot_->Dot(x, y, Argb(k.PenColor));
      return;
    }
    PlotMark(shapes, specks, k, x, y);
  }
  void PlotMark(const ShapeList& shapes, const SpeckLists& specks, const Speck& k,
                double x, double y) {
    switch (k.Kind) {
      case SpeckKind::Point:
        plot_->Square(x, y, DotSide(k.PenColor), Argb(k.PenColor));
        return;
      case SpeckKind::Cross:
        plot_->Cross(x, y, static_cast<int>(std::lround(2 * plot_->Density())), PenWidth(k.PenColor),
                     Argb(k.PenColor));
        return;
      case SpeckKind::OwnSolid: {
        const SolidShape& solid = shapes.Solids[static_cast<size_t>(&k - specks.Solids.data())];
        const Rgb own = ShownColor(RgbOf(solid.OwnColor), options_.BlackBackground, shade_);
        plot_->Dot(x, y, qRgb(own.R, own.G, own.B));
        return;
      }
      default:
        plot_->Dot(x, y, Argb(k.PenColor));
    }
  }
  uint32_t Argb(uint16_t pen_color) const {
    return argb_[pen_color < argb_.size() ? pen_color : 1];
  }
  int PenWidth(uint16_t pen_color) const {
    return ShownWidth(palette_.Pen(pen_color).Width, shade_);
  }
  // A dot is drawn with a square pen one pixel wider than the line, at least 3.
  int DotSide(uint16_t pen_color) const { return std::max(3, PenWidth(pen_color) + 1); }
  bool Takes(const Speck& k) const { return k.Lit ? takes_lit_ : takes_pale_; }
  void Draw(const SolidShape& s) { Solid(s); }
  void Draw(const ImageShape& s) { Image(s); }
  void Draw(const LineShape& s) { Line(s); }
  void Draw(const ArcShape& s) { Arc(s); }
  void Draw(const PointShape& s) { Point(s); }
  void Draw(const TextShape& s) { Text(s); }

  // A placed text too small for its glyphs, drawn as its bar without copying it.
  bool Bar(const TextShape& s, const Placement& at) {
    const Direction a = DirectionOf(s.Angle);
    const PaperPoint up = at.Turn({-a.Sin * s.Height, a.Cos * s.Height});
    if (std::hypot(up.X, up.Y) * view_.Scale >= kSmallestGlyphs) return false;
    const QPointF start = Dev(at.Map(s.Start));
    const QPointF half = QPointF(up.X, -up.Y) * (view_.Scale / 2);
    KeepSolid(s.Pen, QLineF(start + half, Dev(at.Map(s.End)) + half));
    return true;
  }

  // A placed block too small to show its objects: one dot in the pen of its first
  // object of this pass.
  void Dot(size_t definition, const ShapeList& shapes, const PaperPoint& at) {
    std::optional<ShapePen>& pen = representative_[definition];
    if (!pen) pen = FirstPen(shapes);
    if (pen->PenColor == 0) return;  // nothing of this pass
    if (plot_) {
      const QPointF d = Dev(at);
      plot_->Square(d.x(), d.y(), DotSide(pen->PenColor), Argb(pen->PenColor));
      return;
    }
    KeepPoint(*pen, Dev(at));
  }
  template <typename Shape>
  const ShapePen* FirstIn(const std::vector<Shape>& shapes) const {
    for (const Shape& s : shapes) {
      if (Takes(s.Pen)) return &s.Pen;
    }
    return nullptr;
  }
  ShapePen FirstPen(const ShapeList& shapes) const {
    for (const ShapePen* pen :
         {FirstIn(shapes.Lines), FirstIn(shapes.Arcs), FirstIn(shapes.Solids),
          FirstIn(shapes.Texts), FirstIn(shapes.Points), FirstIn(shapes.Images)}) {
      if (pen != nullptr) return *pen;
    }
    return {};
  }

  QPointF Dev(const PaperPoint& p) const {
    const DevicePoint d = view_.ToDevice(p);
    return {d.X, d.Y};
  }

  bool Takes(const ShapePen& pen) const {
    switch (shade_) {
      case Shade::Normal:
        return true;
      case Shade::Lit:
        return options_.Lit.Lights(pen);
      case Shade::Pale:
        return !options_.Lit.Lights(pen);
    }
    return false;
  }

  QColor Color(uint16_t pen_color) const {
    return ToQColor(ShownColor(palette_.Pen(pen_color).Color, options_.BlackBackground, shade_));
  }

  // The dashes of a line type at this scale, in units of the pen's width as Qt takes
  // them; empty for a solid line.
  QList<qreal> Dashes(uint8_t style, int width) const {
    const DashPattern& dash = palette_.Dash(style);
    QList<qreal> out;
    double cycle = 0;
    for (double length : dash.Lengths) {
      const double px = dash.PaperMm ? length * view_.Scale : length;
      out.push_back(std::max(px, 0.0) / width);
      cycle += px;
    }
    if (cycle < kMinDashCycle) out.clear();
    return out;
  }

  const QPen& PenFor(const ShapePen& pen) {
    const uint32_t key = (uint32_t{pen.PenColor} << 8) | pen.PenStyle;
    auto it = pens_.find(key);
    if (it != pens_.end()) return it->second;
    const int width = ShownWidth(palette_.Pen(pen.PenColor).Width, shade_);
    QPen q(Color(pen.PenColor), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    q.setCosmetic(true);
    const QList<qreal> dashes = Dashes(pen.PenStyle, width);
    if (!dashes.isEmpty()) q.setDashPattern(dashes);
    return pens_.emplace(key, q).first->second;
  }

  // Lines of one pen are kept together and drawn at the end of the pass; so are dots.
  struct Bucket {
    const QPen* Pen = nullptr;
    std::vector<QLineF> Lines;
    std::vector<QPointF> Points;
  };
  Bucket& BucketOf(const ShapePen& pen, uint32_t variant = 0) {
    const uint32_t key = ((uint32_t{pen.PenColor} << 8) | pen.PenStyle) | variant;
    if (key == last_key_ && last_bucket_ != nullptr) return *last_bucket_;
    Bucket& bucket = buckets_[key];
    if (bucket.Pen == nullptr) bucket.Pen = variant ? &SolidPenFor(pen) : &PenFor(pen);
    last_key_ = key;
    last_bucket_ = &bucket;
    return bucket;
  }
  void Keep(const ShapePen& pen, const QLineF& line) { Add(BucketOf(pen), line); }
  void KeepSolid(const ShapePen& pen, const QLineF& line) {
    Add(BucketOf(pen, kSolidVariant), line);
  }
  // A full bucket is drawn at once: the lines kept stay within a few megabytes.
  void Add(Bucket& bucket, const QLineF& line) {
    bucket.Lines.push_back(line);
    if (bucket.Lines.size() < kBucketLines) return;
    p_.setPen(*bucket.Pen);
    p_.drawLines(bucket.Lines.data(), static_cast<int>(bucket.Lines.size()));
    bucket.Lines.clear();
  }
  void KeepPoint(const ShapePen& pen, const QPointF& at) {
    BucketOf(pen, kSolidVariant).Points.push_back(at);
  }
  void FlushLines() {
    for (auto& [key, bucket] : buckets_) {
      if (bucket.Lines.empty()) continue;
      p_.setPen(*bucket.Pen);
      p_.drawLines(bucket.Lines.data(), static_cast<int>(bucket.Lines.size()));
      bucket.Lines.clear();
    }
  }
  void FlushPoints() {
    for (auto& [key, bucket] : buckets_) {
      if (bucket.Points.empty()) continue;
      QPen pen = *bucket.Pen;
      pen.setWidth(std::max(3, pen.width() + 1));
      pen.setCapStyle(Qt::SquareCap);
      p_.setPen(pen);
      p_.drawPoints(bucket.Points.data(), static_cast<int>(bucket.Points.size()));
      bucket.Points.clear();
    }
  }
  const QPen& SolidPenFor(const ShapePen& pen) {
    const uint32_t key = ((uint32_t{pen.PenColor} << 8) | pen.PenStyle) | kSolidVariant;
    auto it = pens_.find(key);
    if (it != pens_.end()) return it->second;
    QPen solid = PenFor(pen);
    solid.setStyle(Qt::SolidLine);
    return pens_.emplace(key, solid).first->second;
  }

  void Line(const LineShape& s) {
    if (Outside(seen_, std::min(s.From.X, s.To.X), std::min(s.From.Y, s.To.Y),
                std::max(s.From.X, s.To.X), std::max(s.From.Y, s.To.Y))) {
      return;
    }
    const QLineF line(Dev(s.From), Dev(s.To));
    Keep(s.Pen, line);
    if (s.EndTicks && line.length() > 2 * kTickLength) {
      const QPointF d = (line.p2() - line.p1()) / line.length() * kTickLength;
      const QPointF tick(d.x() - d.y(), d.y() + d.x());  // 45 degrees across the line
      for (const QPointF& end : {line.p1(), line.p2()}) Keep(s.Pen, QLineF(end - tick, end + tick));
    }
  }

  void Arc(const ArcShape& s) {
    const double reach = std::hypot(s.Axis1.X, s.Axis2.X) + std::hypot(s.Axis1.Y, s.Axis2.Y);
    if (Outside(seen_, s.Center.X - reach, s.Center.Y - reach, s.Center.X + reach,
                s.Center.Y + reach)) {
      return;
    }
    const double radius =
        std::max(std::hypot(s.Axis1.X, s.Axis1.Y), std::hypot(s.Axis2.X, s.Axis2.Y)) * view_.Scale;
    if (radius < 0.5) {
      const QPointF c = Dev(s.Center);
      Keep(s.Pen, QLineF(c, c + QPointF(0.5, 0)));
      return;
    }
    const double step = 2 * std::acos(std::max(-1.0, 1 - kArcTolerance / radius));
    const int n =
        std::clamp(static_cast<int>(std::ceil(std::abs(s.Sweep) / step)), 2, kMaxArcSegments);
    QPolygonF chords;
    chords.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
      const double t = s.Start + s.Sweep * i / n;
      chords.push_back(Dev({s.Center.X + s.Axis1.X * std::cos(t) + s.Axis2.X * std::sin(t),
                            s.Center.Y + s.Axis1.Y * std::cos(t) + s.Axis2.Y * std::sin(t)}));
    }
    const QPen& pen = PenFor(s.Pen);
    if (pen.style() == Qt::SolidLine) {
      for (int i = 0; i < n; ++i) Keep(s.Pen, QLineF(chords[i], chords[i + 1]));
      return;
    }
    p_.setPen(pen);
    p_.drawPolyline(chords);
  }

  void Point(const PointShape& s) {
    if (Outside(seen_, s.At.X, s.At.Y, s.At.X, s.At.Y)) return;
    const QPointF at = Dev(s.At);
    if (s.Temporary) {  // a small cross: shown on screen, never printed
      KeepSolid(s.Pen, QLineF(at + QPointF(-2, -2), at + QPointF(2, 2)));
      KeepSolid(s.Pen, QLineF(at + QPointF(-2, 2), at + QPointF(2, -2)));
      return;
    }
    KeepPoint(s.Pen, at);
  }

  void Solid(const SolidShape& s) {
    PaperBox box;
    for (const PaperPoint& c : s.Corners) box.Add(c);
    if (Outside(seen_, box.MinX, box.MinY, box.MaxX, box.MaxY)) return;
    const Rgb own = s.Pen.PenColor == 10 ? RgbOf(s.OwnColor) : palette_.Pen(s.Pen.PenColor).Color;
    QPolygonF corners;
    for (const PaperPoint& c : s.Corners) corners.push_back(Dev(c));
    const QColor fill = ToQColor(ShownColor(own, options_.BlackBackground, shade_));
    p_.setPen(Qt::NoPen);
    if (p_.brush().style() != Qt::SolidPattern || p_.brush().color() != fill) p_.setBrush(fill);
    p_.drawPolygon(corners);
  }

  void Text(const TextShape& s) {
    const Direction a = DirectionOf(s.Angle);
    const double ux = -a.Sin * s.Height, uy = a.Cos * s.Height;
    PaperBox box;
    for (const PaperPoint& c : {s.Start, s.End, PaperPoint{s.Start.X + ux, s.Start.Y + uy},
                                PaperPoint{s.End.X + ux, s.End.Y + uy}}) {
      box.Add(c);
    }
    if (Outside(seen_, box.MinX, box.MinY, box.MaxX, box.MaxY)) return;
    const double pixels = s.Height * view_.Scale;
    const QPointF start = Dev(s.Start);
    const QPointF end = Dev(s.End);
    if (pixels < kSmallestGlyphs) {  // a bar along the text's line, half its height up
      const QPointF half = Dev({s.Start.X + ux / 2, s.Start.Y + uy / 2}) - start;
      KeepSolid(s.Pen, QLineF(start + half, end + half));
      return;
    }
    QPen pen(Color(s.Pen.PenColor), shade_ == Shade::Lit ? 2 : 1);
    pen.setCosmetic(true);
    p_.setPen(pen);
    const QString text = QString::fromStdString(s.Utf8);
    const Glyphs& glyphs = GlyphsOf(static_cast<int>(std::lround(pixels)));
    p_.setFont(glyphs.Font);
    const double advance = glyphs.Metrics.horizontalAdvance(text);
    const double length = QLineF(start, end).length();
    p_.save();
    p_.translate(start);
    p_.rotate(-s.Angle * 180 / std::numbers::pi);
    if (advance > 0 && length > 1) p_.scale(length / advance, 1);
    p_.drawText(QPointF(0, -glyphs.Metrics.descent()), text);
    p_.restore();
  }

  // A font and its metrics per pixel size, made once a pass: making them for every
  // text took most of the time of a drawing of many texts.
  struct Glyphs {
    QFont Font;
    QFontMetricsF Metrics;
  };
  const Glyphs& GlyphsOf(int pixels) {
    auto it = glyphs_.find(pixels);
    if (it != glyphs_.end()) return it->second;
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, pixels));
    if (shade_ == Shade::Lit) font.setBold(true);
    return glyphs_.emplace(pixels, Glyphs{font, QFontMetricsF(font)}).first->second;
  }

  void Image(const ImageShape& s) {
    const PaperPoint& c = s.Corner;
    QPolygonF frame;
    PaperBox box;
    for (const PaperPoint& corner :
         {c, PaperPoint{c.X + s.Width.X, c.Y + s.Width.Y},
          PaperPoint{c.X + s.Width.X + s.Height.X, c.Y + s.Width.Y + s.Height.Y},
          PaperPoint{c.X + s.Height.X, c.Y + s.Height.Y}}) {
      frame.push_back(Dev(corner));
      box.Add(corner);
    }
    if (Outside(seen_, box.MinX, box.MinY, box.MaxX, box.MaxY)) return;
    const QImage picture = Picture(s.Reference);
    if (!picture.isNull()) {
      const double w = picture.width(), h = picture.height(), k = view_.Scale;
      const QPointF top_left = Dev({c.X + s.Height.X, c.Y + s.Height.Y});
      const QTransform onto(s.Width.X * k / w, -s.Width.Y * k / w, -s.Height.X * k / h,
                            s.Height.Y * k / h, top_left.x(), top_left.y());
      p_.save();
      p_.setTransform(onto, true);
      if (shade_ == Shade::Pale) p_.setOpacity(0.3);
      p_.drawImage(QPointF(0, 0), picture);
      p_.restore();
    }
    QPen pen(Color(s.Pen.PenColor), ShownWidth(1, shade_));
    pen.setCosmetic(true);
    p_.setPen(pen);
    p_.drawPolygon(frame);
    if (picture.isNull()) {  // the place of a picture that cannot be read
      p_.drawLine(frame[0], frame[2]);
      p_.drawLine(frame[1], frame[3]);
    }
  }

  const QImage& Picture(const std::string& reference) {
    auto it = pictures_.find(reference);
    if (it == pictures_.end()) {
      it = pictures_.emplace(reference, options_.Pictures ? options_.Pictures(reference) : QImage())
               .first;
    }
    return it->second;
  }

  QPainter& p_;
  const ScreenPalette& palette_;
  const PaperView& view_;
  const PaintOptions& options_;
  Shade shade_;
  PaperBox seen_;
  QSizeF device_;
  DrawingSpecks& specks_;
  std::optional<PixelPlot>& plot_;
  bool takes_lit_, takes_pale_;   // the specks of this pass: lit ones, the others
  std::array<QRgb, 357> argb_{};  // each pen colour's pixel in this shade
  std::unordered_map<uint32_t, QPen> pens_;
  std::map<std::string, QImage> pictures_;
  std::unordered_map<uint32_t, Bucket> buckets_;
  uint32_t last_key_ = UINT32_MAX;
  Bucket* last_bucket_ = nullptr;
  std::vector<std::optional<ShapePen>> representative_;
  std::map<int, Glyphs> glyphs_;
};

}  // namespace

QColor ToQColor(const Rgb& rgb) { return QColor(rgb.R, rgb.G, rgb.B); }

void PaintDrawing(QPainter& painter, const QSizeF& device, const DrawingShapes& shapes,
                  const ScreenPalette& palette, const PaperView& view,
                  const PaintOptions& options) {
  painter.save();
  painter.fillRect(QRectF(QPointF(0, 0), device),
                   options.BlackBackground ? QColor(Qt::black) : QColor(Qt::white));
  painter.setRenderHint(QPainter::Antialiasing, options.Antialias);
  painter.setRenderHint(QPainter::TextAntialiasing, options.Antialias);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, options.Antialias);
  DrawingSpecks specks(shapes, options.Lit);
  std::optional<PixelPlot> plot = PixelPlot::On(painter);
  if (options.Lit.Any()) {
    Pass(painter, device, palette, view, options, Shade::Pale, specks, plot).Run(shapes);
    Pass(painter, device, palette, view, options, Shade::Lit, specks, plot).Run(shapes);
  } else {
    Pass(painter, device, palette, view, options, Shade::Normal, specks, plot).Run(shapes);
  }
  painter.restore();
}

}  // namespace tessaly::paint
