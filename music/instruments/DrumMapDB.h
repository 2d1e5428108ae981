// DrumMapDB: the library of drum maps, one map per library file "*.tfDRUM" (record lines,
// each line with "name" one drum sound with its "note" and "show"; a line without them
// takes the preceding sound's). The map is named after its file. Maps are read, never
// written back: their records are write-protected, so no save rewrites a file.
// Two menus show and hide a map's sounds and choose the note the percussion generator
// plays (its chosen note: 0 to 127 a MIDI note, -1 to -7 a chord note from the root to the
// 13th, -10 to -13 the bass note one to four octaves down).
// Threads: as a Database2; menus are built and chosen under their window's lock.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/Database2.h"
#include "music/instruments/DrumMap.h"

class UIPopUp;

class DrumMapDB : public Database2 {
public:
    static constexpr const char* kExtension = "tfDRUM";
    static constexpr const char* kFilePattern = "*.tfDRUM";
    // Each file is one record, parsed without a reader.
    static constexpr int32 kLoadOptions = LOAD_RECORD_PER_FILE | LOAD_PARSE_WITHOUT_READER;

    explicit DrumMapDB(const char* folder);
    ~DrumMapDB() override;

    // Reads the record's whole library file as one map: 0, kRecordSkipped when the record
    // has no file or it cannot be opened, kStopFile when it holds no drum sound.
    int8 ParseRecord(Record2* record, RecordFile* line) override;
    void FreeRecordObject(Record2* record) override;

    // The map of the record at the index with its name; null out of range.
    drummap* GetDrumMapAt(int32 index, PString* name) const;
    drummap* FindDrumMap(const PString& name) const;

    // One item per map (its value the map), marked when named current.
    void PrepareDrumMapMenu(UIPopUp* menu, const char* current) const;
    // The map's sounds, marked when shown, each toggling its sound; with withAll "Show All"
    // and "Hide All" first. Every choice rebuilds the map's index and calls the menu's
    // chosen-item handler.
    static void PrepareDrumPresetMenu(UIPopUp* menu, drummap* map, bool withAll);
    // The notes to choose from: the map's sounds, or without a map every note 0 to 127;
    // with withChordNotes the chord-relative choices. Choosing sets *chosenNote and calls
    // the menu's chosen-item handler.
    static void PrepareDrumPresetMenuForPercussionGenerator(UIPopUp* menu, drummap* map, int16* chosenNote,
        bool withChordNotes, bool withNumbers);
};
