// Theme files of the User Interface page.
#pragma once

#include "core/PString.h"

// The path a theme is exported to: the chosen path with ".PlTheme" appended unless it ends
// with exactly that.
PString ThemeExportPath(const char* chosen);
