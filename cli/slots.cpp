// tessaly-cli slots FILE [--json]: the user colour and line-type slots as the window
// lists them.
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/session.h"
#include "jww/slotrows.h"
#include "jww/vocabulary.h"
#include "text/sjis.h"

namespace tessaly::cli {
namespace {

using nlohmann::ordered_json;

// One row: its slot and name, the slot's own fields, then its use counts and the row
// text, in the same order for colours and line types.
ordered_json RowJson(const JwwString& name, ordered_json fields, const SlotRow& row,
                     const UsageCounters& c) {
  ordered_json j;
  j["slot"] = row.Slot;
  j["name"] = ToUtf8(name);
  j.update(fields);
  j["counters"] = ordered_json(c);
  j["n"] = row.N;
  j["m"] = row.M;
  j["row"] = row.Text;
  return j;
}

ordered_json ColorJson(const TEntJwwColorExNo& slot, const SlotRow& row,
                       const UsageCounters& c) {
  return RowJson(slot.Name,
                 {{"screenColor", slot.ScreenColor},
                  {"screenWidth", slot.ScreenWidth},
                  {"printColor", slot.PrintColor},
                  {"printWidth", slot.PrintWidth},
                  {"printPointRadius", slot.PrintPointRadius}},
                 row, c);
}

ordered_json LineTypeJson(const TEntJwwLineTypeExNo& slot, const SlotRow& row,
                          const UsageCounters& c) {
  return RowJson(slot.Name,
                 {{"pattern", slot.Pattern},
                  {"dotsPerUnit", slot.DotsPerUnit},
                  {"pitch", slot.Pitch},
                  {"printPitch", slot.PrintPitch},
                  {"segmentCount", slot.SegmentCount},
                  {"segments", slot.Segments}},
                 row, c);
}

ordered_json SlotsJson(const TJwwData& doc, const SlotUsage& usage) {
  ordered_json colors = ordered_json::array();
  for (const SlotRow& row : ColorRows(doc, usage)) {
    colors.push_back(ColorJson(doc.SxfColors[row.Slot], row, usage.Colors[RowOfSlot(row.Slot)]));
  }
  ordered_json line_types = ordered_json::array();
  for (const SlotRow& row : LineTypeRows(doc, usage)) {
    line_types.push_back(
        LineTypeJson(doc.SxfLineTypes[row.Slot], row, usage.LineTypes[RowOfSlot(row.Slot)]));
  }
  ordered_json j;
  j["colors"] = std::move(colors);
  j["lineTypes"] = std::move(line_types);
  return j;
}

void PrintText(Console& console, const TJwwData& doc, const SlotUsage& usage) {
  for (const SlotRow& row : ColorRows(doc, usage)) {
    console.out << "color " << row.Slot << '\t' << row.Text << '\n';
  }
  for (const SlotRow& row : LineTypeRows(doc, usage)) {
    console.out << "linetype " << row.Slot << '\t' << row.Text << '\n';
  }
}

}  // namespace

// One file: its rows, or its JSON object. Several: each file's rows after a line
// "FILE:", or a JSON array of objects that name their file.
int RunSlots(const SlotsOptions& options, Console& console) {
  Outcome outcome(console);
  PrepareLoadsWithoutImages();  // the slots need no images: they are skipped
  const bool several = options.files.size() > 1;
  ordered_json all = ordered_json::array();
  for (const std::string& file : options.files) {
    TJwwData doc;
    if (!LoadWithoutImages(doc, file)) {
      outcome.FileFailed(file, doc.LastFailure());
      continue;
    }
    const SlotUsage usage = doc.AllSlotUsage();
    if (options.json) {
      ordered_json j = SlotsJson(doc, usage);
      if (several) j = ordered_json{{"file", file}, {"colors", j["colors"]}, {"lineTypes", j["lineTypes"]}};
      all.push_back(std::move(j));
    } else {
      if (several) console.out << file << ":\n";
      PrintText(console, doc, usage);
    }
  }
  if (options.json && (several || !all.empty())) {
    const ordered_json& shown = several ? all : all.front();
    console.out << shown.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
  }
  return outcome.ExitStatus();
}

}  // namespace tessaly::cli
