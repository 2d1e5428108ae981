// ScaleDB: the library of named scales and modes, a Database2 over the record-line files
// "*.tfSCAL" of the data folder's "DB" (the user's own scales in "UserScales.tfSCAL" there)
// and the built-in table, each record holding a Scale on root 0. Besides the lookups by name
// it answers which scales fit a pitch-class histogram, a chord or a row of chords.
//
// Threads: as a Database2, used by one thread at a time while it changes; the lookups and
// searches only read the records and work on copies.
#pragma once

#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/Scale.h"
#include "music/databases/Database2.h"

class PMessage;
class UIPopUp;

// The process-wide option "offer the automatic scale" (0 in this system): when set, a new
// library begins with the built-in record "Auto".
int32 GetOfferAutomaticScale();
void SetOfferAutomaticScale(int32 option);

class ScaleDB : public Database2, public ScaleLookup {
public:
    static constexpr const char* kUserFileName = "UserScales.tfSCAL";
    static constexpr const char* kExtension = "tfSCAL";
    static constexpr const char* kFilePattern = "*.tfSCAL";
    // Groups come from the records' "group2" or "group" keys, never from folders.
    static constexpr int32 kLoadOptions = LOAD_NO_FOLDER_GROUPS;
    // The answer of the parser for a record it refuses (the line is skipped).
    static constexpr int32 kRecordRefused = 254;
    // Menu layouts of PrepareScaleMenu (those of LibraryMenuOptions).
    enum : int32 { kMenuFlat = 0, kMenuRecordsFirst = 1, kMenuGroupsFirst = 2 };

    // Loads the folder's scale libraries; the user's scales are saved to its
    // "UserScales.tfSCAL". A null folder gives a library held in memory only.
    explicit ScaleDB(const char* dbFolder);
    // Saves the dirty records.
    ~ScaleDB() override;

    int8 ParseRecord(Record2* record, RecordFile* line) override;
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;
    // "notecount" and "scalekind" (ScaleKindMask).
    bool GetColumnText(Record2* record, const char* key, PString* out) override;

    // A record for the scale, which it owns from then on. A built-in record is only appended
    // (never written); another is stored, with its group path kept in "group2", in
    // "UserScales.tfSCAL", and every dirty record is saved; saved, when given, gets the save's
    // answer (P_ERROR when the file could not be written: the record stays, dirty, for a
    // later save). Null, with the scale freed, when the name or a group level is empty, "."
    // or "..".
    Record2* AddScaleRecord(Scale* scale, const char* group, bool builtIn, status_t* saved = nullptr);
    // 0 and a copy in out (out may be null); -1 when absent. Names compare exactly.
    int32 FindScaleByName(const char* name, Scale* out) const;
    int32 FindScaleByNameInGroup(const char* group, const char* name, Scale* out) const;
    // The library's own scale (not a copy); when absent, with fallback a shared empty scale,
    // else null.
    Scale* GetScaleByName(const char* name, bool fallback) const;
    // Null past the end.
    Scale* GetScaleAt(int32 index) const;
    int32 CountScales() const { return CountRecords(); }

    bool CopyScaleNamed(const char* name, Scale* out) const override;

    // The scale and root that leave out the least weight (the sounding lengths of the twelve
    // pitch classes); equal candidates go to the root with more chords (rootCounts, may be
    // null). An empty scale when no scale passes the kind filter.
    void GuessScaleFromWeights(const int64 weights[12], Scale* out, uint8 filter, const int32 rootCounts[12]) const;
    // Every candidate that leaves out the least weight, in library and root order; out is
    // emptied first.
    void CollectScalesByWeights(const int64 weights[12], TObjectList<Scale*>& out, uint8 filter,
        const int32 rootCounts[12]) const;
    // Appends a copy of every scale and root that contains the chord: with majorMinorOnly
    // "Major" and "Minor" only, otherwise every scale but "None", "Chromatic" and the
    // extended major and minor scales; "None" when nothing fits and noneFallback is set.
    void FindScalesForChord(const BasicChord* chord, TObjectList<Scale*>& out, bool majorMinorOnly,
        bool noneFallback) const;
    // The scales that contain every chord of the row, in order (null chords end it).
    void FindScalesForProgression(const BasicChord* const* chords, int32 count, TObjectList<Scale*>& out,
        bool majorMinorOnly, bool noneFallback) const;

    // Menus of the scales' names, built as the chord-type menus: items carry a copy of the
    // template message (or an empty one with the code what) with "name", "object" (the
    // Scale) and "record".
    void PrepareScaleMenu(UIPopUp* menu, int32 what, const char* markedName, int32 layout,
        const PMessage* templateMessage);
    void AddGroupSubmenu(UIPopUp* menu, const char* groupPath, const PMessage* templateMessage,
        const char* markedName);
};

// The process-wide scale library; null until the start-up loader (or a test) sets it.
// Setting it also installs it as the scale lookup of Scale. Not owned.
ScaleDB* GetScaleDB();
void SetScaleDB(ScaleDB* library);

// The built-in scales: record-line text stored scrambled in the program.
const char* BuiltinScalesText();
