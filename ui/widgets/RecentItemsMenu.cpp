// The pop-up button of recent entries.
#include "ui/widgets/RecentItemsMenu.h"
#include "ui/widgets/RecentItems.h"

// Creates the handler under the given Context and has it refill the menu before each opening, so
// the button itself stores no entries.
RecentItemsMenu::RecentItemsMenu(const char* name, Context* context)
    : UIMenuField(nullptr, 0), fHandler(new RecentItemsHandler(name, context))
{
    RecentItemsHandler* handler = fHandler;
    beforeOpenHandler = [handler](UIPopUp* menu) { handler->SetupMenu(menu); };
    SetLayoutRule(UI_SET_PREFW | UI_TO_PREFH, 0);
    SetLayoutRule(UI_SET_MAXW | UI_TO_PREFH, 0);
}

RecentItemsMenu::~RecentItemsMenu() = default;
