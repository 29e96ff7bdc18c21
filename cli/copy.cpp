// tessaly-cli copy STANDARD DST... [-r] [--colors SLOTS] [--linetypes SLOTS]
// [--no-backup] [--dry-run] [--jobs N]: the window's conversion, after its
// confirmation, for each drawing of a set; STANDARD is a drawing or a slot sheet.
#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>

#include "cli/auditreport.h"
#include "cli/commands.h"
#include "cli/copysummary.h"
#include "cli/failuretext.h"
#include "cli/fileset.h"
#include "cli/session.h"
#include "cli/slotchoice.h"
#include "cli/standard.h"
#include "jww/convert.h"
#include "jww/convertbatch.h"
#include "jww/slotchanges.h"
#include "jww/vocabulary.h"
#include "text/platform.h"

namespace tessaly::cli {
namespace {

// A conversion of a large drawing by another tessaly-cli takes seconds; one that holds
// the lock for longer than this is taken for a program that does not let it go.
constexpr int kCommandLockWaitMilliseconds = 60000;

// Destinations converted in one batch: their syncs are shared (see ConvertBatch),
// and each holds its lock and its new file until the batch is committed. Small
// drawings gain most; a batch is also bounded by the disk space its new files take,
// and by the descriptors this process may hold.
constexpr size_t kBatchFiles = 128;
constexpr uint64_t kBatchBytes = uint64_t{64} << 20;

// A destination waiting for its batch holds two descriptors (its lock, its new
// file), and as many destinations again may be prepared while a batch is committed;
// the rest is left for the standard, the images and the folders synced.
size_t BatchFilesWithin(size_t descriptor_limit) {
  const size_t spare = descriptor_limit > 256 ? descriptor_limit - 64 : descriptor_limit / 2;
  return std::clamp<size_t>(spare / 4, 1, kBatchFiles);
}
constexpr uint64_t kLargeDrawingBytes = uint64_t{1} << 20;

// What happened to one destination, kept until its turn to be printed.
struct DestinationOutcome {
  enum class Kind { Changed, AlreadyMatched, Failed } kind = Kind::Failed;
  std::string text;   // for standard output
  std::string error;  // Failed: why
  // Written and waiting for its batch: `text` is made once the batch is committed.
  std::unique_ptr<PreparedConversion> prepared;
  std::string copied;  // the slots it copies, as the text names them
  bool in_batch = false;

  static DestinationOutcome Of(Kind kind, std::string text) {
    DestinationOutcome o;
    o.kind = kind;
    o.text = std::move(text);
    return o;
  }
};

std::string SavedAloneText(const TJwwData& dest) {
  const SlotSelection saved = ChangedBySavingAlone(dest);
  if (saved.empty()) return {};
  return "  any save also rewrites colors " + DescribeSlots(saved.ColorSlots) + ", line types " +
         DescribeSlots(saved.LineTypeSlots) + " (as every save does)\n";
}

class CopyRun {
 public:
  CopyRun(const CopyOptions& options, Console& console)
      : options_(options),
        console_(console),
        outcome_(console),
        tally_(options.dry_run),
        batch_files_(BatchFilesWithin(OpenDescriptorLimit())) {}

  int Execute() {
    const SlotChoice colors =
        ParseSlotChoice(options_.colors, kFirstUserSlot, kLastColorSlot, "--colors");
    const SlotChoice line_types =
        ParseSlotChoice(options_.line_types, kFirstUserSlot, kLastLineTypeSlot, "--linetypes");
    if (colors.kind == SlotChoice::Kind::None && line_types.kind == SlotChoice::Kind::None) {
      throw UsageError("no slot chosen: give --colors or --linetypes (all, used or numbers)");
    }
    const std::vector<std::string> named =
        DrawingsNamed(options_.destinations, options_.recursive, outcome_);
    CheckDestinations(named);
    if (!LoadStandard(options_.source, standard_, outcome_)) return outcome_.ExitStatus();
    selection_ = ChooseSlots(standard_, colors, line_types);
    if (selection_.empty()) {
      throw UsageError("no slot chosen: the source uses none of the slots asked for");
    }
    prepared_.emplace(standard_.Drawing);
    NoteSheetNamesThatDoNotFit();
    destinations_ = named;
    RunAll();
    return run_.Interrupted ? ReportInterrupted(console_, run_, destinations_.size())
                            : outcome_.ExitStatus();
  }

