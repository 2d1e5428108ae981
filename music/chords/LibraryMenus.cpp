// Menus of the records of an engine library.
#include "music/chords/LibraryMenus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/databases/Database2.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// The distinct next levels below the path (the top levels for an empty path: the text up to
// the first backslash after the first byte), in order of first appearance.
std::vector<std::string> childGroups(const Database2& library, const std::string& path)
{
    std::vector<std::string> children;
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        const std::string group = library.GetRecordGroup(library.GetRecord(i));
        std::string child;
        if (path.empty()) {
            // The search starts at index 1 so that a leading backslash stays part of the level:
            // "\Jazz\Minor" gives "\Jazz", and "Jazz\Minor" gives "Jazz".
            child = group.substr(0, group.find('\\', 1));
        } else if (group.size() > path.size() + 1 && group.compare(0, path.size(), path) == 0
            && group[path.size()] == '\\') {
            // The backslash required right after the prefix keeps "\Jazz2" from passing as a child
            // of "\Jazz". Below "\Jazz", the group "\Jazz\Minor\Old" gives the child
            // "\Jazz\Minor".
            const std::string rest = group.substr(path.size() + 1);
            child = path + '\\' + rest.substr(0, rest.find('\\'));
        }
        // The child is still empty here when the record has no group or its group does not lie
        // below the path.
        if (!child.empty() && child != "\\" && std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    }
    return children;
}

// The last level of a group path, without a leading backslash.
const char* groupLabel(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    // The result points into the path, so it is valid while that string lives unchanged.
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// A record without an object never fits, and the test for it comes first, so the caller's filter
// is not asked about such a record. Without a filter every record with an object fits.
bool fits(const Record2* record, const LibraryMenuOptions& options)
{
    return record->object != nullptr && (!options.fits || options.fits(record));
}

bool groupHasFittingRecord(const Database2& library, const std::string& path, const LibraryMenuOptions& options)
{
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        const Record2* record = library.GetRecord(i);
        if (library.IsRecordInGroup(record, path.c_str()) && fits(record, options))
            return true;
    }
    return false;
}

void addRecordItem(UIPopUp* menu, Record2* record, const LibraryMenuOptions& options, bool withMessage,
    const char* suffix)
{
    const PString label = record->name.Plus(suffix);
    UIMenuItem* item;
    if (withMessage) {
        // A template replaces this message whole, its code included, so the code what counts just
        // when there is no template.
        PMessage message(uint32(options.what));
        if (options.templateMessage != nullptr)
            message = *options.templateMessage;
        // The fields go into the copy, so the template stays unchanged and serves the next item
        // too.
        message.AddString("name", record->name);
        // Object and record travel as plain addresses, so a message is usable while the library
        // still holds both.
        message.AddPointer("object", record->object);
        message.AddPointer("record", record);
        item = new UIMenuItem(label.String(), &message);
    } else {
        item = new UIMenuItem(label.String(), static_cast<const PMessage*>(nullptr));
    }
    menu->AddItem(item);
    // The mark compares the record's own name, not the label, so a suffix does not prevent it.
    if (options.markedName != nullptr && record->name.Equals(options.markedName))
        item->SetMarked(true);
}

// Calls itself for each child group, so the menu gets as deep as the group paths. Its record items
// carry a message whatever the options say.
void addGroupItems(const Database2& library, UIPopUp* menu, const std::string& path, const LibraryMenuOptions& options)
{
    for (const std::string& child : childGroups(library, path)) {
        // Testing before the submenu is created means that a skipped group leaves nothing behind.
        // Without a filter no group is tested, so one whose records all lack objects still gets a
        // submenu.
        if (options.fits && !options.showAll && !groupHasFittingRecord(library, child, options))
            continue;
        auto* submenu = new UIPopUp();
        addGroupItems(library, submenu, child, options);
        menu->AddSubmenu(groupLabel(child), submenu);
    }
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        Record2* record = library.GetRecord(i);
        // The path must match exactly: records of deeper groups are listed by the recursion above,
        // in their own submenus. An empty path picks the records without a group.
        if (record->object == nullptr || path != library.GetRecordGroup(record))
            continue;
        if (fits(record, options))
            addRecordItem(menu, record, options, true, "");
        else if (options.showAll)
            addRecordItem(menu, record, options, true, " (!)");
    }
}

} // namespace

void PrepareLibraryMenu(const Database2& library, UIPopUp* menu, int32 layout, const LibraryMenuOptions& options)
{
    if (menu == nullptr)
        return;
    // The top-level records of the flat and groups-first layouts carry no message when there
    // is nothing to send.
    const bool topMessages = options.what != 0 || options.templateMessage != nullptr
        || layout == LibraryMenuOptions::kRecordsFirst;
    // The menu may already hold items of the caller; the checks of the flat layout start behind
    // them.
    const int32 first = menu->CountItems();
    auto addUngrouped = [&](bool all) {
        for (int32 i = 0; i < library.CountRecords(); ++i) {
            Record2* record = library.GetRecord(i);
            if (record->object != nullptr && (all || library.GetRecordGroup(record)[0] == 0))
                addRecordItem(menu, record, options, topMessages, "");
        }
    };
    if (layout == LibraryMenuOptions::kFlat) {
        addUngrouped(true);
        // The placeholder also ensures that there is an item at index first for the marking below.
        if (menu->CountItems() == first)
            menu->AddItem(new UIMenuItem("<no items found>", static_cast<const PMessage*>(nullptr)));
        if (menu->FindMarkedFrom(first) == nullptr)
            UIMenuItem::SetMarked(menu->ItemAt(first), true);
        return;
    }
    // A layout value that is none of the three named ones is handled here like records first.
    if (layout != LibraryMenuOptions::kGroupsFirst)
        addUngrouped(false);
    for (const std::string& group : childGroups(library, std::string())) {
        auto* submenu = new UIPopUp();
        addGroupItems(library, submenu, group, options);
        menu->AddSubmenu(groupLabel(group), submenu);
    }
    if (layout == LibraryMenuOptions::kGroupsFirst)
        addUngrouped(false);
}

void AddLibraryGroupItems(const Database2& library, UIPopUp* menu, const char* groupPath,
    const LibraryMenuOptions& options)
{
    // A null path counts as the empty one, which lists the top-level groups and then the records
    // without a group.
    if (menu != nullptr)
        addGroupItems(library, menu, groupPath != nullptr ? groupPath : "", options);
}
