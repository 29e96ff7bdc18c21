// One drawing compared with a standard, and how audit and copy --dry-run print it: a
// text block, a JSON object, CSV rows.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "jww/slotchanges.h"

namespace tessaly::cli {

struct AuditEntry {
  enum class Status { Match, Differ, Unreadable };
  std::string Path;
  Status State = Status::Unreadable;
  std::string Error;  // Unreadable: why
  int32_t Version = 0;
  StringForm Form = StringForm::ShiftJis;
  uint64_t UnreadBytes = 0;  // damaged when not 0
  std::string Damage;
  std::vector<SlotChange> Changes;  // with the drawing's uses
};

// The comparison of a loaded drawing (one below 4.20 is Unreadable).
AuditEntry AuditLoaded(const SlotStandard& standard, const SlotSelection& chosen,
                       const std::string& path, const TJwwData& drawing);
AuditEntry AuditFailed(const std::string& path, const std::string& error);

// "colors 17-18,20, line types none"
std::string ChangedSlotsText(const std::vector<SlotChange>& changes);
// One line per slot: "  color 20 (N=3 M=0): screen-color RGB(1, 2, 3) -> RGB(4, 5, 6)".
std::string ChangeLines(const std::vector<SlotChange>& changes);

// "plan.jww: version 7.00 (unicode): differs in colors 20, line types none" and the
// slot lines; "... : matches"; "bad.jww: cannot be read".
std::string AuditText(const AuditEntry& entry);
nlohmann::ordered_json AuditJson(const AuditEntry& entry);
// One row per differing slot; one row without a slot for a drawing that matches or
// cannot be read, so that every drawing of the set shows.
std::string AuditCsvHeader();
std::string AuditCsvRows(const AuditEntry& entry);

struct AuditCounts {
  size_t Match = 0, Differ = 0, Unreadable = 0, Damaged = 0;
  void Add(const AuditEntry& entry);
  size_t Total() const { return Match + Differ + Unreadable; }
  // diff's statuses: 0 all match, 1 some differ, 2 a drawing could not be read whole.
  int ExitStatus() const;
  std::string Text() const;  // "3 drawings: 1 match, 1 differ, 1 cannot be read"
  nlohmann::ordered_json Json() const;
};

}  // namespace tessaly::cli
