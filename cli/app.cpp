// The command line of tessaly-cli: its commands, their options and the help text.
#include <CLI/CLI.hpp>

#include <new>

#include "cli/commands.h"
#include "text/userpath.h"

namespace tessaly::cli {
namespace {

// Holds what each subcommand's options are parsed into. The Add functions hand CLI11 references to
// these fields, so the object has to stay in place from the first Add call until the command has
// run. Only the chosen command's member is filled; the others keep their defaults.
struct Options {
  InfoOptions info;
  SlotsOptions slots;
  ResaveOptions resave;
  CopyOptions copy;
  AuditOptions audit;
  ExportSlotsOptions export_slots;
  RenderOptions render;
};

constexpr const char* kSummary =
    "tessaly-cli: inspect Jw_cad drawings (.jww), list their user colour and line-type "
    "slots, rewrite them, copy slots from one drawing into others, and draw them.";

// Written by hand: nothing ties this text to the options declared by the Add functions, so an
// option, default or range changed there has to be changed here too. It is a raw string, so line
// breaks and indentation are part of it, and a closing parenthesis followed directly by a double
// quote would end it early.
constexpr const char* kFooter = R"(Commands:
  info FILE... [--json] [--jobs N]
      Loads each drawing and prints one line per file: version, string form
      (shift-jis or unicode), object counts, block definitions, placements and
      embedded images. --json prints one object per file (an array for several).
      A drawing not read to its end is reported damaged (JSON: unreadBytes).
  slots FILE... [--json]
      The 240 user colour slots (17 to 256) and 16 user line-type slots (17 to 32)
      as the window lists them: "color 17<TAB>row" and "linetype 17<TAB>row", with
      N = uses in the drawing and M = uses inside placed block definitions.
      Several files: each file's rows after a line "FILE:" (JSON: an array).
  audit STANDARD PATH... [-r] [--colors SLOTS] [--linetypes SLOTS] [--json | --csv]
      Compares each drawing (PATH: drawings or folders; -r: subfolders too; a
      folder gives its files ending in .jww in any letter case) with STANDARD, a
      drawing or a slot sheet. For each: version, string form, damage, and every
      chosen slot (default: all user slots) that a save of the drawing would write
      otherwise than the standard's, with the fields that differ (drawing ->
      standard) and the drawing's uses N and M; then how many match, differ and
      cannot be read. --csv: UTF-8 with a byte-order mark, one row per differing
      slot. Exit status as diff: 0 all match, 1 some differ, 2 a drawing could not
      be read (or is damaged) or the command line is wrong.
  export-slots FILE [-o SHEET]
      Writes the drawing's 240 user colour slots and 16 user line-type slots, every
      field, as a slot sheet: CSV (UTF-8 with a byte-order mark) on standard output
      or to SHEET, JSON when SHEET ends in .json. A sheet stands wherever a
      standard drawing can (audit, copy); export, copy into a drawing and export
      again gives the same sheet. A bad sheet is refused with its line and column.
  resave IN OUT [--version V]
      Loads IN and writes it to OUT at version V, from 2.20 to 7.00 (420 or 4.20
      ...; by default the drawing's own). OUT may be IN. The file is replaced only
      once it is complete; an interrupted save leaves no temporary file behind.
      A damaged IN (not read to its end; info shows it) is never written over:
      onto IN it fails, to another OUT it is written with a warning.
  copy SRC DST... [-r] [--colors SLOTS] [--linetypes SLOTS] [--no-backup] [--dry-run]
      SRC is a drawing or a slot sheet; DST drawings or folders (-r as for audit).
      A DST that already matches SRC in the chosen slots is left untouched (no
      backup); one failure never stops the others; a summary ends the run.
      Copies the chosen slots of SRC into each DST, after backing DST up under
      its name with the extension .BAK (plan.jww -> plan.BAK; not with
      --no-backup), and saves DST at its own version. SLOTS is all,
      used (every slot whose row does not show N=0(0)), none (the default) or slot
      numbers and ranges such as 17,20-25 (colours 17 to 256, line types 17 to 32).
      --dry-run lists per DST the chosen slots that the copy would change beyond
      what any save of DST changes, with their fields, and writes nothing; a DST
      that the copy would refuse (damaged, read-only, a read-only .BAK ...) fails
      as it would (status 1). Drawings below version 4.20 are refused.
      A DST named twice (also under another name of the same file) is processed
      once. The backup is complete or absent: it is written beside DST and
      replaces the old one only when finished, with DST's permissions and owner;
      a .BAK that is a link is replaced itself. A DST whose backup cannot be made
      (a .BAK that is DST itself, read-only, a folder or a FIFO, a full disk ...)
      is left unchanged and fails (status 1); so is a read-only DST.
      Refused with status 2 before anything is written, a backup that
      would replace SRC (copy a.BAK a.jww: copy the backup under another
      name), another DST (copy t.jww a a.BAK) or another DST's backup (copy
      t.jww a.jww a.jws: both back up to a.BAK); names are compared as the
      file system compares them.
      Each DST is locked from before it is loaded until it is saved: another
      tessaly-cli copying into it waits, and a program that writes it meanwhile
      makes the copy fail (status 1) instead of losing what it wrote.

