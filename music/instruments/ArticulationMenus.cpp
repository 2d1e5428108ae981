// ArticulationDB: the menus of controller sets, articulation sets and articulations.
#include "core/PMessage.h"
#include "music/instruments/ArticulationDB.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Fills three pop-up menus whose items carry a message with the hashes of the chosen set, group
// and articulation. Each method empties the menu first, then adds its items and marks those that
// match the selection, so the same menu can be filled again. A menu with nothing to offer gets a
// disabled entry, and when entries exist but none is marked, the first item is. Selections are
// passed as name hashes, with 0 standing for none.
constexpr const char* kNotFound = "<not found>";

struct Fields {
    int32 controllerSet = 0;
    int32 articulationSet = 0;
    // Left out of the message when none.
    bool withArticulation = false;
    int32 articulation = 0;
    bool withHash = false;
    int32 nameHash = 0;
};

// The controller set goes into the message in every case, while the other fields depend on withSet
// and the two flags. The item is returned so that callers can mark it after it has joined the
// menu.
UIMenuItem* addItem(UIPopUp* menu, const char* label, uint32 what, const Fields& fields, bool withSet)
{
    PMessage message(what);
    message.AddInt32("controllerset", fields.controllerSet);
    if (withSet)
        message.AddInt32("articulationset", fields.articulationSet);
    if (fields.withArticulation)
        message.AddInt32("articulation", fields.articulation);
    if (fields.withHash)
        message.AddInt32("artihash", fields.nameHash);
    auto* item = new UIMenuItem(label, &message);
    menu->AddItem(item);
    return item;
}

// The only item of a menu with nothing to offer.
void addDisabledMarked(UIPopUp* menu, const char* label)
{
    // The cast selects the constructor that takes a message, not the one the reload item uses with
    // a function.
    auto* item = new UIMenuItem(label, static_cast<const PMessage*>(nullptr));
    item->SetEnabled(false);
    item->SetMarked(true);
    menu->AddItem(item);
}

void markFirstWhenNoneMarked(UIPopUp* menu)
{
    // Covers a selection whose hash is not among the entries, for example after its set has
    // disappeared from the folder. The menu must hold at least one item; callers have added "None"
    // by then.
    if (menu->FindMarked() == nullptr)
        UIMenuItem::SetMarked(menu->ItemAt(0), true);
}

} // namespace

void ArticulationDB::PrepareControllerSetMenu(UIPopUp* menu, uint32 what, uint32 selected)
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    addItem(menu, "None", what, Fields{}, false)->SetMarked(selected == 0 || selected == 0xFFFFFFFF);
    for (const hashedname& set : fControllerSets) {
        Fields fields;
        fields.controllerSet = set.hash;
        addItem(menu, set.name.String(), what, fields, false)->SetMarked(selected == uint32(set.hash));
    }
    if (fControllerSets.empty())
        addDisabledMarked(menu, "None found");
    else
        markFirstWhenNoneMarked(menu);
    menu->AddSeparator();
    // Choosing this item loads the folder again and refills the menu with the selection given when
    // it was built. The library and the menu are captured as pointers, so both have to outlive the
    // item.
    menu->AddItem(new UIMenuItem("Reload all articulations", [this, menu, what, selected](UIMenuItem*) {
        // Rebuilding deletes this item with its function: nothing of it is used afterwards.
        ArticulationDB* library = this;
        UIPopUp* rebuilt = menu;
        const uint32 code = what;
        const uint32 marked = selected;
        library->Reload();
        library->PrepareControllerSetMenu(rebuilt, code, marked);
    }));
}

void ArticulationDB::PrepareArticulationSetMenu(uint32 setHash, UIPopUp* menu, int32 what, int32 selected) const
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    const std::vector<int32> sets = articulationSetsOf(int32(setHash));
    if (sets.empty()) {
        addDisabledMarked(menu, "N/A");
        return;
    }
    // The sets follow in the order GetArticulationSet counts in, so set index 0 is menu item 1.
    addItem(menu, "None", uint32(what), Fields{}, true)->SetMarked(selected == 0 || selected == -1);
    for (const int32 hash : sets) {
        const char* name = articulationSetName(hash);
        Fields fields;
        fields.controllerSet = int32(setHash);
        fields.articulationSet = hash;
        addItem(menu, name != nullptr ? name : kNotFound, uint32(what), fields, true)->SetMarked(selected == hash);
    }
    markFirstWhenNoneMarked(menu);
}

void ArticulationDB::PrepareArticulationMenu(uint32 setHash, uint32 groupHash, UIPopUp* menu, int32 what,
    int32 selected) const
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    Fields none;
    none.withArticulation = true;
    none.articulation = -1;
    // Added before it is known whether the group has articulations; if none turns up, the menu is
    // emptied again below.
    addItem(menu, "None", uint32(what), none, true)->SetMarked(selected == 0);
    bool any = false;
    for (int32 i = 0; i < CountRecords(); ++i) {
        const articulationdef* articulation = articulationAt(i);
        if (articulation == nullptr || articulation->controllerSet != int32(setHash)
            || articulation->articulationSet != int32(groupHash))
            continue;
        any = true;
        Fields fields;
        fields.controllerSet = int32(setHash);
        fields.articulationSet = int32(groupHash);
        fields.withArticulation = true;
        fields.articulation = articulation->packed;
        fields.withHash = true;
        fields.nameHash = ArticulationNameHash(articulation->name.String());
        // The selection is compared with the name hash, not with the packed value that the message
        // also carries.
        addItem(menu, articulation->name.String(), uint32(what), fields, true)->SetMarked(selected == fields.nameHash);
    }
    if (!any) {
        menu->RemoveAllItems();
        addDisabledMarked(menu, "N/A");
        return;
    }
    markFirstWhenNoneMarked(menu);
}
