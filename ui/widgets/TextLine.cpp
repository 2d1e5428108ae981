// The labels' line box, from the font manager's line height.
#include "ui/widgets/TextLine.h"

#include "draw/FontManager.h"

float HalfLeading(PFont* font, float* lineHeight)
{
    float inset = 0;
    const float line = FontManager::Get()->LineHeight(&inset, font);
    if (lineHeight != nullptr)
        *lineHeight = line;
    return inset;
}

int32 FullLineTextHeight(PFont* font, int32 textHeight)
{
    float line = 0;
    const float inset = HalfLeading(font, &line);
    if (textHeight < int32(line))
        return int32(line);
    return int32(float(textHeight) + inset);
}