  render FILE -o OUT [--size WxH] [--highlight SLOTS] [--black]
      Draws FILE as the window shows it, fitted to WxH pixels (default
      1600x1200), into OUT: .png or .pdf (through Qt's painter; not in builds
      without it) or .svg (one element per drawn object, texts as text).
      Colours and widths come from the drawing's pen colour and SXF colour
      tables, dashes from its line types. --highlight color:27,linetype:20-22
      draws the objects using those slots (also inside placed blocks) in full
      colour and thick and the rest pale, and prints how many are lit. After
      color: and linetype: come slot numbers and ranges, all or used.

--jobs N (info, audit, copy): N drawings at a time (default: one per core); the
output keeps the order the files were given. A progress bar is drawn on the error
output when it is a terminal. Ctrl-C stops between files (status 130): a file being
written is finished or left as it was, never half written.

Exit status: 0 when everything succeeded, 1 when a file failed (the others are still
processed), 2 for a command line that cannot be run. Failures are reported on the
error output as "tessaly-cli: FILE: what happened".)";

// A path as the user typed it, taken in the core's form: on Windows "plans/a.jww"
// becomes "plans\a.jww", so that the paths a command prints, typed or found in a
// folder, share one separator.
CLI::Option* UserPath(CLI::Option* option) {
  // CLI11 runs a transform on each value given to the option, so a list such as FILE... has every
  // path converted. The option itself is returned, which lets callers chain required() or
  // type_name() behind the call.
  return option->transform(CLI::Validator(
      [](std::string& path) {
        // The text is replaced in place, before CLI11 stores it in the bound field. The empty
        // string returned next means the value is accepted; any other text would be taken as an
        // error message.
        path = CorePathOfUserPath(path);
        return std::string();
      },
      ""));
}

// Nothing is read here: CLI11 keeps references to the fields of o and writes them during parse.
// The name "info" must be spelled the same in CommandName and RunCommand, which look the command
// up by it.
void AddInfo(CLI::App& app, InfoOptions& o) {
  CLI::App* c = app.add_subcommand("info", "Describe drawings: version, counts, images");
  // A name without dashes declares a positional argument. Because it is required, a line without a
  // file ends in a ParseError and so in kExitUsage, before the command is started.
  UserPath(c->add_option("FILE", o.files, "Drawings to describe"))->required();
  c->add_flag("--json", o.json, "One JSON object per file (an array for several)");
  c->add_option("--jobs", o.jobs, "Drawings at a time (default: one per core)");
}

void AddSlots(CLI::App& app, SlotsOptions& o) {
  CLI::App* c = app.add_subcommand("slots", "List the user colour and line-type slots");
  UserPath(c->add_option("FILE", o.files, "The drawings"))->required();
  c->add_flag("--json", o.json, R"(JSON: {"colors": [...240], "lineTypes": [...16]})");
}

// Gives the name for the out-of-memory message in Run. The list repeats the names registered by
// the Add functions, and a new command has to be added to it as well.
const char* CommandName(const CLI::App& app) {
  for (const char* name : {"info", "slots", "resave", "copy", "audit", "export-slots", "render"}) {
    if (app.got_subcommand(name)) return name;
  }
  // Parsing has already insisted on a subcommand, so this neutral wording appears only for a
  // command that the list above does not name.
  return "the command";
}

