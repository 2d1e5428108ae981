// The file list of the X11 tests: a header over a settings object's columns, one row per
// entry filled by the cell makers as the editor fills them, and an SDL window showing the
// header above the list.
#pragma once

#include "core/PRect.h"
#include "core/TArray.h"

class UIFileListHeader;
class UIList;
class UIWindowSDL;
class X11Application;
struct FileInfo;
struct FolderSettings;

// A head per column of the settings, in order.
UIFileListHeader* NewFileListHeader(FolderSettings& settings);
// A list of one row per entry (every second one alternate), owner as the rows' owner.
UIList* NewFileListRows(void* owner, TArray<FileInfo>& entries, UIFileListHeader* header);
// A shown window titled title with the header above the list, focused by xdotool and given
// half a second to draw; null when xdotool does not find it.
UIWindowSDL* ShowFileListWindow(X11Application& app, PRect frame, const char* title, UIFileListHeader* header,
    UIList* list);
