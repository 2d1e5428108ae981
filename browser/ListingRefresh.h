// The editor window's refresh of its listing, as the cells of a file list ask for it: the
// editor window installs its function; until then a request does nothing.
#pragma once

#include "core/Types.h"

class UIElement;

// editor: the user data of the window's root element.
using ScheduleRefreshFunction = void (*)(void* editor, int64 delayMicroseconds);

// Null removes the function.
void SetScheduleRefreshHook(ScheduleRefreshFunction function);
// Asks the editor of the element's window to read its listing again after the delay;
// nothing for an element without a window.
void ScheduleListingRefresh(UIElement* element, int64 delayMicroseconds);
