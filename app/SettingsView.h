// The settings view's third page, "File Types", is made by the file types page's own
// code, which installs its maker here; while no maker is installed the view has no such
// page.
#pragma once

#include "core/PString.h"

class PlimoApp;
class UIElement;

using SettingsPageMaker = UIElement* (*)(PlimoApp* app);
void SetFileTypesPageMaker(SettingsPageMaker maker);

// The path a theme is exported to: the chosen path with ".PlTheme" appended unless it ends
// with exactly that.
PString ThemeExportPath(const char* chosen);
