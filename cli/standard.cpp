/*
 * Loads the standard from a slot sheet or a drawing, told apart by the path's ending, and resolves
 * colour and line-type choices against it. LoadStandard fills the sheet only for a sheet path, and
 * ChooseSlots branches on its presence, so a successful load must come first. A file that cannot
 * be opened or used is reported to the outcome, while malformed sheet text or an unsuitable choice
 * raises UsageError.
 */
#include "cli/standard.h"

#include <algorithm>
#include <cctype>

#include "cli/session.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "text/archive.h"
#include "text/failure.h"

namespace tessaly::cli {
namespace {

// The tail must be given in lower case, as only the characters of the text are lowered before
// comparing.
bool EndsWithNoCase(const std::string& text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[text.size() - tail.size() + i]);
    if (std::tolower(c) != tail[i]) return false;
  }
  return true;
}

std::string ReadText(const std::string& path) {
  ArchiveReader in = ArchiveReader::OpenFile(path);
  std::string text(static_cast<size_t>(in.Size()), '\0');
  in.Read(text.data(), text.size(), "reading the sheet");
  return text;
}

// The listed slots must be ascending for the binary search. A chosen list is returned only once
// each of its slots has been found there.
std::vector<int> FromSheet(const SlotChoice& choice, const std::vector<int>& listed,
                           const char* option) {
  switch (choice.kind) {
    case SlotChoice::Kind::None:
      return {};
    case SlotChoice::Kind::All:
      return listed;
    case SlotChoice::Kind::Used:
      throw UsageError(std::string(option) + ": a slot sheet records no uses; give all or numbers");
    case SlotChoice::Kind::List:
      break;
  }
  for (int slot : choice.slots) {
    if (!std::binary_search(listed.begin(), listed.end(), slot)) {
      throw UsageError(std::string(option) + ": slot " + std::to_string(slot) +
                       " is not in the slot sheet");
    }
  }
  return choice.slots;
}

}  // namespace

bool IsSheetPath(const std::string& path) {
  return EndsWithNoCase(path, ".csv") || EndsWithNoCase(path, ".json");
}

bool LoadStandard(const std::string& path, Standard& standard, Outcome& outcome) {
  standard.Path = path;
  if (IsSheetPath(path)) {
    std::string text;
    // Reading and parsing have separate handlers: an IoError marks the file as failed and returns
    // false, while a SheetError ends the command as a usage error.
    try {
      text = ReadText(path);
    } catch (const IoError& e) {
      outcome.FileFailed(path, e.what());
      return false;
    }
    try {
      standard.Sheet = ReadSlotSheet(text);
    } catch (const SheetError& e) {
      throw UsageError(path + ": " + e.what());
    }
    // Drawing is filled for a sheet too, so it can be used whichever kind of standard was loaded.
    standard.Drawing = standard.Sheet->Standard;
    return true;
  }
  PrepareLoadsWithoutImages();
  if (!LoadWithoutImages(standard.Drawing, path)) {
    outcome.FileFailed(path, standard.Drawing.LastFailure());
    return false;
  }
  if (standard.Drawing.Header.Version < kSlotTablesVersion) {
    outcome.FileFailed(path, kNoSlotTablesNotice);
    return false;
  }
  return true;
}

SlotSelection ChooseSlots(const Standard& standard, const SlotChoice& colors,
                          const SlotChoice& line_types) {
  SlotSelection s;
  if (standard.Sheet) {
    s.ColorSlots = FromSheet(colors, standard.Sheet->Listed.ColorSlots, "--colors");
    s.LineTypeSlots = FromSheet(line_types, standard.Sheet->Listed.LineTypeSlots, "--linetypes");
    return s;
  }
  // Usage is counted once and serves both the colour and the line-type rows.
  const SlotUsage usage = standard.Drawing.AllSlotUsage();
  s.ColorSlots =
      ChosenSlots(colors, kFirstUserSlot, kLastColorSlot, ColorRows(standard.Drawing, usage));
  s.LineTypeSlots = ChosenSlots(line_types, kFirstUserSlot, kLastLineTypeSlot,
                                LineTypeRows(standard.Drawing, usage));
  return s;
}

}  // namespace tessaly::cli
