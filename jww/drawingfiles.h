// The drawings that a list of paths names: files as given, folders opened to the
// drawings in them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// A drawing's file name ends in ".jww", in any letter case ("PLAN.JWW"). A backup
// (".BAK") is not a drawing of a set.
bool IsDrawingFileName(std::string_view name);

struct PathProblem {
  std::string Path;
  std::string Message;  // "no such file or folder", "cannot read the folder: ..."
};

struct DrawingFiles {
  std::vector<std::string> Drawings;  // in the order given, folders sorted by name
  std::vector<PathProblem> Problems;
};

// Each path that names a file is taken as it is; a folder gives the drawings in it
// (with `recursive`, also those in its subfolders; links to folders are not
// followed, so that no walk runs in circles). A file reached twice (named twice, or
// named and found in a folder, or under another name) is listed once, where it first
// appears.
DrawingFiles FindDrawings(const std::vector<std::string>& paths, bool recursive);

}  // namespace tessaly
