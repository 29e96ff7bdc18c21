// The backup copy: a byte copy of a drawing file that gives the copy the source's
// modification time. Knows nothing of drawings.
#pragma once

#include <optional>
#include <string>

#include "text/failure.h"
#include "text/platform.h"

namespace tessaly {

// Whose owner, group and permissions a copy takes: the source's (a backup is as
// private as the drawing it copies), or those of the file it replaces (a drawing put
// back from its backup stays as its owner set it up; the source's when there is none).
// The owner may always read and write the copy, so that it can be replaced later.
enum class CopyPermissions { OfSource, OfTarget };

// Copies source to target. The copy is written beside the target and renamed over it
// only once every byte is on disk, so an earlier target survives a failed or
// interrupted copy; a link at the target is replaced itself, never what it points to.
// Refused: a source that is not a regular file, a target that is neither a regular
// file nor a link, a target that this user may not write (a read-only file is not
// replaced behind its owner's back, as a save does not), a target that is the source
// itself (also through a link or a second name). True when the whole content was
// copied; otherwise `error`, when given, says why, and `failure`, when given, holds
// the kind and the file it concerns.
bool FileCopy(const std::string& source, const std::string& target, std::string* error = nullptr,
              Failure* failure = nullptr,
              CopyPermissions permissions = CopyPermissions::OfSource);
// FileCopy, with the target's modification time := the source's, rounded down to an
// even second as the DOS date form stores it.
bool FileCopyKeepDate(const std::string& source, const std::string& target,
                      std::string* error = nullptr, Failure* failure = nullptr,
                      CopyPermissions permissions = CopyPermissions::OfSource);

// How FileBackUp made its backup.
enum class BackupMade { No, Copied, SecondName };
// A backup of `source` at `target`, made right before `source` is replaced by a new
// file. Where the system allows it, `target` becomes a second name of the file itself:
// nothing is copied and no file is made, which is most of what a rewrite of a whole
// set of drawings costs. Otherwise (another name or a link at `source`, a file system
// without names, Windows) it is a copy as FileCopyKeepDate makes it. The refusals are
// FileCopy's. A second name shares the file with `source` until the new file replaces
// it; FinishBackup then gives the backup what a copy has.
// Durability::Batched leaves a second name to the batch's syncs (the file system
// before, the folder after); a copy is always on disk when this returns.
BackupMade FileBackUp(const std::string& source, const std::string& target,
                      std::string* error = nullptr, Failure* failure = nullptr,
                      Durability durability = Durability::Now);
// After FileBackUp made a second name: when `source_replaced`, the backup's owner may
// write it and its date is rounded as FileCopyKeepDate rounds it; when the new file
// did not replace `source` after all, the backup becomes a copy, so that the drawing
// and its backup are two files again. Nothing to do for a copied backup.
// `held`, when not -1, is a descriptor of the file backed up that the caller kept
// open (its lock): the backup is changed through it, so that nothing is opened, and
// a file that another program put at the backup's name meanwhile is left alone.
void FinishBackup(BackupMade made, const std::string& source, const std::string& target,
                  bool source_replaced, int held = -1);

// Copies source, with its date, owner and permissions, into a new file in `folder`
// named `prefix` followed by random hex digits (a short name, whatever the source's
// name). The file is created exclusively, so nothing that exists is ever replaced,
// and is on disk when this returns. A signal during the copy removes it; once the copy
// is complete it is left alone. Its path; nothing when it failed (with `error` set,
// when given), and then no file is left.
std::optional<std::string> FileCopyToFreshFile(const std::string& source, const std::string& folder,
                                               const std::string& prefix,
                                               std::string* error = nullptr,
                                               Failure* failure = nullptr);

}  // namespace tessaly