 private:
  // Before anything is written: a destination that is the source, or a backup that
  // replaced the source, another destination or another destination's backup, would
  // destroy the only copy of a drawing. A destination that is its own backup (a.BAK)
  // fails on its own later. Files are compared by identity keys, so that a set of
  // thousands costs one look at each name (and at each folder of missing backups).
  void CheckDestinations(const std::vector<std::string>& named) const {
    const std::string source = FileIdentityKey(options_.source);
    const std::vector<std::string> keys = FileIdentityKeys(named);
    std::vector<std::string> backups;
    if (!options_.no_backup) {
      for (const std::string& dst : named) backups.push_back(BackupPathFor(dst));
    }
    const std::vector<std::string> backup_keys = FileIdentityKeys(backups);
    for (size_t i = 0; i < named.size(); ++i) {
      if (keys[i] == source) {
        throw UsageError(named[i] + ": is the same file as the source " + options_.source);
      }
      if (!backups.empty() && backup_keys[i] == source) {
        throw UsageError(named[i] + ": its backup " + backups[i] + " would replace the source " +
                         options_.source + " (copy it under another name first)");
      }
    }
    if (backups.empty()) return;
    std::unordered_map<std::string, size_t> destination_at;
    for (size_t i = 0; i < named.size(); ++i) destination_at.emplace(keys[i], i);
    std::unordered_map<std::string, size_t> backup_of;
    for (size_t i = 0; i < named.size(); ++i) {
      const std::string& key = backup_keys[i];
      if (auto other = destination_at.find(key); other != destination_at.end() && other->second != i) {
        throw UsageError(named[i] + ": its backup " + backups[i] + " would replace the destination " +
                         named[other->second] + " (copy them one at a time)");
      }
      if (auto [earlier, fresh] = backup_of.emplace(key, i); !fresh) {
        throw UsageError(named[earlier->second] + " and " + named[i] + ": both would be backed up to " +
                         backups[i] + ", the second backup replacing the first (copy them one at a time)");
      }
    }
  }

  void RunAll() {
    // A dry run loads no images.
    const unsigned jobs = JobsToUse(options_.jobs);
    for (unsigned w = 0; w < std::min<size_t>(jobs, destinations_.size()); ++w) {
      sessions_.push_back(std::make_unique<ImageSession>());
    }
    PrepareLoadsWithoutImages();  // after the sessions: they reset the image switch
    std::vector<DestinationOutcome> outcomes(destinations_.size());
    run_ = RunOverFiles(
        console_, destinations_, jobs,
        [&](size_t i, unsigned worker) {
          outcomes[i] = ProcessDestinationOnce(destinations_[i], *sessions_[worker]);
        },
        [&](size_t i) { Deliver(destinations_[i], std::move(outcomes[i])); }, batch_files_);
    CommitBatch();
    console_.out << tally_.Text();
  }

  // In the order given: a destination waits for its batch, and so does every one
  // after it.
  void Deliver(const std::string& path, DestinationOutcome o) {
    if (o.prepared) {
      batch_.Add(std::move(o.prepared));
      o.in_batch = true;
    }
    waiting_.emplace_back(path, std::move(o));
    if (batch_.Queued() == 0 || batch_.Queued() >= batch_files_ ||
        batch_.QueuedBytes() >= kBatchBytes) {
      CommitBatch();
    }
  }

  void CommitBatch() {
    std::vector<ConvertResult> results = batch_.Commit();
    size_t next = 0;
    for (auto& [path, o] : waiting_) {
      if (o.in_batch) Complete(path, o, results[next++]);
      Print(path, o);
    }
    waiting_.clear();
  }

  static void Complete(const std::string& path, DestinationOutcome& o, const ConvertResult& result) {
    if (!result.Saved) {
      o = Failure(RefusalText(result));
      return;
    }
    o.text = ShownText(path) + ": copied " + o.copied + "; " +
             (result.BackupMade ? "backup " + ShownText(result.BackupPath) : "no backup") + "\n";
  }

  void Print(const std::string& path, const DestinationOutcome& o) {
    console_.out << o.text;
    switch (o.kind) {
      case DestinationOutcome::Kind::Changed: tally_.Changed(); break;
      case DestinationOutcome::Kind::AlreadyMatched: tally_.AlreadyMatched(); break;
      case DestinationOutcome::Kind::Failed:
        outcome_.FileFailed(path, o.error);
        tally_.Failed(path, o.error);
        break;
    }
  }

  DestinationOutcome ProcessDestinationOnce(const std::string& path, ImageSession& session) {
    try {
      return ProcessDestination(path, session);
    } catch (const std::bad_alloc&) {
      return Failure("out of memory while copying the slots into it");
    }
  }

  static std::string RefusalText(const ConvertResult& result) {
    const std::string why = result.Reason ? FailureText(result.Reason) : result.Error;
    return result.BackupFailed ? why + "; the drawing was not changed" : why;
  }

  static DestinationOutcome Failure(std::string why) {
    DestinationOutcome failed;
    failed.error = std::move(why);
    return failed;
  }

