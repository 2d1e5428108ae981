// UIExpander: a small square with a disclosure triangle that, when clicked, shows or hides
// another element, which then takes part in its parent's layout or drops out of it. The
// state can be mirrored into an int of the owner.
#pragma once

#include "ui/UIElement.h"

class PFont;

// Belongs to its window's threads: MouseDown runs on the mouse job thread; a change holds
// the window lock and its redraws until it is done.
class UIExpander : public UIElement {
public:
    // The target (not owned, may be null) is neither shown nor hidden here: the owner
    // passes the state it already has. font null: the default font's text height.
    UIExpander(UIElement* target, bool expanded, int32* boundVariable, PFont* font);
    ~UIExpander() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

    // Changes nothing but the record, as the constructor.
    void SetTarget(UIElement* target, bool expanded, int32* boundVariable);
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return fExpanded; }

private:
    void change(bool expanded);

    UIElement* fTarget; // not owned
    bool fExpanded;
    int32* fBoundVariable; // the owner's
    PBitmap* fExpandedIcon = nullptr;  // the icon cache's
    PBitmap* fCollapsedIcon = nullptr; // the icon cache's
};