// Output that could not be written is a failure like any other: a listing cut off
// by a full disk must not end with status 0.
int CheckOutputWritten(Console& console, int status) {
  // Buffered text may meet a full disk only when it is flushed, so testing the stream without this
  // would miss the failure of the last part. An earlier failed write shows here as well, since a
  // stream keeps its error state until it is cleared.
  console.out.flush();
  if (console.out) return status;
  PrintError(console, "cannot write the output (standard output): the listing is incomplete");
  // Only success is overridden. kExitOk becomes kExitFileFailed, while a status that already tells
  // of a failure, such as kExitUsage, is kept because it says more.
  return status == kExitOk ? kExitFileFailed : status;
}

// Called only after a successful parse, so one subcommand is present and its member of options is
// filled. Exceptions from the commands pass through to Run, which turns them into a message and a
// status.
int RunCommand(const CLI::App& app, const Options& options, Console& console) {
  if (app.got_subcommand("info")) return RunInfo(options.info, console);
  if (app.got_subcommand("slots")) return RunSlots(options.slots, console);
  if (app.got_subcommand("resave")) return RunResave(options.resave, console);
  if (app.got_subcommand("audit")) return RunAudit(options.audit, console);
  if (app.got_subcommand("export-slots")) return RunExportSlots(options.export_slots, console);
  if (app.got_subcommand("render")) return RunRender(options.render, console);
  // Copy is the case left over and is not tested by name. A newly registered command needs its own
  // line above, or it would end up here with copy's unfilled options.
  return RunCopy(options.copy, console);
}

// Positionals are filled in the order they are declared, so IN must stay ahead of OUT. No range
// check is attached to --version here.
void AddResave(CLI::App& app, ResaveOptions& o) {
  CLI::App* c = app.add_subcommand("resave", "Rewrite a drawing, at its own or another version");
  UserPath(c->add_option("IN", o.in, "The drawing to read"))->required();
  UserPath(c->add_option("OUT", o.out, "Where to write it (may be IN)"))->required();
  c->add_option("--version", o.version,
                "Target version from 2.20 to 7.00, e.g. 420 or 4.20 (default: IN's)");
}

// The declaration order decides who gets which path: "copy a.jww b.jww c.jww" makes a.jww the
// source and leaves b.jww and c.jww as destinations.
void AddCopy(CLI::App& app, CopyOptions& o) {
  CLI::App* c = app.add_subcommand("copy", "Copy user slots from SRC into each DST");
  UserPath(c->add_option("SRC", o.source, "The drawing whose slots are copied"))->required();
  UserPath(c->add_option("DST", o.destinations, "Drawings that receive the slots"))->required();
  // capture_default_str reads the field at this moment to show it as the default in the help, so
  // the default has to be in CopyOptions before this function is called.
  c->add_option("--colors", o.colors, "Colour slots: all, used, none or e.g. 17,20-25")
      ->type_name("SLOTS")
      ->capture_default_str();
  c->add_option("--linetypes", o.line_types, "Line-type slots: all, used, none or e.g. 17-20")
      ->type_name("SLOTS")
      ->capture_default_str();
  c->add_flag("--no-backup", o.no_backup, "Do not back DST up (plan.jww -> plan.BAK)");
  c->add_flag("--dry-run", o.dry_run, "List the slots that would change; write nothing");
  c->add_flag("-r,--recursive", o.recursive, "Folders among DST: their subfolders too");
  c->add_option("--jobs", o.jobs, "Drawings at a time (default: one per core)");
}

// The parser accepts --json together with --csv; RunAudit refuses the pair with a UsageError,
// which ends in the same status as a parse error.
void AddAudit(CLI::App& app, AuditOptions& o) {
  CLI::App* c = app.add_subcommand("audit", "Compare drawings or folders with a standard");
  UserPath(c->add_option("STANDARD", o.standard, "A drawing or a slot sheet (.csv, .json)"))
      ->required();
  UserPath(c->add_option("PATH", o.paths, "Drawings or folders"))->required();
  c->add_flag("-r,--recursive", o.recursive, "Folders: their subfolders too");
  // No default is shown, unlike in copy: the meaning of a missing option depends on the other one.
  // With both missing every user slot is compared, with one given the missing one stands for none.
  c->add_option("--colors", o.colors, "Colour slots: all, none or e.g. 17,20-25")
      ->type_name("SLOTS");
  c->add_option("--linetypes", o.line_types, "Line-type slots: all, none or e.g. 17-20")
      ->type_name("SLOTS");
  c->add_flag("--json", o.json, "One JSON document");
  c->add_flag("--csv", o.csv, "CSV, one row per differing slot");
  c->add_option("--jobs", o.jobs, "Drawings at a time (default: one per core)");
}

