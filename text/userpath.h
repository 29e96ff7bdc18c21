// Paths between the user and the core, for both front ends. The core carries every
// path as UTF-8 (text/pathtext.h) and takes either separator on Windows; what the
// user sees or what is stored for the user (a path box, a notice, the settings file)
// uses the system's own separator, so that a path picked in a dialog, which Qt hands
// back with '/', reads as one typed or remembered: 「C:\Users\図面\plan.jww」.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// `utf8` with every separator written as the system's own: '/' becomes '\' on
// Windows; unchanged elsewhere, where a backslash is part of a name.
std::string NativeSeparators(std::string_view utf8);

// The path the core takes for one the user gave (typed, picked or dropped), in UTF-8:
// the same text with the system's own separators.
std::string CorePathOfUserPath(std::string_view utf8);

}  // namespace tessaly
