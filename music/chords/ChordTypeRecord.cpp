// The record line of one chord type.
#include "music/chords/ChordTypeRecord.h"

#include "music/chords/BasicChord.h"
#include "music/databases/RecordFile.h"
#include "music/databases/RecordText.h"

// Converts one chord type between a record line and a BasicChord, and hands out the built-in table
// as it is stored. Parsing fills a local chord and copies it to the caller once the whole line is
// accepted, so a refused line leaves the caller's chord as it was. A chord read from "notes1" is
// written back under "notes", in semitones from 0. The assertion stops the build when the key in
// the code differs from the one the table is scrambled with.
static_assert(kRecordScrambleKey == 0xA7, "music/chords/CMakeLists.txt scrambles the built-in table with 0xA7");

int32 ParseChordTypeRecord(const RecordFile& line, BasicChord* out)
{
    BasicChord type;
    if (line.GetPString("name", &type.name) != P_OK || line.GetPString("shortname", &type.shortNames) != P_OK)
        return kChordRecordRefused;
    int32 value = 0;
    if (line.GetIntList("kind", &value) == P_OK)
        type.kind = uint8(value);
    int32 count = 0;
    int32 index = 0;
    for (; line.GetIntList("notes", &value, index) == P_OK; ++index) {
        if (count == BasicChord::kMaxNotes)
            return kChordRecordRefused;
        type.notes[count++] = int16(value);
    }
    // "notes1" goes on from the element whose index is the count of "notes" read.
    for (index = count; line.GetIntList("notes1", &value, index) == P_OK; ++index) {
        if (value < 1)
            continue;
        if (count == BasicChord::kMaxNotes)
            return kChordRecordRefused;
        type.notes[count++] = int16(value - 1);
    }
    type.noteCount = count;
    type.UpdateHarmony();
    *out = type;
    return 0;
}

void WriteChordTypeRecord(RecordFile& writer, const BasicChord& type)
{
    writer.SetString("name", type.name.String());
    writer.SetString("shortname", type.shortNames.String());
    // The signed view leaves out 128 to 255 as well as 0: a kind of 200 reads as -56 and is not
    // written.
    if (int8(type.kind) > 0)
        writer.SetInt("kind", type.kind);
    for (int32 i = 0; i < type.noteCount; ++i)
        writer.SetInt("notes", type.notes[i]);
}

// The table, scrambled by the build (see CMakeLists.txt).
extern const unsigned char kBuiltinChordTypes[];
extern const int kBuiltinChordTypesLength;

const char* BuiltinChordTypesText()
{
    // These bytes are still scrambled, so take their number from BuiltinChordTypesLength and do
    // not look for a terminating zero.
    return reinterpret_cast<const char*>(kBuiltinChordTypes);
}

int32 BuiltinChordTypesLength()
{
    return kBuiltinChordTypesLength;
}
