// xdotool commands that drag in a program window under Xvfb as a hand does.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ui/platform/UIWindowSDL.h"

// A screen coordinate as xdotool takes it.
inline std::string ScreenNumber(float value)
{
    return std::to_string(int32(std::lround(value)));
}

// A press at one window point, a drag to another in two steps and the release. The steps
// move the pointer relatively, through the XTest device; warping it would not tell SDL where
// a held pointer went.
inline std::vector<std::string> XdotoolDragCommand(UIWindowSDL* window, PPoint from, PPoint to)
{
    const PPoint start = window->ConvertToScreen(from);
    const long halfX = std::lround((to.x - from.x) / 2);
    const long halfY = std::lround((to.y - from.y) / 2);
    return {"xdotool", "mousemove", "--sync", ScreenNumber(start.x), ScreenNumber(start.y),
        "mousedown", "1", "sleep", "0.2", "mousemove_relative", "--", std::to_string(halfX),
        std::to_string(halfY), "sleep", "0.2", "mousemove_relative", "--",
        std::to_string(std::lround(to.x - from.x) - halfX), std::to_string(std::lround(to.y - from.y) - halfY),
        "sleep", "0.3", "mouseup", "1"};
}
