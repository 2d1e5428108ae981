// The shared pieces of the column panels.
#include "browser/ColumnPanelParts.h"

#include <cmath>

#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIBorder.h"
#include "ui/widgets/UILabel.h"

namespace {

// Small factories that give the column panels one look; each returns a new element for the caller
// to place.
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kHoverToken = 0xa30000;

} // namespace

UIElement* NewPanelTitle(const char* text)
{
    return new UILabel(text, FontManager::Get()->SmallFont(), kLabelToken, false);
}

UIElement* NewPanelGap(float height)
{
    // Smallest and largest height are equal, so the layout cannot stretch or squeeze the gap.
    return new UIElement(PRect(0, 0, 1, height), "gap", 0, 1, 1, height, height, 0, 0);
}

UIElement* NewPanelIndent(float width)
{
    return new UIElement(PRect(0, 0, width, 1), "indent", 0, width, width, 1, 1, 0, 0);
}

UIElement* NewPanelSeparator()
{
    // May grow from 1 to 64000, so the line follows the width of its panel.
    return new UIBorder(1, 1, 64000);
}

UIElement* NewPanelGroup(int32 kind, const char* name)
{
    auto* group = new UIElement(kind, name, 0, 0);
    group->SetSpacing(0);
    return group;
}

UIButton* NewPanelIconButton(int32 code, const char* helpText, int32 size, uint32 colour, UIButtonHandler handler)
{
    auto* button = new UIButton("", std::move(handler));
    button->SetIconButton(code, code, true, helpText, size, 1.0f, colour, 0);
    // Half the size as radius makes the highlight a circle around the icon.
    button->SetRoundHighlight(kHoverToken, size / 2, false);
    button->SetFaceColor(0);
    return button;
}