void AddExportSlots(CLI::App& app, ExportSlotsOptions& o) {
  CLI::App* c = app.add_subcommand("export-slots", "Write a drawing's user slots as a sheet");
  UserPath(c->add_option("FILE", o.file, "The drawing"))->required();
  // Not required, unlike the output of render: without it the sheet goes to standard output.
  UserPath(c->add_option("-o,--output", o.output,
                         "sheet.csv or sheet.json (default: CSV on stdout)"))
      ->type_name("SHEET");
}

void AddRender(CLI::App& app, RenderOptions& o) {
  CLI::App* c = app.add_subcommand("render", "Draw a drawing to PNG, SVG or PDF");
  UserPath(c->add_option("FILE", o.file, "The drawing"))->required();
  UserPath(c->add_option("-o,--output", o.out, "The picture: .png, .svg or .pdf"))->required();
  c->add_option("--size", o.size, "Pixels, WIDTHxHEIGHT")->capture_default_str();
  c->add_option("--highlight", o.highlight, "Slots to light, e.g. color:27,linetype:20-22")
      ->type_name("SLOTS");
  c->add_flag("--black", o.black, "Black background instead of white");
}

}  // namespace

// Declares the commands, parses, runs the chosen one and returns the process's exit status. Parse
// errors, usage errors and standard exceptions from the command all end as a message and a status
// here, so the caller needs no handler for them.
int Run(int argc, const char* const* argv, Console& console) {
  CLI::App app{kSummary, "tessaly-cli"};
  // Only '-' starts an option. On Windows CLI11 would also take "/name" as one, and
  // so a path from the root of the drive ("/drawings/plan.jww") as an unknown option.
  app.allow_windows_style_options(false);
  // Without a subcommand parse throws, which is what lets RunCommand and CommandName count on
  // finding one. Once one has been taken, a later word such as a file called "info" is an argument
  // and not a second command.
  app.require_subcommand(1);
  Options options;
  AddInfo(app, options.info);
  AddSlots(app, options.slots);
  AddResave(app, options.resave);
  AddCopy(app, options.copy);
  AddAudit(app, options.audit);
  AddExportSlots(app, options.export_slots);
  AddRender(app, options.render);
  app.footer(kFooter);  // after the commands: they would inherit it

  // The order of the handlers matters: both help requests derive from ParseError, and caught after
  // it they would be reported as a mistake in the command line.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // A request for help arrives as an exception. exit prints the help to console.out and returns
    // 0, and the result is checked like a listing, so help cut off by a full disk does not count
    // as success.
    return CheckOutputWritten(console, app.exit(e, console.out, console.err));
  } catch (const CLI::CallForAllHelp& e) {
    return CheckOutputWritten(console, app.exit(e, console.out, console.err));
  } catch (const CLI::ParseError& e) {
    // The message is printed here and not through app.exit, so that it has the form of the other
    // errors and CLI11's own exit codes never become the status. The listing stream has not been
    // written to yet and needs no check.
    PrintError(console, std::string(e.what()) + " (see tessaly-cli --help)");
    return kExitUsage;
  }

  // The handlers for bad_alloc and std::exception leave this value alone, so a command that throws
  // either one ends with kExitFileFailed. Only a UsageError changes it.
  int status = kExitFileFailed;
  try {
    status = RunCommand(app, options, console);
  } catch (const UsageError& e) {
    // Some rules are checked only once the command runs, such as audit's --json against --csv.
    // They get the same status as a line that CLI11 itself refuses.
    PrintError(console, e.what());
    status = kExitUsage;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception and so has to be caught before it. Its own text would
    // not say what was being done, hence the command's name.
    PrintError(console, std::string("out of memory while running ") + CommandName(app));
  } catch (const std::exception& e) {
    PrintError(console, e.what());
  }
  // Checked after failures too, since a command may have printed part of its listing before it
  // threw.
  return CheckOutputWritten(console, status);
}

}  // namespace tessaly::cli
