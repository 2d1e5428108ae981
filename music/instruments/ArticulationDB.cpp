// ArticulationDB: loading, reading and writing articulation lines, and the set lookups.
#include "music/instruments/ArticulationDB.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "core/StringSum32.h"
#include "music/chords/NoteNames.h"
#include "music/databases/RecordFile.h"

namespace {

// Loads articulation lines into records, writes them back and answers lookups by name hash.
// ParseRecord lets the base class handle the line first, then either remembers a controller set
// for the lines after it or attaches an articulationdef that holds the set hashes and a packed
// switch value. WriteRecord unpacks that value again. The lookups walk the records in order and
// compare hashes, while the two set lists turn a hash back into a name. Line order therefore
// matters: a set line has to come before the articulations that belong to it.
constexpr const char* kUnknown = "<unknown>";
constexpr const char* kNotFound = "<not found>";
constexpr int32 kDefaultKeyVelocity = 100;

// The "controllerset" value last read, across lines and files: articulation lines at the
// top of a file without one belong to the previous file's last set.
PString sCurrentControllerSet;

// The keys the articulation writer owns; the loader keeps the group as "group2" too, and
// "group" says it already.
constexpr const char* kOwnKeys[] = {"group", "articulation", "keyswitch", "keyvelocity", "ctrl", "ctrlval",
    "group2"};

// Starts with all bits set and overwrites one field at a time, so a key switch or controller the
// line lacks stays 0xFF. A key switch of 24 alone gives 0x18FFFFFF, then 0x1864FFFF with the
// default velocity of 100; controller 32 with value 5 makes it 0x18642005. With neither switch nor
// controller the result is 0xFF64FFFF, not -1, because the velocity is filled in regardless.
int32 packedArticulation(const RecordFile& line)
{
    uint32 packed = 0xFFFFFFFF;
    PString keySwitch;
    if (line.GetPString("keyswitch", &keySwitch) == P_OK) {
        // The first character decides between a number and a note name. The uint8 cast is needed
        // because isdigit is undefined for negative char values.
        const int32 note = std::isdigit(uint8(keySwitch.String()[0])) ? std::atoi(keySwitch.String())
                                                                      : ParseNoteName(keySwitch.String(), nullptr);
        packed = (packed & 0x00FFFFFF) | (uint32(uint8(note)) << 24);
    }
    int32 velocity = kDefaultKeyVelocity;
    if (line.GetIntList("keyvelocity", &velocity) != P_OK || velocity < 0 || velocity > 127)
        velocity = kDefaultKeyVelocity;
    packed = (packed & 0xFF00FFFF) | (uint32(velocity) << 16);
    int32 controller = 0;
    int32 controllerValue = 0;
    if (line.GetIntList("ctrl", &controller) == P_OK && line.GetIntList("ctrlval", &controllerValue) == P_OK)
        packed = (packed & 0xFFFF0000) | (uint32(uint8(controller)) << 8) | uint8(controllerValue);
    return int32(packed);
}

} // namespace

int32 ArticulationNameHash(const char* name)
{
    return int32(StringSum32(name));
}

ArticulationDB::ArticulationDB(const char* folder) : Database2(kLoadOptions)
{
    // Loading waits for the constructor body: by then the lists exist and virtual calls reach this
    // class's ParseRecord.
    if (folder != nullptr)
        Load(folder, kFilePattern, kLoadOptions);
    SetDefaultPath(folder, false);
    SetExtension(kExtension);
}

ArticulationDB::~ArticulationDB()
{
    // Saving comes first because the writer needs the records and the set names that Clear drops.
    // Both run here and not in the base destructor, where virtual calls would no longer reach
    // WriteRecord and FreeRecordObject of this class.
    SaveDirty();
    Clear();
}

void ArticulationDB::Clear()
{
    Database2::Clear();
    fControllerSets.clear();
    fArticulationSets.clear();
}

void ArticulationDB::Reload()
{
    Clear();
    if (GetDefaultPath()[0] != 0)
        Load(GetDefaultPath(), kFilePattern, kLoadOptions);
}

// Returns kRecordTaken only for a complete articulation line. Set lines, controller lines and
// lines without a group are skipped once the base class has accepted them, and a group without an
// articulation name ends with kStopFile.
int8 ArticulationDB::ParseRecord(Record2* record, RecordFile* line)
{
    const int8 base = Database2::ParseRecord(record, line);
    if (base != kRecordTaken)
        return base;
    PString text;
    if (line->GetPString("controllerset", &text) == P_OK) {
        sCurrentControllerSet = text;
        if (!text.Equals(kGeneralMIDISet))
            fControllerSets.push_back(hashedname{PString64(text), ArticulationNameHash(text.String())});
        return kRecordSkipped;
    }
    if (record->properties->Contains("controller") || !record->properties->Contains("group"))
        return kRecordSkipped;
    auto articulation = std::make_unique<articulationdef>();
    line->GetPString("group", &text);
    const int32 groupHash = ArticulationNameHash(text.String());
    if (articulationSetName(groupHash) == nullptr)
        fArticulationSets.push_back(hashedname{PString64(text), groupHash});
    articulation->articulationSet = groupHash;
    articulation->controllerSet = ArticulationNameHash(sCurrentControllerSet.String());
    if (line->GetPString("articulation", &text) != P_OK)
        return kStopFile;
    articulation->name = text;
    articulation->packed = packedArticulation(*line);
    // An object already on the record is freed before its pointer is overwritten; release then
    // passes ownership to the record, and FreeRecordObject deletes it later.
    FreeRecordObject(record);
    record->name = articulation->name;
    record->object = articulation.release();
    return kRecordTaken;
}

