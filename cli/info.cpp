// tessaly-cli info FILE... [--json]: what a drawing holds.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/fileset.h"
#include "cli/session.h"
#include "jww/loadsave.h"

namespace tessaly::cli {
namespace {

using nlohmann::ordered_json;

struct ListNames {
  const char* key;   // JSON
  const char* text;  // the one-line form
};
// The order must match ListSizes, because names and counts are paired by position alone. A new
// kind needs an entry in both, at the same place, and a larger array size throughout.
constexpr ListNames kLists[] = {{"lines", "lines"},   {"arcs", "arcs"},
                                {"points", "points"}, {"texts", "texts"},
                                {"dimensions", "dimensions"}, {"solids", "solids"},
                                {"blockInserts", "block inserts"}};

std::array<size_t, 7> ListSizes(const TEntJwwEntityLists& l) {
  // Counted without decoding a record.
  return {l.Count(kKindLine),      l.Count(kKindArc),   l.Count(kKindPoint),
          l.Count(kKindText),      l.Count(kKindDimension), l.Count(kKindSolid),
          l.Count(kKindBlockInsert)};
}

// Adds up each definition once, used or not, however often it is inserted: two definitions with 3
// and 5 lines give 8 lines even if one is inserted ten times.
std::array<size_t, 7> DefinitionListSizes(const TJwwData& doc) {
  std::array<size_t, 7> sum{};
  for (const TEntJwwBlockDef& def : doc.BlockDefs) {
    std::array<size_t, 7> sizes = ListSizes(def.Lists());
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += sizes[i];
  }
  return sum;
}

// An ordered_json keeps keys in the order of insertion, so the output follows kLists instead of
// the alphabet.
ordered_json ListsJson(const std::array<size_t, 7>& sizes) {
  ordered_json j = ordered_json::object();
  for (size_t i = 0; i < sizes.size(); ++i) j[kLists[i].key] = sizes[i];
  return j;
}

std::string ListsText(const std::array<size_t, 7>& sizes) {
  std::string text;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::string(kLists[i].text) + " " + std::to_string(sizes[i]);
  }
  return text;
}

const char* FormName(StringForm form) {
  return form == StringForm::Unicode ? "unicode" : "shift-jis";
}

// Carries the version as the header's raw value and the path as given, whereas the one-line form
// passes them through VersionText and ShownText. Damage shows only as an unreadBytes above zero,
// without the reason.
ordered_json InfoJson(const std::string& file, const TJwwData& doc, size_t images) {
  ordered_json j;
  j["file"] = file;
  j["version"] = doc.Header.Version;
  j["stringForm"] = FormName(doc.Form);
  j["entityCount"] = doc.EntityCount;
  j["entities"] = ListsJson(ListSizes(doc));
  j["blockDefinitions"] = doc.BlockDefs.size();
  j["usedBlockDefinitions"] = doc.UsedBlockDefCount;
  j["blockDefinitionEntities"] = ListsJson(DefinitionListSizes(doc));
  j["blockTreeNodes"] = doc.BlockTree().size();
  j["images"] = images;
  j["unreadBytes"] = doc.UnreadBytes();
  return j;
}

// Nothing for a drawing read to its end; otherwise where reading stopped.
std::string DamageText(const TJwwData& doc) {
  // Only drawings whose load succeeded get here, so damage is a remark at the end of the line and
  // does not by itself make the file a failed one.
  if (doc.UnreadBytes() == 0) return {};
  return ", damaged (" + std::to_string(doc.UnreadBytes()) + " unread bytes: " +
         DamageError(doc) + ")";
}

std::string InfoLine(const std::string& file, const TJwwData& doc, size_t images) {
  return file + ": version " + VersionText(doc.Header.Version) + " (" + FormName(doc.Form) +
         "), " + std::to_string(doc.EntityCount) + " objects (" + ListsText(ListSizes(doc)) +
         "), " + std::to_string(doc.BlockDefs.size()) + " block definitions (" +
         std::to_string(doc.UsedBlockDefCount) + " used; " +
         ListsText(DefinitionListSizes(doc)) + "), " + std::to_string(doc.BlockTree().size()) +
         " block tree nodes, " + std::to_string(images) + " images" + DamageText(doc);
}

}  // namespace

// Worker threads load and describe the drawings, each result waiting in described until its turn;
// the deliver step then prints it, collects it for the JSON or records the failure. Outcome, the
// JSON array and the console are touched only in that step, which runs on the calling thread, so
// they need no lock.
int RunInfo(const InfoOptions& options, Console& console) {
  Outcome outcome(console);
  const unsigned jobs = JobsToUse(options.jobs);
  std::vector<std::unique_ptr<ImageSession>> sessions;  // one per thread
  // No more sessions than files: 8 jobs for 3 files make 3. The worker number indexes this vector,
  // so it must stay below that count.
  for (unsigned w = 0; w < std::min<size_t>(jobs, options.files.size()); ++w) {
    sessions.push_back(std::make_unique<ImageSession>());
  }
  struct Described {
    ordered_json json;
    std::string line;
    std::optional<Failure> failure;
  };
  // Sized before the threads start and never resized, so each worker writes to its own element
  // without moving those of the others.
  std::vector<Described> described(options.files.size());
  ordered_json all = ordered_json::array();
  const SetRunResult run = RunOverFiles(
      console, options.files, jobs,
      [&](size_t i, unsigned worker) {
        const std::string& file = options.files[i];
        TJwwData doc;
        if (!sessions[worker]->Load(doc, file, true)) {
          described[i].failure = doc.LastFailure();
          return;
        }
        // Must be read before this worker takes its next file, because the session is reused for
        // every load it does.
        const size_t images = sessions[worker]->ImageCount();
        if (options.json) {
          described[i].json = InfoJson(file, doc, images);
        } else {
          described[i].line = InfoLine(ShownText(file), doc, images);
        }
      },
      [&](size_t i) {
        // Moved out so that a line or a failure is freed once delivered instead of staying until
        // the end of a long run.
        Described d = std::move(described[i]);
        if (d.failure) {
          outcome.FileFailed(options.files[i], *d.failure);
        } else if (options.json) {
          all.push_back(std::move(d.json));
        } else {
          console.out << d.line << '\n';
        }
      });
  // One file: its object, or nothing when it failed. Several: the array of those that
  // loaded, possibly empty.
  if (options.json && (options.files.size() > 1 || !all.empty())) {
    const ordered_json& shown = options.files.size() == 1 ? all.front() : all;
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8, such as in a
    // file name; the default handler would throw and lose the whole output.
    console.out << shown.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
  }
  // Comes after the JSON, so the drawings finished before Ctrl-C are still printed, and its status
  // takes precedence over that of failed files.
  if (run.Interrupted) return ReportInterrupted(console, run, options.files.size());
  return outcome.ExitStatus();
}

}  // namespace tessaly::cli
