// What the chord-type and scale libraries share of their records' storage.
#include "music/chords/LibraryRecords.h"

#include <memory>

#include "music/databases/Database2.h"
#include "music/databases/TagList.h"

// Loads a library folder, adds records and clears a library's own keys from a property list, all
// on top of Database2 and TagList. Loading sets the default file before it reads the folder, and
// adds a slash just where one is lacking: "lib" and "lib/" both lead to "lib/" plus the file name.
void LoadLibraryFolder(Database2& library, const char* dbFolder, const char* userFileName, const char* pattern,
    int32 options)
{
    if (dbFolder == nullptr)
        return;
    const PString folder(dbFolder);
    library.SetDefaultPath(folder.Plus(folder.EndsWith("/") ? "" : "/").Plus(userFileName).String(), true);
    library.Load(dbFolder, pattern, options);
}

Record2* AddLibraryRecord(Database2& library, void* object, const PString& name, const char* group, bool builtIn,
    status_t* saved)
{
    if (saved != nullptr)
        *saved = P_OK;
    if (object == nullptr)
        return nullptr;
    auto* record = new Record2();
    record->object = object;
    record->name = name;
    record->dirty = true;
    record->writeProtected = builtIn;
    record->properties = std::make_unique<TagList>();
    // A built-in record leaves before StoreRecord is reached, and saved keeps the P_OK set at the
    // top.
    if (builtIn) {
        record->group = library.FindOrAddGroup(group);
        library.AddRecord(record);
        return record;
    }
    // Into the user's library file whatever the group: the group travels in "group2".
    const int32 status = library.StoreRecord(record, group, nullptr, false, true);
    // The object is freed through the library while the record still points to it, then the record
    // itself goes. Here saved stays P_OK, so a caller learns of the refusal from the null result.
    if (status == Database2::kRefusedName) {
        library.FreeRecordObject(record);
        delete record;
        return nullptr;
    }
    if (saved != nullptr)
        *saved = status;
    return record;
}

void RemoveOwnKey(TagList& properties, const char* key)
{
    // Removal repeats until the key is gone, since one key may occur several times.
    while (properties.Contains(key))
        properties.Remove(key);
    if (key[0] == '_')
        return;
    const PString hidden = PString("_").Plus(key);
    while (properties.Contains(hidden.String()))
        properties.Remove(hidden.String());
}
