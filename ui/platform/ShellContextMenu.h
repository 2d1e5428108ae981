// The context menu of files that the desktop offers for a selection: opening each file
// with the desktop's program for it and copying the paths. It stands where the system's
// own menu of files would open (Shift with a right click, "Open desktop menu").
#pragma once

#include <string>
#include <vector>

#include "core/PPoint.h"

class UIPopUp;
class UIWindowBase;

// Appends the entries for the paths to a menu: "Open" (each path with the desktop's
// program, through xdg-open), "Show in file manager" (the desktop's file manager with the
// files selected) and "Copy path" (the paths, one a line, on the window's clipboard). "#" names of the program's own lists are left out. The entries act when
// chosen, on any thread, while the window lives.
void FillShellContextMenu(UIPopUp* menu, UIWindowBase* window, const std::vector<std::string>& paths);

// Shows that menu at a point of the window and acts on the choice. Returns at once: the
// menu is followed on a thread of its own, since a pop-up's caller waits for the choice
// that the main thread makes.
void OpenShellContextMenu(UIWindowBase* window, PPoint windowPoint, const std::vector<std::string>& paths);
