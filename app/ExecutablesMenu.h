// The menu of programs the verb editor offers: the scanner's paths grouped by the folder
// below the program folder (a vendor), one sub-menu per group of two or more.
#pragma once

#include <vector>

#include "core/PString.h"

class UIPopUp;

// Empties the menu and fills it from the paths in order; every item carries its full path
// as a string value. The group key of "/opt/Vendor/App/app" is "Vendor" (the name after
// the second '/'); consecutive paths of one key form a group. A lone path's item reads
// "Vendor/App/app", a group's sub-menu "Vendor" holds "App/app". Paths inside "(x86)/"
// get the prefix "(x86) ".
void FillExecutablesMenu(UIPopUp& menu, const std::vector<PString>& paths);
