/*
 * Turns the comparison of one drawing with a standard into an AuditEntry and prints entries as
 * text, JSON or CSV. AuditLoaded or AuditFailed makes the entry, the Audit printers only read it,
 * and AuditCounts adds entries up into the summary and the exit status. The State of an entry
 * decides which other fields mean something: an unreadable one carries just its path and error. In
 * a change, Before is the drawing's value and After the standard's, and all three formats keep
 * that direction.
 */
#include "cli/auditreport.h"

#include "cli/slotchoice.h"
#include "jww/loadsave.h"
#include "jww/sheetrecords.h"  // CsvField
#include "jww/vocabulary.h"

namespace tessaly::cli {
namespace {

using nlohmann::ordered_json;

const char* FormName(StringForm form) {
  return form == StringForm::Unicode ? "unicode" : "shift-jis";
}
const char* KindName(SlotKind kind) { return kind == SlotKind::Color ? "color" : "linetype"; }

// Unreadable shares the return after the switch. With no default label, compilers can warn when a
// new status is not handled.
std::string StatusName(AuditEntry::Status status) {
  switch (status) {
    case AuditEntry::Status::Match: return "match";
    case AuditEntry::Status::Differ: return "differ";
    case AuditEntry::Status::Unreadable: break;
  }
  return "unreadable";
}

std::vector<int> SlotsOf(const std::vector<SlotChange>& changes, SlotKind kind) {
  std::vector<int> slots;
  for (const SlotChange& c : changes) {
    if (c.Kind == kind) slots.push_back(c.Slot);
  }
  return slots;
}

std::string FieldsText(const SlotChange& change) {
  std::string text;
  for (const FieldDifference& f : change.Fields) {
    if (!text.empty()) text += "; ";
    text += std::string(FieldName(f.Field)) + " " + f.Before + " -> " + f.After;
  }
  return text;
}

// The field names, the destination's values and the standard's, each joined by "; ".
std::string Joined(const SlotChange& change, int part) {
  // Called with part 0, 1 and 2 for three cells of one CSV row. All three walk Fields in the same
  // order, so the second item of each cell belongs to the same field.
  std::string text;
  for (const FieldDifference& f : change.Fields) {
    if (!text.empty()) text += "; ";
    text += part == 0 ? std::string(FieldName(f.Field)) : part == 1 ? f.Before : f.After;
  }
  return text;
}

std::string DrawingText(const AuditEntry& e) {
  std::string text = "version " + VersionText(e.Version) + " (" + FormName(e.Form) + ")";
  if (e.UnreadBytes) {
    text += ", damaged (" + std::to_string(e.UnreadBytes) + " unread bytes: " + e.Damage + ")";
  }
  return text;
}

}  // namespace

AuditEntry AuditLoaded(const SlotStandard& standard, const SlotSelection& chosen,
                       const std::string& path, const TJwwData& drawing) {
  AuditEntry e;
  e.Path = path;
  // A drawing older than the slot tables has nothing to compare, so it is reported as a failure
  // with a fresh entry, and its version is not carried over.
  if (drawing.Header.Version < kSlotTablesVersion) return AuditFailed(path, kNoSlotTablesNotice);
  e.Version = drawing.Header.Version;
  e.Form = drawing.Form;
  e.UnreadBytes = drawing.UnreadBytes();
  e.Damage = DamageError(drawing);
  e.Changes = standard.ChangesIn(drawing, chosen).Changes;
  // Uses are printed only beside a changed slot, so a matching drawing is spared the count over
  // its contents.
  if (!e.Changes.empty()) AddUses(e.Changes, drawing.AllSlotUsage());
  e.State = e.Changes.empty() ? AuditEntry::Status::Match : AuditEntry::Status::Differ;
  return e;
}

// State is left at its default, Unreadable, and UnreadBytes at 0, so the entry is counted as
// unreadable but not also as damaged.
AuditEntry AuditFailed(const std::string& path, const std::string& error) {
  AuditEntry e;
  e.Path = path;
  e.Error = error;
  return e;
}

std::string ChangedSlotsText(const std::vector<SlotChange>& changes) {
  return "colors " + DescribeSlots(SlotsOf(changes, SlotKind::Color)) + ", line types " +
         DescribeSlots(SlotsOf(changes, SlotKind::LineType));
}

std::string ChangeLines(const std::vector<SlotChange>& changes) {
  std::string text;
  for (const SlotChange& c : changes) {
    text += std::string("  ") + KindName(c.Kind) + " " + std::to_string(c.Slot) + " (N=" +
            std::to_string(c.N) + " M=" + std::to_string(c.M) + "): " + FieldsText(c) + "\n";
  }
  return text;
}

std::string AuditText(const AuditEntry& e) {
  if (e.State == AuditEntry::Status::Unreadable) return e.Path + ": cannot be read\n";
  if (e.State == AuditEntry::Status::Match) return e.Path + ": " + DrawingText(e) + ": matches\n";
  return e.Path + ": " + DrawingText(e) + ": differs in " + ChangedSlotsText(e.Changes) + "\n" +
         ChangeLines(e.Changes);
}

ordered_json AuditJson(const AuditEntry& e) {
  ordered_json j;
  j["file"] = e.Path;
  j["status"] = StatusName(e.State);
  // An unreadable drawing ends here with file, status and error; readers of the JSON must not
  // expect the version or slots keys in it.
  if (e.State == AuditEntry::Status::Unreadable) {
    j["error"] = e.Error;
    return j;
  }
  j["version"] = e.Version;
  j["stringForm"] = FormName(e.Form);
  j["damaged"] = e.UnreadBytes != 0;
  j["unreadBytes"] = e.UnreadBytes;
  ordered_json slots = ordered_json::array();
  for (const SlotChange& c : e.Changes) {
    ordered_json fields = ordered_json::array();
    for (const FieldDifference& f : c.Fields) {
      fields.push_back({{"field", FieldName(f.Field)}, {"drawing", f.Before}, {"standard", f.After}});
    }
    slots.push_back(
        {{"kind", KindName(c.Kind)}, {"slot", c.Slot}, {"n", c.N}, {"m", c.M}, {"fields", fields}});
  }
  j["slots"] = std::move(slots);
  return j;
}

std::string AuditCsvHeader() {
  // Twelve columns, so each row built in AuditCsvRows needs eleven separating commas. A column
  // added here has to be added to all three kinds of row there.
  return "file,status,version,stringForm,damaged,kind,slot,n,m,fields,drawing,standard\r\n";
}

std::string AuditCsvRows(const AuditEntry& e) {
  std::string drawing = CsvField(e.Path) + "," + StatusName(e.State) + ",";
  if (e.State == AuditEntry::Status::Unreadable) {
    // Version to fields stay empty, eight columns, which puts the error text in the eleventh,
    // "drawing".
    return drawing + ",,,,,,,," + CsvField(e.Error) + ",\r\n";
  }
  drawing += VersionText(e.Version) + "," + FormName(e.Form) + "," + (e.UnreadBytes ? "yes" : "no");
  // The five leading columns are filled and the seven about a slot are empty.
  if (e.Changes.empty()) return drawing + ",,,,,,,\r\n";
  std::string rows;
  for (const SlotChange& c : e.Changes) {
    rows += drawing + "," + KindName(c.Kind) + "," + std::to_string(c.Slot) + "," +
            std::to_string(c.N) + "," + std::to_string(c.M) + "," + CsvField(Joined(c, 0)) + "," +
            CsvField(Joined(c, 1)) + "," + CsvField(Joined(c, 2)) + "\r\n";
  }
  return rows;
}

// Damaged is counted beside the state, not instead of it. A damaged drawing that matches gives
// Match 1 and Damaged 1, and Total, which leaves Damaged out, is still 1.
void AuditCounts::Add(const AuditEntry& e) {
  switch (e.State) {
    case AuditEntry::Status::Match: ++Match; break;
    case AuditEntry::Status::Differ: ++Differ; break;
    case AuditEntry::Status::Unreadable: ++Unreadable; break;
  }
  if (e.UnreadBytes) ++Damaged;
}

int AuditCounts::ExitStatus() const {
  // Tested before Differ: a drawing not read whole outweighs differences, so one damaged drawing
  // among many that match gives 2.
  if (Unreadable || Damaged) return 2;
  return Differ ? 1 : 0;
}

std::string AuditCounts::Text() const {
  std::string text = std::to_string(Total()) + " drawings: " + std::to_string(Match) +
                     " match, " + std::to_string(Differ) + " differ, " +
                     std::to_string(Unreadable) + " cannot be read";
  if (Damaged) text += " (" + std::to_string(Damaged) + " damaged)";
  return text + "\n";
}

ordered_json AuditCounts::Json() const {
  return {{"drawings", Total()}, {"match", Match}, {"differ", Differ},
          {"unreadable", Unreadable}, {"damaged", Damaged}};
}

}  // namespace tessaly::cli
