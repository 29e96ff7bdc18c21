// The SVG form of the render command: written as text, one element per drawn object
// (a dimension line with its end ticks is one path), texts as <text> so that they can
// be found and copied. Arcs are written as chords fine enough for the picture's size.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "cli/render.h"
#include "jww/paperview.h"

namespace tessaly::cli {
namespace {

constexpr double kArcTolerance = 0.1;  // pixels between an arc and its chords
constexpr int kMaxArcSegments = 720;
constexpr double kTickLength = 5;

// to_chars writes a decimal point whatever the locale, as SVG needs. A tiny negative such as
// -0.001 rounds to "-0.00", which is replaced by "0.00".
std::string Num(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  std::string s(buffer, result.ptr);
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string Hex(const Rgb& c) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s = "#";
  for (uint8_t v : {c.R, c.G, c.B}) {
    s += kDigits[v >> 4];
    s += kDigits[v & 15];
  }
  return s;
}

// The result goes into attribute values as well as element content, so the double quote is escaped
// too. The bytes of multi-byte UTF-8 characters never equal one of these four and pass through
// unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Appends one pass over the drawing to the output, in a single shade. The drawing's own shapes
// come first, then the definitions at their placements; SVG paints later elements over earlier
// ones, so the order of appending decides what lies on top. The pass keeps references, so the
// output, picture and view must outlive it.
class SvgPass {
 public:
  SvgPass(std::string& out, const Picture& picture, const PaperView& view, Shade shade)
      : out_(out), picture_(picture), view_(view), shade_(shade) {}

  void Run() {
    const DrawingShapes& shapes = picture_.shapes;
    List(shapes.Own, Placement{}, false);
    for (const DrawingShapes::Placement& p : shapes.Placements) {
      List(shapes.Definitions[p.Shapes], p.At, true);
    }
  }

 private:
  // The generic lambda receives each shape in its own type, which selects the Draw overload at
  // compile time; a new shape type needs an overload. The pen is tested before Placed, so skipped
  // shapes are not transformed.
  void List(const ShapeList& shapes, const Placement& at, bool placed) {
    ForEachInPaintOrder(shapes, [&](const auto& s) {
      if (!Takes(s.Pen)) return;
      if (placed) {
        Draw(Placed(s, at));
      } else {
        Draw(s);
      }
    });
  }
  void Draw(const SolidShape& s) { Solid(s); }
  void Draw(const ImageShape& s) { Image(s); }
  void Draw(const LineShape& s) { Line(s); }
  void Draw(const ArcShape& s) { Arc(s); }
  void Draw(const PointShape& s) { Point(s); }
  void Draw(const TextShape& s) { Text(s); }

  // The pale and lit passes divide the shapes between them: a pen that is lit is taken only by the
  // lit pass, another only by the pale one, so running both draws each shape once.
  bool Takes(const ShapePen& pen) const {
    if (shade_ == Shade::Normal) return true;
    return picture_.lit.Lights(pen) == (shade_ == Shade::Lit);
  }

  // The leading space separates the shade from the kind before it, as in class="line lit".
  const char* ShadeClass() const {
    return shade_ == Shade::Lit ? " lit" : shade_ == Shade::Pale ? " pale" : "";
  }

  std::string Color(const Rgb& rgb) const {
    return Hex(ShownColor(rgb, picture_.black_background, shade_));
  }

  std::string XY(const PaperPoint& p) const {
    const DevicePoint d = view_.ToDevice(p);
    return Num(d.X) + " " + Num(d.Y);
  }

  // The opening of an element: its kind, its shade and its slots as data.
  void Open(const char* element, const char* kind, const ShapePen& pen) {
    // The tag is left unclosed: the caller adds its own attributes and closes it.
    out_ += "<";
    out_ += element;
    out_ += " class=\"";
    out_ += kind;
    out_ += ShadeClass();
    out_ +=
        "\" data-pen=\"" + std::to_string(pen.PenColor) + "/" + std::to_string(pen.PenStyle) + "\"";
  }

