// Menus of the records of an engine library (chord types, scales): flat, or with a sub-menu
// per group path, each item carrying a message with the record's "name", "object" and
// "record".
#pragma once

#include <functional>

#include "core/Types.h"

class Database2;
class PMessage;
class Record2;
class UIPopUp;

struct LibraryMenuOptions {
    // Layouts of PrepareLibraryMenu.
    enum : int32 { kFlat = 0, kRecordsFirst = 1, kGroupsFirst = 2 };

    LibraryMenuOptions(int32 code, const PMessage* message, const char* marked)
        : what(code), templateMessage(message), markedName(marked)
    {
    }

    // The message of an item: a copy of the template, or an empty one with the code what.
    int32 what = 0;
    const PMessage* templateMessage = nullptr;
    // Items of this record name are marked.
    const char* markedName = nullptr;
    // When set, only the records it accepts are listed (with showAll the others too, marked
    // " (!)"), and groups without such a record are left out unless showAll is set.
    std::function<bool(const Record2*)> fits;
    bool showAll = false;
};

// The flat layout lists every record and marks the first when none is named markedName
// ("<no items found>" for an empty library); the others put the records without a group
// before or after a sub-menu per group.
void PrepareLibraryMenu(const Database2& library, UIPopUp* menu, int32 layout, const LibraryMenuOptions& options);
// The sub-menus of the group's child groups, then the group's records.
void AddLibraryGroupItems(const Database2& library, UIPopUp* menu, const char* groupPath,
    const LibraryMenuOptions& options);
