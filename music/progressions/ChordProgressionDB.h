// ChordProgressionDB: the library of named chord progressions, a Database2 over the
// record-line files "*.tfCHPR" of the folder it is given (at start-up the data folder's "DB"),
// each record owning one ChordProgression. A stored progression goes to the file of its
// group, "<group>.tfCHPR" ("UserProgressions.tfCHPR" without a group), and carries its
// group path in "group2".
//
// Threads: as a Database2, used by one thread at a time while it changes.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/Database2.h"

class ChordProgression;

class ChordProgressionDB : public Database2 {
public:
    static constexpr const char* kUserFileName = "UserProgressions.tfCHPR";
    static constexpr const char* kExtension = "tfCHPR";
    static constexpr const char* kFilePattern = "*.tfCHPR";
    // Groups come from the records' "group2" or "group" keys, never from folders.
    static constexpr int32 kLoadOptions = LOAD_NO_FOLDER_GROUPS;
    // The answer of the parser for a line it refuses (the line is skipped).
    static constexpr int32 kRecordRefused = 254;
    // The longest file name a group may give.
    static constexpr int32 kMaxFileNameBytes = 255;

    // Loads the folder's progression libraries. A null folder gives a library held in memory
    // only.
    explicit ChordProgressionDB(const char* folder);
    // Saves the dirty records, then frees them.
    ~ChordProgressionDB() override;

    int8 ParseRecord(Record2* record, RecordFile* line) override;
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;
    // "progkind", "chordcount", "length", "namewithlength", "complexity" and "chordlist".
    bool GetColumnText(Record2* record, const char* key, PString* out) override;

    // By name (ignoring ASCII case) and, when given, exact group path: 0 and, with out, a
    // copy of the progression in out; -1 when there is none (out untouched).
    int32 FindProgression(const char* name, const char* group, ChordProgression* out) const;
    // Stores the progression (which the library owns from then on) in the group's file,
    // replacing a namesake of the group, and saves at once: the save's answer (P_ERROR when
    // the file could not be written; the progression stays in the library, dirty, for a
    // later save). kRefusedName, with the progression left to the caller, for a group whose
    // file name would pass 255 bytes or a name the library refuses ("", "." or "..").
    int32 StoreProgression(ChordProgression* progression, const char* group);
    // Removes the record that holds the progression (which it frees); nothing when none does.
    void DeleteProgression(ChordProgression* progression);
    // Rebuilds the list view, when there is one and a record holds the progression.
    void RefreshProgression(ChordProgression* progression);
    int32 CountProgressions() const { return CountRecords(); }
    // Null out of range.
    ChordProgression* GetProgressionAt(int32 index) const;
};

// The process-wide progression library; null until the start-up loader (or a test) sets it.
// Not owned.
ChordProgressionDB* GetChordProgressionDB();
void SetChordProgressionDB(ChordProgressionDB* library);

// The column "progkind": 0 without chords, 4 when the first chord is absolute, else 2 for a
// minor and 1 for a major key, judged by the first triad on I, else on V (1 when neither).
int32 ProgressionKind(const ChordProgression& progression);
// The column "complexity": 1,000,000 + 100,000 per chord + 1,000 per note + 10 times the
// name's first byte (upper-cased) + the sum of its next two bytes modulo 10.
int32 ProgressionComplexity(const ChordProgression& progression);
