// Font files of the system that the program's own faces fall back to.
#pragma once

#include <string>

namespace platform {

// A font file that covers the CJK scripts (Han and kana at least), which the embedded faces do
// not: the one fontconfig picks for them, else the first of the Debian packages' usual files
// that exists. Empty when there is none.
std::string FindFallbackFontFile();

} // namespace platform
