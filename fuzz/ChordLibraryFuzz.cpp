// Fuzzes chord-library text: every line through the chord record parser, each type read
// written back and read again the same, then looked up by the notes it holds.
#include <cstring>
#include <string>
#include <vector>

#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/databases/RecordFile.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class Types : public ChordTypeLibrary {
public:
    int32 CountChordTypes() const override { return int32(types.size()); }
    const BasicChord* ChordTypeAt(int32 index) const override
    {
        return index >= 0 && index < CountChordTypes() ? &types[index] : nullptr;
    }
    std::vector<BasicChord> types;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    RecordFile reader(text, text + size);
    Types library;
    int32 lines = 0;
    do {
        BasicChord type;
        if (ParseChordTypeRecord(reader, &type) != 0)
            continue;
        check(type.noteCount <= BasicChord::kMaxNotes);
        RecordFile writer(nullptr, true);
        WriteChordTypeRecord(writer, type);
        writer.EndRecord();
        const std::string line(writer.Text(), writer.TextLength());
        RecordFile back(line.c_str(), line.c_str() + line.size());
        BasicChord again;
        if (ParseChordTypeRecord(back, &again) == 0) {
            check(again.noteCount == type.noteCount);
            check(std::memcmp(again.notes, type.notes, sizeof(type.notes)) == 0);
        }
        writer.DiscardText();
        library.types.push_back(type);
    } while (reader.NextLine() == 0 && ++lines < 1000);
    for (const BasicChord& type : library.types) {
        uint8 notes[BasicChord::kMaxNotes];
        for (int32 i = 0; i < type.noteCount; ++i)
            notes[i] = uint8(60 + type.notes[i]);
        BasicChord out;
        library.FindChord(notes, type.noteCount, &out, true, true);
        check(out.noteCount <= BasicChord::kMaxNotes);
        library.FindChordByMaskAtRoot(type.GetPitchClassMask(), -1, &out);
        library.FindSimplestChordByMaskIncludingNotes(type.GetPitchClassMask(), 3, &out);
    }
    return 0;
}
