// The frame a window opened from another one is asked for: the old window's frame moved 24
// pixels right and down (the application moves it on by its own 20). The folder tree and
// the editor window's commands and menus open their new windows there.
#pragma once

#include "core/PRect.h"

inline PRect NewWindowFrame(PRect frame)
{
    constexpr float offset = 24;
    frame.OffsetBy(offset, offset);
    return frame;
}