  std::string Stroke(const ShapePen& pen) const {
    const ScreenPen& screen = picture_.palette.Pen(pen.PenColor);
    const int width = ShownWidth(screen.Width, shade_);
    std::string s = " fill=\"none\" stroke=\"" + Color(screen.Color) + "\" stroke-width=\"" +
                    std::to_string(width) + "\"";
    const DashPattern& dash = picture_.palette.Dash(pen.PenStyle);
    if (!dash.Solid()) {
      s += " stroke-dasharray=\"";
      for (size_t i = 0; i < dash.Lengths.size(); ++i) {
        if (i > 0) s += ",";
        // A pattern in paper measure grows with the view: a length of 2.5 at scale 4 is written as
        // 10.00. Other patterns keep their lengths, here 2.50.
        s += Num(dash.PaperMm ? dash.Lengths[i] * view_.Scale : dash.Lengths[i]);
      }
      s += "\"";
    }
    return s;
  }

  void Line(const LineShape& s) {
    Open("path", "line", s.Pen);
    out_ += " d=\"M " + XY(s.From) + " L " + XY(s.To);
    const DevicePoint a = view_.ToDevice(s.From), b = view_.ToDevice(s.To);
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    // Lines of 10 pixels or less get no ticks, which also keeps a zero length out of the divisions
    // below.
    if (s.EndTicks && length > 2 * kTickLength) {
      const double dx = (b.X - a.X) / length * kTickLength, dy = (b.Y - a.Y) / length * kTickLength;
      // Turns the line's direction by 45 degrees. For a horizontal line dx is 5 and dy 0, so tx
      // and ty are both 5 and the tick runs from 5 pixels left of and above the end to 5 right of
      // and below it.
      const double tx = dx - dy, ty = dy + dx;
      for (const DevicePoint& e : {a, b}) {
        out_ += " M " + Num(e.X - tx) + " " + Num(e.Y - ty) + " L " + Num(e.X + tx) + " " +
                Num(e.Y + ty);
      }
    }
    out_ += "\"" + Stroke(s.Pen) + "/>\n";
  }

  void Arc(const ArcShape& s) {
    const double radius =
        std::max(std::hypot(s.Axis1.X, s.Axis1.Y), std::hypot(s.Axis2.X, s.Axis2.Y)) * view_.Scale;
    // A chord spanning the angle step strays from its arc by radius * (1 - cos(step / 2)); solving
    // for the tolerance gives this step. At radius 100 it is about 0.0894, so a full circle takes
    // 71 chords. A radius within the tolerance gets a fixed step, avoiding a division by zero and
    // values outside acos's domain.
    const double step = radius > kArcTolerance ? 2 * std::acos(1 - kArcTolerance / radius) : 1;
    // Two chords at least keep a short arc bent. The upper limit bounds the output, so a very
    // large arc may stray further than the tolerance.
    const int n =
        std::clamp(static_cast<int>(std::ceil(std::abs(s.Sweep) / step)), 2, kMaxArcSegments);
    Open("path", "arc", s.Pen);
    out_ += " d=\"";
    for (int i = 0; i <= n; ++i) {
      // The angle is computed afresh from i, so rounding does not build up and the last point
      // falls on the end of the sweep. A negative sweep simply runs the other way.
      const double t = s.Start + s.Sweep * i / n;
      out_ += i == 0 ? "M " : " L ";
      out_ += XY({s.Center.X + s.Axis1.X * std::cos(t) + s.Axis2.X * std::sin(t),
                  s.Center.Y + s.Axis1.Y * std::cos(t) + s.Axis2.Y * std::sin(t)});
    }
    out_ += "\"" + Stroke(s.Pen) + "/>\n";
  }

  // Points keep their size in pixels at any scale. Only the round dot grows when lit, from radius
  // 1.5 to 3.
  void Point(const PointShape& s) {
    const DevicePoint d = view_.ToDevice(s.At);
    const std::string color = Color(picture_.palette.Pen(s.Pen.PenColor).Color);
    if (s.Temporary) {
      Open("path", "point temporary", s.Pen);
      out_ += " d=\"M " + Num(d.X - 2) + " " + Num(d.Y - 2) + " L " + Num(d.X + 2) + " " +
              Num(d.Y + 2) + " M " + Num(d.X - 2) + " " + Num(d.Y + 2) + " L " + Num(d.X + 2) +
              " " + Num(d.Y - 2) + "\" stroke=\"" + color + "\" stroke-width=\"1\"/>\n";
      return;
    }
    Open("circle", "point", s.Pen);
    out_ += " cx=\"" + Num(d.X) + "\" cy=\"" + Num(d.Y) + "\" r=\"" +
            (shade_ == Shade::Lit ? "3" : "1.5") + "\" fill=\"" + color + "\"/>\n";
  }

