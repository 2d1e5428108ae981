// ChordProgressionRuleDB: the library of progression rule sets, a Database2 with one rule
// file "<folder>/<name>.tfCPRL" per set (the name made one file-name component), always
// offering the thirteen built-in sets: those the folder lacks are built and written at
// construction. Records are kept sorted by set name, and every set's rules by degree.
//
// Threads: as a Database2, used by one thread at a time.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/Database2.h"

class ChordProgressionRule;
class PMessage;
class Scale;
class UIPopUp;

class ChordProgressionRuleDB : public Database2 {
public:
    static constexpr const char* kExtension = "tfCPRL";
    static constexpr const char* kFilePattern = "*.tfCPRL";
    // One record per file; groups from the records' keys, never from folders.
    static constexpr int32 kLoadOptions = LOAD_RECORD_PER_FILE | LOAD_NO_FOLDER_GROUPS;
    // The longest file name a set's name may give.
    static constexpr int32 kMaxFileNameBytes = 255;

    // Loads the folder's rule files, adds and writes the built-in sets it lacks, and sorts.
    // A null folder gives a library held in memory only (nothing is read or written).
    explicit ChordProgressionRuleDB(const char* folder);
    // Saves the dirty records, then frees them.
    ~ChordProgressionRuleDB() override;

    // The rule file's set, named after the file, its tickets prepared; kRecordSkipped
    // (the record is dropped) without a reader.
    int8 ParseRecord(Record2* record, RecordFile* line) override;
    // The set's lines after the file's header; 0.
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;

    // Stores the set under its name and saves at once. When a set of that name (ignoring
    // case) is held, the given set is copied into it, which is returned, and the given set
    // stays the caller's; otherwise the library owns the given set from now on and returns
    // it. Null, with the set left to the caller and nothing changed, for a name that cannot
    // be a file of the folder ("", ".", "..", or a file name over 255 bytes).
    ChordProgressionRule* AddRuleSet(ChordProgressionRule* set);
    // Deletes the record of the name (and the record that holds the set, when another one),
    // retiring its file, then adds the set under its own name: so a set it holds is renamed.
    // A set it held survives. Null, with nothing changed, for a name AddRuleSet refuses.
    ChordProgressionRule* ReplaceRuleSet(ChordProgressionRule* set, const char* name);
    void DeleteRuleSet(const char* name);
    // The record holding the set, now dirty (saved at the next save or at destruction).
    Record2* MarkRuleSetDirty(ChordProgressionRule* set);
    // By name, ignoring case; null for none or a null name.
    ChordProgressionRule* GetRuleSet(const char* name) const;
    // Copies the named set into the target (when not null); 0, or -1 for an unknown name.
    int32 CopyRuleSet(const char* name, ChordProgressionRule* target) const;
    // The set for the scale's name: "Major", "Minor", "Harmonic Minor", else the default
    // major set; 0, or -1 when that set is missing.
    int32 CopyDefaultRuleSet(const Scale* scale, ChordProgressionRule* target) const;
    // The name of the set the text asks for ("major", "minor", or a part of a name,
    // ignoring case); empty when none.
    void FindRuleSetNameFor(PString& out, const PString& text) const;
    int32 CountRuleSets() const { return CountRecords(); }
    // Null out of range.
    ChordProgressionRule* GetRuleSetAt(int32 index) const;
    // One item per set, "<name> (<transitions> Rules)", carrying a copy of the message with
    // "ruleix" and "rulename"; the current set's item is marked. With clear the menu is
    // emptied first. True when an item was marked. Called under the menu's window lock.
    bool FillRuleSetMenu(UIPopUp* menu, PMessage* message, const PString& current, bool clear) const;

private:
    bool acceptsName(const PString& name) const;
    // A new record owning the set; false (nothing changed) when the name is refused.
    bool storeNewRecord(ChordProgressionRule* set);
    void sortRecordsByName();

    bool fInMemory;
};

// Records by their sets' names, byte by byte; negative when a comes first.
int CompareRuleSetRecords(const Record2* const* a, const Record2* const* b);
