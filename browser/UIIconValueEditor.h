// The part shared by the rating stars and the check box: a value edited with the mouse,
// bound to an outside variable or kept by the element, with an editable and a mixed flag,
// three icons at the line height and the owner's change function.
#pragma once

#include <functional>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "ui/UIElement.h"

// Belongs to its window's threads like every element.
template <class T> class UIIconValueEditor : public UIElement {
public:
    using ChangeFunction = std::function<void()>;
    enum IconIndex { kOffIcon, kOnIcon, kMixedIcon };

    T Value() const { return *fValue; }
    void SetValue(T value)
    {
        *fValue = value;
        Invalidate();
    }
    bool IsEditable() const { return fEditable; }
    bool IsMixed() const { return fMixed; }

protected:
    // value null: the element keeps its own. The icons are drawn at the side length.
    UIIconValueEditor(T* value, T ownValue, bool editable, bool mixed, ChangeFunction change)
        : UIElement(UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_SHOW_HELP_TEXT | UI_WILL_DRAW, 1, 64000, 1, 64000, -2, 0),
          fValue(value != nullptr ? value : &fOwnValue), fOwnValue(ownValue), fEditable(editable), fMixed(mixed),
          fChange(std::move(change)), fSide(int32(FontManager::Get()->LineHeight(nullptr, nullptr)))
    {
    }

    void fetchIcons(uint32 code, const uint32 (&colors)[3])
    {
        for (int32 i = 0; i < 3; i++)
            fIcons[i] = GetIcon(code, colors[i], fSide, 0);
    }
    // The user changed the value: mixed ends, the owner hears of it, the element redraws.
    void changed()
    {
        fMixed = false;
        if (fChange)
            fChange();
        Invalidate();
    }
    void drawIcon(PBitmap& bitmap, IconIndex index, float left, float top) const
    {
        if (fIcons[index] != nullptr)
            PBitmap::BlitAlpha(bitmap, *fIcons[index],
                PRect(left, top, left + float(fIcons[index]->Width()), top + float(fIcons[index]->Height())), 1);
    }
    void setPreferredSides(int32 across)
    {
        fPreferredWidth = float(across * fSide);
        fPreferredHeight = float(fSide);
        ApplyLimits();
    }

    T* fValue; // not owned, or the own value
    T fOwnValue;
    bool fEditable;
    bool fMixed;
    ChangeFunction fChange;
    const int32 fSide; // the side of one star or check box, in pixels
    PBitmap* fIcons[3] = {nullptr, nullptr, nullptr}; // owned by the icon cache
};

// The icon colours: "Label color", "Global selection active", "Global selection inactive".
constexpr uint32 kIconEditorLabelColor = 0xff0000;
constexpr uint32 kIconEditorSelectionActive = 0xf10000;
constexpr uint32 kIconEditorSelectionInactive = 0xf20000;
