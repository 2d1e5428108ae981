// RecentItemsMenu: a pop-up button that lists the recent entries of a name each time it
// opens; as wide as it is high.
#pragma once
#include "ui/widgets/UIMenuField.h"

class Context;
class RecentItemsHandler;

// The pop-up button's threads; the list is read from its Context on every opening.
class RecentItemsMenu : public UIMenuField {
public:
    // Makes a new list of that name below the Context (which keeps it).
    RecentItemsMenu(const char* name, Context* context);
    ~RecentItemsMenu() override;

    RecentItemsHandler* Handler() const { return fHandler; }

private:
    RecentItemsHandler* fHandler; // not owned: belongs to its Context
};
