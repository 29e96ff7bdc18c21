// tessaly-cli audit STANDARD PATH... [-r] [--colors SLOTS] [--linetypes SLOTS]
// [--json | --csv] [--jobs N]: which drawings of a set differ from a standard, and how.
#include <optional>

#include "cli/auditreport.h"
#include "cli/commands.h"
#include "cli/failuretext.h"
#include "cli/fileset.h"
#include "cli/session.h"
#include "cli/standard.h"
#include "jww/vocabulary.h"

namespace tessaly::cli {
namespace {

using nlohmann::ordered_json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Neither option: every user slot. One of them: that one alone.
std::pair<SlotChoice, SlotChoice> AuditChoices(const AuditOptions& o) {
  const bool none_given = o.colors.empty() && o.line_types.empty();
  const auto parse = [none_given](const std::string& text, int last, const char* option) {
    // With "--colors 17" alone, colours parse as "17" and the empty line-type text becomes "none";
    // with neither option both parse as "all".
    return ParseSlotChoice(none_given ? "all" : text.empty() ? "none" : text, kFirstUserSlot,
                           last, option);
  };
  return {parse(o.colors, kLastColorSlot, "--colors"),
          parse(o.line_types, kLastLineTypeSlot, "--linetypes")};
}

}  // namespace

int RunAudit(const AuditOptions& options, Console& console) {
  if (options.json && options.csv) throw UsageError("--json and --csv exclude each other");
  const auto [colors, line_types] = AuditChoices(options);
  Outcome outcome(console);
  Standard standard;
  if (!LoadStandard(options.standard, standard, outcome)) return kExitUsage;
  const SlotSelection chosen = ChooseSlots(standard, colors, line_types);
  const SlotStandard prepared(standard.Drawing);
  const std::vector<std::string> files = DrawingsNamed(options.paths, options.recursive, outcome);
  // Taken before any drawing is loaded: a path that failed here does not stop the others, but
  // makes the final status kExitUsage whatever the counts say.
  const bool missing_paths = outcome.ExitStatus() != kExitOk;

  PrepareLoadsWithoutImages();
  // One place per file, sized in advance, so parallel jobs each write only their own element and
  // need no lock.
  std::vector<std::optional<AuditEntry>> entries(files.size());
  AuditCounts counts;
  ordered_json drawings = ordered_json::array();
  if (options.csv) console.out << kByteOrderMark << AuditCsvHeader();
  // The first callback loads and compares, and may touch only entries[i]. The second reports in
  // the order of files; it alone changes counts, drawings and the output, so its calls must not
  // overlap.
  const SetRunResult run = RunOverFiles(
      console, files, JobsToUse(options.jobs),
      [&](size_t i, unsigned) {
        TJwwData doc;
        if (!LoadWithoutImages(doc, files[i])) {
          entries[i] = AuditFailed(files[i], FailureText(doc.LastFailure()));
          return;
        }
        entries[i] = AuditLoaded(prepared, chosen, files[i], doc);
      },
      [&](size_t i) {
        const AuditEntry& e = *entries[i];
        if (e.State == AuditEntry::Status::Unreadable) PrintError(console, e.Path + ": " + e.Error);
        counts.Add(e);
        if (options.json) {
          drawings.push_back(AuditJson(e));
        } else if (options.csv) {
          console.out << AuditCsvRows(e);
        } else {
          console.out << AuditText(e);
        }
        // Frees the entry once reported, so a long run does not hold every list of changes.
        entries[i].reset();
      });
  if (options.json) {
    ordered_json all;
    all["standard"] = options.standard;
    all["drawings"] = std::move(drawings);
    all["summary"] = counts.Json();
    // File names may hold bytes that are not UTF-8. The replace handler substitutes them, where
    // the default one would throw and lose the whole report.
    console.out << all.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
  } else if (!options.csv) {
    // CSV gets no summary, which would not fit its columns.
    console.out << counts.Text();
  }
  if (run.Interrupted) return ReportInterrupted(console, run, files.size());
  return missing_paths ? kExitUsage : counts.ExitStatus();
}

}  // namespace tessaly::cli