int8 ArticulationDB::WriteRecord(Record2* record, RecordFile* writer)
{
    const auto* articulation = record != nullptr ? static_cast<const articulationdef*>(record->object) : nullptr;
    if (articulation == nullptr || writer == nullptr)
        return kAbandonFile;
    // ParseRecord gives an articulation the set named last before it, so the set line has to go
    // out ahead of the first articulation.
    if (!fPreambleWritten) {
        fPreambleWritten = true;
        const char* setName = kUnknown;
        for (const hashedname& set : fControllerSets) {
            if (set.hash == articulation->controllerSet) {
                setName = set.name.String();
                break;
            }
        }
        // The General MIDI set is left out of the list, yet its articulations carry its hash.
        if (setName == kUnknown && articulation->controllerSet == ArticulationNameHash(kGeneralMIDISet))
            setName = kGeneralMIDISet;
        writer->SetString("controllerset", setName);
        writer->EndRecord();
    }
    const char* group = articulationSetName(articulation->articulationSet);
    writer->SetString("group", group != nullptr ? group : kUnknown);
    writer->SetString("articulation", articulation->name.String());
    const uint32 packed = uint32(articulation->packed);
    const uint32 keySwitch = packed >> 24;
    // A value from 128 up, such as 0xFF, counts as no key switch; the velocity is then left out
    // too and reads back as the default 100.
    if (keySwitch < 128) {
        writer->SetString("keyswitch", PString::Format("%u", keySwitch).String());
        writer->SetInt("keyvelocity", int32((packed >> 16) & 0xFF));
    }
    const uint32 controller = (packed >> 8) & 0xFF;
    if (controller < 128) {
        writer->SetInt("ctrl", int32(controller));
        writer->SetInt("ctrlval", int32(packed & 0xFF));
    }
    // These keys were written above from the articulation object, so they are taken out of the
    // record's own properties before the base class writes the record; otherwise they could appear
    // twice.
    if (record->properties != nullptr) {
        for (const char* key : kOwnKeys)
            record->properties->Remove(key);
        Database2::WriteRecord(record, writer);
    }
    return 0;
}

void ArticulationDB::WriteHeader(RecordFile* writer)
{
    if (writer != nullptr)
        writer->AddComment(" Controller and articulation definitions");
}

void ArticulationDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    delete static_cast<articulationdef*>(record->object);
    record->object = nullptr;
}

const articulationdef* ArticulationDB::articulationAt(int32 index) const
{
    Record2* record = GetRecord(index);
    return record != nullptr ? static_cast<const articulationdef*>(record->object) : nullptr;
}

const char* ArticulationDB::articulationSetName(int32 hash) const
{
    for (const hashedname& set : fArticulationSets) {
        if (set.hash == hash)
            return set.name.String();
    }
    return nullptr;
}

// Records of other controller sets are passed over before the comparison, so they do not split a
// run. Group hashes 1, 1, 2, 1 give 1, 2, 1, since the check looks at the last entry alone.
std::vector<int32> ArticulationDB::articulationSetsOf(int32 setHash) const
{
    std::vector<int32> sets;
    for (int32 i = 0; i < CountRecords(); ++i) {
        const articulationdef* articulation = articulationAt(i);
        if (articulation == nullptr || articulation->controllerSet != setHash)
            continue;
        if (sets.empty() || sets.back() != articulation->articulationSet)
            sets.push_back(articulation->articulationSet);
    }
    return sets;
}

bool ArticulationDB::GetControllerSet(int32 index, PString* name, int32* hash) const
{
    if (index < 0 || index >= CountControllerSets())
        return false;
    if (name != nullptr)
        *name = fControllerSets[size_t(index)].name;
    if (hash != nullptr)
        *hash = fControllerSets[size_t(index)].hash;
    return true;
}

bool ArticulationDB::GetArticulationSet(int32 index, int32 setHash, PString* name, int32* groupHash) const
{
    const std::vector<int32> sets = articulationSetsOf(setHash);
    if (index < 0 || index >= int32(sets.size()))
        return false;
    const int32 hash = sets[size_t(index)];
    if (groupHash != nullptr)
        *groupHash = hash;
    if (name != nullptr) {
        const char* found = articulationSetName(hash);
        name->SetTo(found != nullptr ? found : kNotFound);
    }
    return true;
}

bool ArticulationDB::GetArticulation(int32 index, int32 setHash, int32 groupHash, PString* name, int32* nameHash,
    int32* packed) const
{
    int32 count = 0;
    for (int32 i = 0; i < CountRecords(); ++i) {
        const articulationdef* articulation = articulationAt(i);
        // The count stands last in the condition, so short-circuiting lets it advance for matching
        // records alone. With index 1 the first match compares 0, moves the count to 1 and is
        // passed over; the second match is taken. A negative index matches nothing.
        if (articulation == nullptr || articulation->controllerSet != setHash
            || articulation->articulationSet != groupHash || count++ != index)
            continue;
        if (name != nullptr)
            *name = articulation->name;
        if (nameHash != nullptr)
            *nameHash = ArticulationNameHash(articulation->name.String());
        if (packed != nullptr)
            *packed = articulation->packed;
        return true;
    }
    return false;
}

// The returned text belongs to the record's articulation, so it must not be used after Clear or
// Reload.
const char* ArticulationDB::FindArticulationName(int32 setHash, int32 groupHash, int32 nameHash) const
{
    for (int32 i = 0; i < CountRecords(); ++i) {
        const articulationdef* articulation = articulationAt(i);
        if (articulation != nullptr && articulation->controllerSet == setHash
            && articulation->articulationSet == groupHash
            && ArticulationNameHash(articulation->name.String()) == nameHash)
            return articulation->name.String();
    }
    return nullptr;
}