  // Whether a sheet's chosen names can be written depends on the drawing's string form
  // alone: checked once for each form, not once for each drawing of a set.
  void NoteSheetNamesThatDoNotFit() {
    if (!standard_.Sheet) return;
    for (StringForm form : {StringForm::ShiftJis, StringForm::Unicode}) {
      names_that_do_not_fit_[FormIndex(form)] = NameThatDoesNotFit(*standard_.Sheet, selection_, form);
    }
  }
  static size_t FormIndex(StringForm form) { return form == StringForm::Unicode ? 1 : 0; }
  const std::string& SheetNameThatDoesNotFit(StringForm form) const {
    return names_that_do_not_fit_[FormIndex(form)];
  }

  DestinationOutcome ProcessDestination(const std::string& path, ImageSession& session) {
    // Held from before the load to the end of the save: another tessaly-cli copying
    // into the same drawing waits, then loads what this one saved, so that neither
    // update is lost. A dry run writes nothing and takes none.
    auto lock = std::make_unique<FileLock>();
    if (!options_.dry_run &&
        lock->Acquire(path, kCommandLockWaitMilliseconds) == EWOULDBLOCK) {
      return Failure(kDestinationLocked);
    }
    TJwwData dest;
    // The images travel with a destination that is written back; a dry run needs none
    // and loads without touching the image list, so that its threads share nothing.
    const bool loaded =
        options_.dry_run ? LoadWithoutImages(dest, path) : session.Load(dest, path, true);
    if (!loaded) return Failure(FailureText(dest.LastFailure()));
    if (dest.Header.Version < kSlotTablesVersion) return Failure(kNoSlotTablesNotice);
    if (const std::string& why = SheetNameThatDoesNotFit(dest.Form); !why.empty()) {
      return Failure(options_.source + ": " + why + "; the drawing was not changed");
    }
    // The dry run refuses what the copy would refuse (damaged, read-only, a read-only
    // backup ...), with the same words.
    if (options_.dry_run) {
      const ConvertResult refusal =
          ConvertRefusal(dest, path, standard_.Drawing, !options_.no_backup);
      if (!refusal.Error.empty()) return Failure(RefusalText(refusal));
    }
    const CopyChanges changes = prepared_->ChangesIn(dest, selection_);
    if (changes.ChangesNothing()) {
      return DestinationOutcome::Of(
          DestinationOutcome::Kind::AlreadyMatched,
          ShownText(path) + (options_.dry_run ? ": already matches\n"
                                              : ": already matches; left untouched, no backup\n"));
    }
    if (options_.dry_run) {
      std::vector<SlotChange> shown = changes.Changes;
      AddUses(shown, dest.AllSlotUsage());
      return DestinationOutcome::Of(DestinationOutcome::Kind::Changed,
                                    ShownText(path) + ": would change " + ChangedSlotsText(shown) +
                                        "\n" + ChangeLines(shown) + SavedAloneText(dest));
    }
    DestinationOutcome written = DestinationOutcome::Of(DestinationOutcome::Kind::Changed, {});
    written.copied = ChangedSlotsText(changes.Changes);
    if (IsLarge(dest)) {
      Complete(path, written,
               ConvertDestination(standard_.Drawing, dest, path, selection_, !options_.no_backup,
                                  {}, lock.get()));
      return written;
    }
    const ConvertResult refused =
        batch_.Prepare(standard_.Drawing, dest, path, selection_, !options_.no_backup,
                       std::move(lock), written.prepared);
    if (!written.prepared) return Failure(RefusalText(refused));
    return written;
  }

  // A large drawing is converted on its own at once: its syncs cost little beside
  // its bytes, and waiting for a batch, its new file would hold its disk space.
  static bool IsLarge(const TJwwData& dest) {
    return dest.DiskStamp && static_cast<uint64_t>(dest.DiskStamp->Size) >= kLargeDrawingBytes;
  }

  const CopyOptions& options_;
  Console& console_;
  Outcome outcome_;
  CopyTally tally_;
  size_t batch_files_;
  Standard standard_;
  SlotSelection selection_;
  std::optional<SlotStandard> prepared_;
  std::array<std::string, 2> names_that_do_not_fit_;  // by string form; empty: all fit
  std::vector<std::string> destinations_;  // one name per file
  std::vector<std::unique_ptr<ImageSession>> sessions_;  // one per thread
  SetRunResult run_;
  ConvertBatch batch_;
  std::vector<std::pair<std::string, DestinationOutcome>> waiting_;  // delivered, not printed
};

}  // namespace

int RunCopy(const CopyOptions& options, Console& console) {
  return CopyRun(options, console).Execute();
}

}  // namespace tessaly::cli