  void Solid(const SolidShape& s) {
    // Pen colour 10 takes the colour stored in the shape instead of the palette's. Either one
    // still passes through Color below, so background and shade apply to both.
    const Rgb own =
        s.Pen.PenColor == 10 ? RgbOf(s.OwnColor) : picture_.palette.Pen(s.Pen.PenColor).Color;
    Open("polygon", "solid", s.Pen);
    out_ += " points=\"";
    for (int i = 0; i < 4; ++i) out_ += (i ? " " : "") + XY(s.Corners[i]);
    out_ += "\" fill=\"" + Color(own) + "\"/>\n";
  }

  void Text(const TextShape& s) {
    const DevicePoint a = view_.ToDevice(s.Start), b = view_.ToDevice(s.End);
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    // With y running down, SVG's rotate turns clockwise for positive angles, hence the minus: an
    // angle of pi/6 becomes -30.00, turned about the start of the text.
    const double degrees = -s.Angle * 180 / std::numbers::pi;
    Open("text", "text", s.Pen);
    out_ += " x=\"" + Num(a.X) + "\" y=\"" + Num(a.Y) + "\" font-size=\"" +
            Num(s.Height * view_.Scale) + "\" font-family=\"MS Gothic, sans-serif\"";
    if (degrees != 0)
      out_ += " transform=\"rotate(" + Num(degrees) + " " + Num(a.X) + " " + Num(a.Y) + ")\"";
    // Fits the text to the length it has in the drawing, whatever font the viewer substitutes.
    // Lengths of a pixel or less are left out, as they would squash the glyphs together.
    if (length > 1) out_ += " textLength=\"" + Num(length) + "\" lengthAdjust=\"spacingAndGlyphs\"";
    if (shade_ == Shade::Lit) out_ += " font-weight=\"bold\"";
    out_ += " fill=\"" + Color(picture_.palette.Pen(s.Pen.PenColor).Color) + "\">" +
            Escaped(s.Utf8) + "</text>\n";
  }

  // The picture's place; the picture itself is in the PNG and PDF forms.
  void Image(const ImageShape& s) {
    const PaperPoint& c = s.Corner;
    Open("polygon", "image", s.Pen);
    // The corners are listed in order around the outline: the corner, along the width, along both,
    // along the height. Another order would make the sides cross.
    out_ += " data-ref=\"" + Escaped(s.Reference) + "\" points=\"" + XY(c) + " " +
            XY({c.X + s.Width.X, c.Y + s.Width.Y}) + " " +
            XY({c.X + s.Width.X + s.Height.X, c.Y + s.Width.Y + s.Height.Y}) + " " +
            XY({c.X + s.Height.X, c.Y + s.Height.Y}) + "\"" + Stroke(s.Pen) + "/>\n";
  }

  std::string& out_;
  const Picture& picture_;
  const PaperView& view_;
  Shade shade_;
};

}  // namespace

std::string SvgOf(const Picture& picture) {
  const PaperView view = PaperView::Fit(picture.shapes.Bounds, picture.width, picture.height);
  const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  // The background must be the first element, since everything after it is painted over it.
  out += std::string("<rect width=\"100%\" height=\"100%\" fill=\"") +
         (picture.black_background ? "#000000" : "#ffffff") + "\"/>\n";
  out += "<g stroke-linecap=\"butt\">\n";
  // The lit pass runs last, so highlighted shapes lie over the pale ones even where the drawing's
  // own order has them underneath.
  if (picture.lit.Any()) {
    SvgPass(out, picture, view, Shade::Pale).Run();
    SvgPass(out, picture, view, Shade::Lit).Run();
  } else {
    SvgPass(out, picture, view, Shade::Normal).Run();
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace tessaly::cli
