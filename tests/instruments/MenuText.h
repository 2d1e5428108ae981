// The items of a menu as one text, for comparing whole menus.
#pragma once

#include <string>

#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

// Labels joined by "|", "*" after a marked item, "~" after a disabled one.
inline std::string MenuText(const UIPopUp* menu)
{
    std::string text;
    for (int32 i = 0; i < menu->CountItems(); ++i) {
        const UIMenuItem* item = menu->ItemAt(i);
        if (i > 0)
            text += "|";
        text += item->Label();
        if (item->IsMarked())
            text += "*";
        if (!item->IsEnabled() && !item->IsSeparator())
            text += "~";
    }
    return text;
}

// Chooses the item as the menu does: its callback runs.
inline void Choose(UIPopUp* menu, const char* label)
{
    UIMenuItem* item = menu->FindItem(label);
    if (item != nullptr && item->Callback())
        item->Callback()(item);
}
