// UTF-8 paths of the core to and from the UTF-16 that Windows takes: narrow paths
// would go through the ANSI code page and turn 「図面.jww」 into other characters.
// Windows side of the platform layer only.
#pragma once

#include <string>

namespace tessaly {

std::wstring WidePath(const std::string& utf8);
std::string Utf8Path(const std::wstring& wide);

}  // namespace tessaly
