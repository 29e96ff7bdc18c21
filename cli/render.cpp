// tessaly-cli render FILE -o OUT [--size WxH] [--highlight SLOTS] [--black]: the
// drawing as the window's pane shows it, written as PNG, SVG or PDF by OUT's extension.
#include "cli/render.h"

#include <bitset>
#include <cctype>
#include <charconv>

#include "cli/commands.h"
#include "cli/session.h"
#include "cli/slotchoice.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "text/platform.h"

namespace tessaly::cli {
namespace {

constexpr int kLargestSide = 20000;

enum class Format { Png, Svg, Pdf };

// Compares in lower case, so plan.PDF is a PDF. A name without a dot gives an empty extension and
// is refused, as is out.d/plan, whose last dot lies in the folder and yields "d/plan".
Format FormatOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
  // of a non-ASCII name can be.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") return Format::Png;
  if (ext == "svg") return Format::Svg;
  if (ext == "pdf") return Format::Pdf;
  throw UsageError("render: " + path + ": the output's extension must be .png, .svg or .pdf");
}

void ParseSize(const std::string& text, int& width, int& height) {
  const char* p = text.data();
  const char* end = p + text.size();
  // Reads one number at p and leaves p at the first character that is not part of it. The error
  // code is tested first, since from_chars leaves value unset on failure.
  auto number = [&](int& value) {
    const auto r = std::from_chars(p, end, value);
    const bool ok = r.ec == std::errc() && value >= 16 && value <= kLargestSide;
    p = r.ptr;
    return ok;
  };
  // The order of the tests matters: p is compared with end before it is read, and stepped past the
  // x before the second number. For 1200x800 the first call stops at the x and the second at the
  // end; 1200x800px fails the last test.
  if (!number(width) || p == end || (*p != 'x' && *p != 'X') || (++p, !number(height)) ||
      p != end) {
    throw UsageError("--size " + text + ": expected WIDTHxHEIGHT, each 16 to " +
                     std::to_string(kLargestSide) + " pixels");
  }
}

template <size_t N>
void Mark(std::bitset<N>& lit, const std::vector<int>& slots) {
  // The slot number is the bit index itself; set throws std::out_of_range for a number the bitset
  // has no bit for.
  for (int s : slots) lit.set(static_cast<size_t>(s));
}

// Writes the bytes over OUT once they are complete.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string& error) {
  AtomicFile file;
  if (int err = file.Create(FolderOf(path), 0666); err != 0) {
    error = "cannot create the output: " + OpenFailureText(err);
    return false;
  }
  if (int err = WriteAll(file.Descriptor(), bytes.data(), bytes.size()); err != 0) {
    error = "cannot write the output: " + OpenFailureText(err);
    return false;
  }
  const char* step = nullptr;
  if (int err = file.Commit(path, &step); err != 0) {
    error = std::string(step) + ": " + OpenFailureText(err);
    return false;
  }
  return true;
}

}  // namespace

// Sorts the comma-separated items into one list for each kind, then parses each list as a slot
// choice. An item without a prefix joins the kind named last: color:27,linetype:20-22,25 gives
// "27" for colors and "20-22,25" for line types.
SlotHighlight ParseHighlight(const std::string& text, const std::vector<SlotRow>& color_rows,
                             const std::vector<SlotRow>& line_type_rows) {
  std::string colors, line_types;
  std::string* current = nullptr;
  size_t start = 0;
  // The comparison includes the end of the text so that a trailing comma produces one more, empty
  // item, which is refused below; with a plain less-than, "color:27," would pass.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = text.substr(start, comma - start);
    for (auto [prefix, target] :
         {std::pair{"color:", &colors}, std::pair{"linetype:", &line_types}}) {
      if (item.rfind(prefix, 0) == 0) {
        current = target;
        item.erase(0, std::string(prefix).size());
      }
    }
    // No current kind means the first item came without a prefix; an empty item is a doubled or
    // trailing comma, or a prefix with nothing after it.
    if (current == nullptr || item.empty()) {
      throw UsageError(
          "--highlight " + text +
          ": expected color:SLOTS and/or linetype:SLOTS, e.g. color:27,linetype:20-22");
    }
    *current += (current->empty() ? "" : ",") + item;
    start = comma + 1;
  }
  SlotHighlight lit;
  // A kind that was not named is skipped, so its slots stay unlit and ParseSlotChoice never sees
  // an empty text.
  if (!colors.empty()) {
    const SlotChoice c =
        ParseSlotChoice(colors, kFirstUserSlot, kLastColorSlot, "--highlight color");
    Mark(lit.Colors, ChosenSlots(c, kFirstUserSlot, kLastColorSlot, color_rows));
  }
  if (!line_types.empty()) {
    const SlotChoice l =
        ParseSlotChoice(line_types, kFirstUserSlot, kLastLineTypeSlot, "--highlight linetype");
    Mark(lit.LineTypes, ChosenSlots(l, kFirstUserSlot, kLastLineTypeSlot, line_type_rows));
  }
  return lit;
}

// The extension and size are checked before the drawing is loaded, so a mistake there costs no
// load. The highlight has to wait, as its slots are chosen from rows built out of the loaded
// drawing. The output is written last, so a bad highlight leaves an existing file untouched.
int RunRender(const RenderOptions& options, Console& console) {
  const Format format = FormatOf(options.out);
  int width = 0, height = 0;
  ParseSize(options.size, width, height);
  Outcome outcome(console);
  // Has to outlive the drawing of the picture, which is given this session's folder.
  ImageSession session;  // the pictures the drawing carries, for PNG and PDF
  TJwwData doc;
  if (!session.Load(doc, options.file, format != Format::Svg)) {
    outcome.FileFailed(options.file, doc.LastError());
    return outcome.ExitStatus();
  }
  // A PNG is one picture of the whole drawing: what comes out under a pixel in it is
  // held as a speck only. An SVG and a PDF page draw every object as it is.
  const DrawingShapes shapes = format == Format::Png ? CollectDrawingShapes(doc, width, height)
                                                     : CollectDrawingShapes(doc);
  const ScreenPalette palette(doc);
  Picture picture{shapes, palette, width, height, options.black, {}, session.Folder()};
  if (!options.highlight.empty()) {
    // Computed once and shared by the color and line type rows.
    const SlotUsage usage = doc.AllSlotUsage();
    picture.lit =
        ParseHighlight(options.highlight, ColorRows(doc, usage), LineTypeRows(doc, usage));
  }
  std::string bytes;
  if (format == Format::Svg) {
    bytes = SvgOf(picture);
  } else {
    const std::vector<uint8_t> raster = RasterOf(picture, format == Format::Pdf);
    // Copied into a string so that all three formats go through the same WriteOutput.
    bytes.assign(raster.begin(), raster.end());
  }
  std::string error;
  if (!WriteOutput(options.out, bytes, error)) {
    outcome.FileFailed(options.out, error);
    return outcome.ExitStatus();
  }
  console.out << options.out << ": " << shapes.Count() << " objects drawn";
  if (picture.lit.Any()) console.out << ", " << CountLit(shapes, picture.lit) << " lit";
  console.out << '\n';
  return outcome.ExitStatus();
}

}  // namespace tessaly::cli
