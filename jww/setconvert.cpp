/*
 * Brings one drawing to a standard in a fixed order: load, refuse what must not be written,
 * compare, and convert only if something differs. Each refusal returns before ConvertDestination
 * is reached. The drawing and its scratch folder belong to one local object, so every return path
 * releases both.
 */
#include "jww/setconvert.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "jww/slotsheet.h"
#include "jww/vocabulary.h"
#include "text/pathtext.h"
#include "text/scratchfolder.h"

namespace tessaly {
namespace {

// Relies on Outcome starting as Failed.
SetFileResult Failed(SetFileFailure why, std::string error = {}, Failure reason = {}) {
  SetFileResult result;
  result.Failure = why;
  result.Error = std::move(error);
  result.Reason = std::move(reason);
  return result;
}

// The first flag set decides, and a failure with none of them set counts as a failed save.
SetFileFailure FailureOf(const ConvertResult& converted) {
  if (converted.ChangedOnDisk) return SetFileFailure::ChangedOnDisk;
  if (converted.BackupWouldReplaceSource) return SetFileFailure::BackupWouldReplaceSource;
  if (converted.BackupFailed) return SetFileFailure::BackupFailed;
  return SetFileFailure::SaveFailed;
}

// The drawing's embedded images, extracted while it is converted; gone with it.
class DrawingWithImages {
 public:
  DrawingWithImages() : folder_(MakeScratchFolder(SystemTempFolder(), "tessaly-set-")) {
    Drawing.Context.TempFolder = Utf8OfPath(folder_) + "/";
    Drawing.Context.BindImagesEnabled = true;
  }
  ~DrawingWithImages() {
    // The images are released while their folder still exists; the folder goes second.
    ReleaseBindImages(Drawing.Context);
    RemoveScratchFolder(folder_);
  }
  // A copy would remove the same folder a second time.
  DrawingWithImages(const DrawingWithImages&) = delete;
  DrawingWithImages& operator=(const DrawingWithImages&) = delete;

  TJwwData Drawing;

 private:
  std::filesystem::path folder_;
};

}  // namespace

SetFileResult ConvertOneOfSet(const TJwwData& standard, const SlotStandard& prepared,
                              const std::string& path, const SlotSelection& selection,
                              bool names_must_fit) {
  // Optional, so that only the setup sits inside the try while the drawing lives on to the end of
  // the call.
  std::optional<DrawingWithImages> held;
  try {
    held.emplace();
  } catch (const std::exception& e) {
    return Failed(SetFileFailure::CannotRead, e.what());
  }
  TJwwData& drawing = held->Drawing;
  if (!drawing.Load(path)) {
    return Failed(SetFileFailure::CannotRead, drawing.LastError(), drawing.LastFailure());
  }
  // Tested before the unread bytes, so an older drawing is reported as having no slot tables even
  // if bytes were left over.
  if (drawing.Header.Version < kSlotTablesVersion) return Failed(SetFileFailure::NoSlotTables);
  if (drawing.UnreadBytes() != 0) return Failed(SetFileFailure::Damaged, DamageError(drawing));
  if (names_must_fit) {
    if (const auto slot = FirstNameThatDoesNotFit(standard, selection, drawing.Form)) {
      return Failed(SetFileFailure::NameDoesNotFit,
                    std::string(slot->first == SlotKind::Color ? "colour" : "line type") +
                        " slot " + std::to_string(slot->second) +
                        ": the name cannot be written in a " +
                        (drawing.Form == StringForm::ShiftJis ? "Shift-JIS" : "Unicode") +
                        " drawing");
    }
  }
  // The comparison uses `prepared` but the copy below uses `standard`, so both must describe the
  // same standard.
  const CopyChanges changes = prepared.ChangesIn(drawing, selection);
  if (changes.ChangesNothing()) {
    SetFileResult matching;
    matching.Outcome = SetFileOutcome::AlreadyMatching;
    return matching;
  }
  const ConvertResult converted = ConvertDestination(standard, drawing, path, selection);
  if (!converted.Saved) {
    SetFileResult failed = Failed(FailureOf(converted), converted.Error, converted.Reason);
    // Passed on although the conversion failed, so the caller can still name the backup that was
    // made.
    if (converted.BackupMade) failed.BackupPath = converted.BackupPath;
    return failed;
  }
  SetFileResult changed;
  changed.Outcome = SetFileOutcome::Changed;
  changed.BackupPath = converted.BackupPath;
  // Counted from the comparison made before the conversion, not from the saved file.
  changed.ChangedSlots = static_cast<int>(changes.Changes.size());
  return changed;
}

}  // namespace tessaly
