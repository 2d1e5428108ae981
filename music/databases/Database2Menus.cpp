// Database2: menus of a library's property keys and of its records by group.
#include <cstring>

#include "core/PMessage.h"
#include "music/databases/Database2.h"
#include "music/databases/LibraryNames.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Fills pop-up menus from a library's data. The key menu is appended to whatever the menu already
// holds and ends with a marked entry in its own part, while the record menu is emptied first and
// then sorts the records into submenus by group path. Letter case is ignored when group keys are
// recognised.
bool isGroupKey(const char* key)
{
    return StrCaseCmp(key, "group") == 0 || StrCaseCmp(key, "group2") == 0;
}

} // namespace

void Database2::BuildKeyMenu(void* context, UIPopUp* menu, int32 value, const char* marked, bool none, bool any,
    bool withName, bool withFile)
{
    if (menu == nullptr)
        return;
    // Items before this index belong to the caller; the empty check and the default mark below
    // count only from here.
    const int32 first = menu->CountItems();
    auto addKey = [&](const char* key) {
        UIMenuItem* item;
        // With a value of zero the item gets no message, so context goes unused.
        if (value != 0) {
            PMessage message{uint32(value)};
            message.AddPointer("context", context);
            message.AddString("name", key);
            item = new UIMenuItem(key, &message);
        } else {
            item = new UIMenuItem(key, static_cast<const PMessage*>(nullptr));
        }
        menu->AddItem(item);
        if (marked != nullptr && std::strcmp(key, marked) == 0)
            item->SetMarked(true);
    };
    if (none) {
        addKey("None");
        menu->AddSeparator();
    }
    if (any) {
        addKey("Any");
        menu->AddSeparator();
    }
    bool groupListed = false;
    bool fileListed = !withFile;
    for (const PString& key : fKeys) {
        if (!withName && key.Equals("name"))
            continue;
        // Both group keys share one entry, labelled with whichever comes first in fKeys.
        if (isGroupKey(key.String())) {
            if (groupListed)
                continue;
            groupListed = true;
        }
        if (!fileListed && std::strcmp(key.String(), "file") > 0) {
            addKey("file");
            fileListed = true;
        }
        addKey(key.String());
    }
    // Adding None or Any already raises the count, so the placeholder appears only in an otherwise
    // empty part.
    if (menu->CountItems() == first)
        addKey("<no items found>");
    if (menu->FindMarkedFrom(first) == nullptr) {
        if (UIMenuItem* item = menu->ItemAt(first))
            item->SetMarked(true);
    }
}

void Database2::BuildRecordMenu(UIPopUp* menu)
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    for (Record2* record : fRecords) {
        UIPopUp* submenu = GetSubmenuForPath(GetRecordGroup(record), menu);
        // The item carries the record pointer itself, so namesakes within one group stay distinct.
        submenu->AddItem(new UIMenuItem(record->name.String(), DataItem(static_cast<void*>(record))));
    }
}
