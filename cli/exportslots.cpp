// tessaly-cli export-slots FILE [-o sheet.csv | sheet.json]: a drawing's user slots as
// a slot sheet.
#include <cstring>

#include "cli/commands.h"
#include "cli/failuretext.h"
#include "cli/session.h"
#include "jww/slotsheet.h"
#include "jww/vocabulary.h"
#include "text/platform.h"

namespace tessaly::cli {
namespace {

// Written whole or not at all, as a drawing is.
std::string WriteWhole(const std::string& path, const std::string& text) {
  AtomicFile file;
  // Each return before Commit leaves the target path as it was: the text goes to the descriptor of
  // the AtomicFile, and only Commit is given that path.
  if (int err = file.Create(FolderOf(path), 0666)) return "cannot create: " + std::string(std::strerror(err));
  if (int err = WriteAll(file.Descriptor(), text.data(), text.size())) {
    return "cannot write: " + std::string(std::strerror(err));
  }
  const char* step = nullptr;
  if (int err = file.Commit(path, &step)) {
    // The step starts as null and is tested here, because building a std::string from a null
    // pointer is undefined.
    return std::string("cannot write (") + (step ? step : "") + "): " + std::strerror(err);
  }
  return {};
}

}  // namespace

int RunExportSlots(const ExportSlotsOptions& options, Console& console) {
  Outcome outcome(console);
  PrepareLoadsWithoutImages();
  TJwwData doc;
  if (!LoadWithoutImages(doc, options.file)) {
    outcome.FileFailed(options.file, doc.LastFailure());
    return outcome.ExitStatus();
  }
  // Checked after the load, since the version comes from the header just read, and before any
  // output is opened, so a refused drawing leaves an earlier sheet at the output path alone.
  if (doc.Header.Version < kSlotTablesVersion) {
    outcome.FileFailed(options.file, kNoSlotTablesNotice);
    return outcome.ExitStatus();
  }
  if (options.output.empty()) {
    console.out << WriteSlotSheet(doc, SheetFormat::Csv);
    return outcome.ExitStatus();
  }
  const std::string why =
      WriteWhole(options.output, WriteSlotSheet(doc, SheetFormatOfPath(options.output)));
  // A write failure is charged to the output path, not to the drawing, which loaded well.
  if (!why.empty()) outcome.FileFailed(options.output, why);
  return outcome.ExitStatus();
}

}  // namespace tessaly::cli
