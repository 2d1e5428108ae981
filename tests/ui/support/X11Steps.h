// What the X11 scenes share: a column that paints its background as the program's panels
// do, and xdotool steps given in window points.
#pragma once

#include <string>
#include <vector>

#include "tests/ui/support/X11Application.h"
#include "ui/UIElement.h"
#include "ui/platform/UIWindowSDL.h"

class FilledColumn : public UIElement {
public:
    FilledColumn(const char* name = "root", uint32 color = 0xff1f1f1f) : UIElement(2, name, 1, 1), fColor(color)
    {
        SetFlags(Flags() | UI_WILL_DRAW);
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0, fColor);
    }

private:
    uint32 fColor;
};

// "mousemove x y" to the screen point of a window point.
inline std::vector<std::string> MoveTo(UIWindowSDL* window, PPoint point)
{
    const PPoint screen = window->ConvertToScreen(point);
    return {"mousemove", std::to_string(int32(screen.x)), std::to_string(int32(screen.y))};
}

// Runs xdotool with the commands in order; its exit status.
inline int Xdotool(X11Application& app, const std::vector<std::vector<std::string>>& commands)
{
    std::vector<std::string> arguments{"xdotool"};
    for (const std::vector<std::string>& command : commands)
        arguments.insert(arguments.end(), command.begin(), command.end());
    return app.Command(arguments);
}
