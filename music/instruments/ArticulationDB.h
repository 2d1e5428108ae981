// ArticulationDB: the library of controller and articulation sets, read from "*.tfCTRL".
// A file names a controller set (one sample library's set of switches) by a "controllerset"
// line; its following lines define articulations, each in a group (an articulation set,
// such as short or long notes) with its key switch and controller value. Sets and
// articulations are known by the StringSum32 hashes of their names. Three menus offer the
// controller sets, the articulation sets of one controller set and the articulations of
// one articulation set; each item carries a message with "controllerset",
// "articulationset", "articulation" (the packed value) and, for articulations, "artihash".
//
// The packed value, from the lowest byte: controller value, controller number (0xFF none),
// key-switch velocity, key-switch note (0xFF none); -1 is no articulation at all.
// Threads: as a Database2; the reader's current controller set is one text for the whole
// process, so libraries are loaded on one thread at a time.
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/Database2.h"

class UIPopUp;

// An entry of the controller-set and articulation-set lists.
struct hashedname {
    PString64 name;
    int32 hash = 0;
};

// The object of each articulation record.
struct articulationdef {
    PString64 name;
    int32 controllerSet = 0;
    int32 articulationSet = 0;
    int32 packed = -1;
};

class ArticulationDB : public Database2 {
public:
    static constexpr const char* kExtension = "tfCTRL";
    static constexpr const char* kFilePattern = "*.tfCTRL";
    static constexpr int32 kLoadOptions = 0x20;
    // A controller set of this name is listed in no menu, though its articulations carry
    // its hash.
    static constexpr const char* kGeneralMIDISet = "General MIDI";

    explicit ArticulationDB(const char* folder);
    ~ArticulationDB() override;

    // Frees the records and empties both lists.
    void Clear();
    // Clear, then loads the default folder again.
    void Reload();

    int8 ParseRecord(Record2* record, RecordFile* line) override;
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;

    bool GetControllerSet(int32 index, PString* name, int32* hash) const;
    // The index-th articulation set of the controller set: a new set begins at every change
    // of group among its articulations in record order, so a group that comes back counts
    // again. Its name is "<not found>" when the group list has no such hash.
    bool GetArticulationSet(int32 index, int32 setHash, PString* name, int32* groupHash) const;
    bool GetArticulation(int32 index, int32 setHash, int32 groupHash, PString* name, int32* nameHash,
        int32* packed) const;
    const char* FindArticulationName(int32 setHash, int32 groupHash, int32 nameHash) const;

    void PrepareControllerSetMenu(UIPopUp* menu, uint32 what, uint32 selected);
    void PrepareArticulationSetMenu(uint32 setHash, UIPopUp* menu, int32 what, int32 selected) const;
    void PrepareArticulationMenu(uint32 setHash, uint32 groupHash, UIPopUp* menu, int32 what, int32 selected) const;

    int32 CountControllerSets() const { return int32(fControllerSets.size()); }
    int32 CountArticulationSets() const { return int32(fArticulationSets.size()); }

private:
    const articulationdef* articulationAt(int32 index) const;
    const char* articulationSetName(int32 hash) const;
    // The articulation sets of the controller set, in order (the group hash of each).
    std::vector<int32> articulationSetsOf(int32 setHash) const;

    std::vector<hashedname> fControllerSets;
    std::vector<hashedname> fArticulationSets;
};

// The hash of a name: StringSum32 of its text.
int32 ArticulationNameHash(const char* name);
