// ChordDB: menus of the chord types, flat or by group, and by group for a scale.
#include <algorithm>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/chords/ChordDB.h"
#include "music/chords/Scale.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

struct ChordDB::MenuContext {
    MenuContext(int32 code, const PMessage* message, const char* marked)
        : what(code), templateMessage(message), markedName(marked)
    {
    }
    int32 what;
    const PMessage* templateMessage;
    const char* markedName;
    // Set for the menus of the types placed on a root that fit a scale.
    bool forScale = false;
    const Scale* scale = nullptr;
    int32 root = 0;
    bool showAll = false;
};

namespace {

// The distinct next levels below the path (the top levels for an empty path: the text up to
// the first backslash after the first byte), in order of first appearance.
std::vector<std::string> childGroups(const Database2& database, const std::string& path)
{
    std::vector<std::string> children;
    for (int32 i = 0; i < database.CountRecords(); ++i) {
        const std::string group = database.GetRecordGroup(database.GetRecord(i));
        std::string child;
        if (path.empty()) {
            child = group.substr(0, group.find('\\', 1));
        } else if (group.size() > path.size() + 1 && group.compare(0, path.size(), path) == 0
            && group[path.size()] == '\\') {
            const std::string rest = group.substr(path.size() + 1);
            child = path + '\\' + rest.substr(0, rest.find('\\'));
        }
        if (!child.empty() && child != "\\" && std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    }
    return children;
}

// The last level of a group path, without a leading backslash.
const char* groupLabel(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

} // namespace

bool ChordDB::fitsScale(const Record2* record, const MenuContext& context) const
{
    const auto* type = static_cast<const BasicChord*>(record->object);
    if (type == nullptr)
        return false;
    if (context.scale == nullptr)
        return true;
    BasicChord placed(*type);
    placed.SetRoot(PitchClassOf(context.root));
    return context.scale->ContainsAllChordNotes(&placed);
}

bool ChordDB::groupHasFittingType(const PString& path, const MenuContext& context) const
{
    for (int32 i = 0; i < CountRecords(); ++i) {
        const Record2* record = GetRecord(i);
        if (IsRecordInGroup(record, path.String()) && fitsScale(record, context))
            return true;
    }
    return false;
}

void ChordDB::addChordItem(UIPopUp* menu, Record2* record, const MenuContext& context, bool withMessage,
    const char* suffix)
{
    const PString label = record->name.Plus(suffix);
    UIMenuItem* item;
    if (withMessage) {
        PMessage message(uint32(context.what));
        if (context.templateMessage != nullptr)
            message = *context.templateMessage;
        message.AddString("name", record->name);
        message.AddPointer("object", record->object);
        message.AddPointer("record", record);
        item = new UIMenuItem(label.String(), &message);
    } else {
        item = new UIMenuItem(label.String(), static_cast<const PMessage*>(nullptr));
    }
    menu->AddItem(item);
    if (context.markedName != nullptr && record->name.Equals(context.markedName))
        item->SetMarked(true);
}

// The sub-menus of the path's child groups that have something to show, then its types.
void ChordDB::addGroupItems(UIPopUp* menu, const PString& path, const MenuContext& context)
{
    for (const std::string& child : childGroups(*this, path.String())) {
        if (context.forScale && !context.showAll && !groupHasFittingType(PString(child.c_str()), context))
            continue;
        auto* submenu = new UIPopUp();
        addGroupItems(submenu, PString(child.c_str()), context);
        menu->AddSubmenu(groupLabel(child), submenu);
    }
    for (int32 i = 0; i < CountRecords(); ++i) {
        Record2* record = GetRecord(i);
        if (record->object == nullptr || !path.Equals(GetRecordGroup(record)))
            continue;
        if (!context.forScale) {
            addChordItem(menu, record, context, true, "");
        } else if (fitsScale(record, context)) {
            addChordItem(menu, record, context, true, "");
        } else if (context.showAll) {
            addChordItem(menu, record, context, true, " (!)");
        }
    }
}

void ChordDB::PrepareChordMenu(UIPopUp* menu, int32 what, const char* markedName, int32 layout,
    const PMessage* templateMessage)
{
    if (menu == nullptr)
        return;
    const MenuContext context(what, templateMessage, markedName);
    // The top-level types of the flat and groups-first layouts carry no message when there
    // is nothing to send.
    const bool topMessages = what != 0 || templateMessage != nullptr || layout == kMenuRecordsFirst;
    const int32 first = menu->CountItems();
    auto addUngrouped = [&](bool all) {
        for (int32 i = 0; i < CountRecords(); ++i) {
            Record2* record = GetRecord(i);
            if (record->object != nullptr && (all || GetRecordGroup(record)[0] == 0))
                addChordItem(menu, record, context, topMessages, "");
        }
    };
    if (layout == kMenuFlat) {
        addUngrouped(true);
        if (menu->CountItems() == first)
            menu->AddItem(new UIMenuItem("<no items found>", static_cast<const PMessage*>(nullptr)));
        if (menu->FindMarkedFrom(first) == nullptr)
            UIMenuItem::SetMarked(menu->ItemAt(first), true);
        return;
    }
    if (layout != kMenuGroupsFirst)
        addUngrouped(false);
    for (const std::string& group : childGroups(*this, std::string())) {
        auto* submenu = new UIPopUp();
        addGroupItems(submenu, PString(group.c_str()), context);
        menu->AddSubmenu(groupLabel(group), submenu);
    }
    if (layout == kMenuGroupsFirst)
        addUngrouped(false);
}

void ChordDB::AddGroupSubmenu(UIPopUp* menu, const char* groupPath, int32 what, const PMessage* templateMessage,
    const char* markedName)
{
    if (menu != nullptr) {
        const MenuContext context(what, templateMessage, markedName);
        addGroupItems(menu, PString(groupPath != nullptr ? groupPath : ""), context);
    }
}

void ChordDB::AddScaleGroupSubmenu(UIPopUp* menu, const char* groupPath, const PMessage* templateMessage,
    const char* markedName, const Scale* scale, int32 root, bool showAll)
{
    if (menu == nullptr)
        return;
    MenuContext context(0, templateMessage, markedName);
    context.forScale = true;
    context.scale = scale;
    context.root = root;
    context.showAll = showAll;
    addGroupItems(menu, PString(groupPath != nullptr ? groupPath : ""), context);
}
