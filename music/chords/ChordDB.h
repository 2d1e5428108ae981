// ChordDB: the library of chord types, a Database2 over the record-line files "*.tfCHRD" of
// the data folder's "DB" (the user's own types in "UserChords.tfCHRD" there) and the
// built-in table, each record holding a BasicChord whose notes are intervals above a root.
// It answers the lookups of ChordTypeLibrary and builds chord-type menus.
//
// Threads: as a Database2, used by one thread at a time while it changes; the lookups only
// read the stored types, so several threads may look chords up while nothing changes it.
#pragma once

#include "core/Types.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/databases/Database2.h"

class PMessage;
class Scale;
class UIPopUp;

class ChordDB : public Database2, public ChordTypeLibrary {
public:
    static constexpr const char* kUserFileName = "UserChords.tfCHRD";
    static constexpr const char* kExtension = "tfCHRD";
    static constexpr const char* kFilePattern = "*.tfCHRD";
    // Groups come from the records' "group2" keys, never from folders.
    static constexpr int32 kLoadOptions = LOAD_NO_FOLDER_GROUPS;
    // Menu layouts of PrepareChordMenu (those of LibraryMenuOptions).
    enum : int32 { kMenuFlat = 0, kMenuRecordsFirst = 1, kMenuGroupsFirst = 2 };

    // Loads the folder's chord libraries; the user's types are saved to its
    // "UserChords.tfCHRD". A null folder gives a library held in memory only.
    explicit ChordDB(const char* dbFolder);
    // Saves the dirty records.
    ~ChordDB() override;

    int8 ParseRecord(Record2* record, RecordFile* line) override;
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;
    // "chordkind" (32 for a 13th down to 1 for none of 13th, 11th, 9th, 7th, 6th),
    // "notecount", "aliases" and "harmony".
    bool GetColumnText(Record2* record, const char* key, PString* out) override;

    // A record for the chord type, which it owns from then on. A built-in record is only
    // appended (never written); another is stored, with its group path kept in "group2",
    // in "UserChords.tfCHRD", and every dirty record is saved; saved, when given, gets the
    // save's answer (P_ERROR when the file could not be written: the record stays, dirty,
    // for a later save). Null, with the chord freed, when the name or a group level is
    // empty, "." or "..".
    Record2* AddChordRecord(BasicChord* chord, const char* group, bool builtIn, status_t* saved = nullptr);
    // By the record's name (ignoring ASCII case); in a group, by its exact group path.
    int32 FindChordByName(const char* name, BasicChord* out) const override;
    int32 FindChordByNameInGroup(const char* name, const char* group, BasicChord* out) const;
    // The stored type of the record at the index (not a copy); null out of range.
    BasicChord* GetChord(int32 index) const;

    int32 CountChordTypes() const override { return CountRecords(); }
    const BasicChord* ChordTypeAt(int32 index) const override { return GetChord(index); }

    // Menus of the types' names: each item carries a copy of the template message (or an
    // empty one with the code what) with "name", "object" (the type) and "record". The
    // flat layout lists every type and marks the first when none is named markedName;
    // the others put the types without a group before or after a sub-menu per group.
    void PrepareChordMenu(UIPopUp* menu, int32 what, const char* markedName, int32 layout,
        const PMessage* templateMessage);
    // The sub-menus of the group's child groups, then the group's types.
    void AddGroupSubmenu(UIPopUp* menu, const char* groupPath, int32 what, const PMessage* templateMessage,
        const char* markedName);
    // The same for the types placed on root, keeping those that fit the scale; with
    // showAll the others too, marked " (!)".
    void AddScaleGroupSubmenu(UIPopUp* menu, const char* groupPath, const PMessage* templateMessage,
        const char* markedName, const Scale* scale, int32 root, bool showAll);
};
