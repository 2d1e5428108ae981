// DrumMapDB: loading the drum-map files.
#include "music/instruments/DrumMapDB.h"

#include <memory>

#include "music/databases/RecordFile.h"

// Turns each drum-map file into one drummap hung on its database record, and looks those maps up
// by index or name. The constructor's Load runs in its body, where virtual calls already reach
// this class's ParseRecord; a null folder loads nothing. A record owns its map, so pointers from
// the lookups are borrowed and die with the record's object.
DrumMapDB::DrumMapDB(const char* folder) : Database2(kLoadOptions)
{
    SetDefaultPath(folder, false);
    SetExtension(kExtension);
    if (folder != nullptr)
        Load(folder, kFilePattern, kLoadOptions);
}

DrumMapDB::~DrumMapDB()
{
    // Both run here and not in the base destructor, where a virtual call would no longer reach
    // this class's FreeRecordObject.
    SaveDirty();
    Clear();
}

int8 DrumMapDB::ParseRecord(Record2* record, RecordFile*)
{
    if (record == nullptr || record->file < 0)
        return kRecordSkipped;
    RecordFile reader(GetFilePath(record->file), false);
    if (reader.GetStatus() != P_OK)
        return kRecordSkipped;
    auto map = std::make_unique<drummap>();
    int32 note = 0;
    int32 show = 0;
    char name[drumpreset::kNameSize];
    do {
        // In a do-while, continue jumps to the NextLine test, so a nameless line is passed over
        // without looping forever.
        if (reader.GetString("name", name, int32(sizeof(name))) != P_OK)
            continue;
        reader.GetIntList("note", &note);
        reader.GetIntList("show", &show);
        auto preset = std::make_unique<drumpreset>();
        preset->SetName(name);
        preset->note = int16(note);
        preset->show = int16(show);
        map->presets.push_back(std::move(preset));
    } while (reader.NextLine() == 0);
    if (map->presets.empty())
        return kStopFile;
    map->SetName(record->name.String());
    // Frees a map from an earlier parse; the early returns above leave the old one in place.
    FreeRecordObject(record);
    record->object = map.release();
    // The map is never written back: a save would leave the file with its header alone.
    record->writeProtected = true;
    return kRecordTaken;
}

void DrumMapDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    delete static_cast<drummap*>(record->object);
    record->object = nullptr;
}

drummap* DrumMapDB::GetDrumMapAt(int32 index, PString* name) const
{
    Record2* record = GetRecord(index);
    if (record == nullptr)
        return nullptr;
    auto* map = static_cast<drummap*>(record->object);
    // Out of range, the name stays untouched; a record without a map empties it.
    if (name != nullptr)
        name->SetTo(map != nullptr ? map->Name() : "");
    return map;
}

drummap* DrumMapDB::FindDrumMap(const PString& name) const
{
    Record2* record = FindRecord(name.String());
    return record != nullptr ? static_cast<drummap*>(record->object) : nullptr;
}
