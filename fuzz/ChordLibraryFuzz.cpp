// Fuzzes chord-library text through the chord-type library's record parser: the text is
// loaded as a library, each type read is written back and read again the same, then looked
// up by the notes it holds.
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "music/chords/ChordDB.h"
#include "music/databases/RecordFile.h"

namespace {

// Lookups walk every type: the first ones are enough to reach each path.
constexpr int32 kLookedUpTypes = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ChordDB library(nullptr);
    library.LoadInternalFile(text.c_str(), nullptr, ChordDB::kLoadOptions);
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        Record2* record = library.GetRecord(i);
        const BasicChord* type = library.GetChord(i);
        FuzzCheck(type != nullptr && type->noteCount >= 0 && type->noteCount <= BasicChord::kMaxNotes);
        RecordFile writer(nullptr, true);
        if (library.WriteRecord(record, &writer) != 0)
            continue;
        writer.EndRecord();
        const std::string line(writer.Text(), size_t(writer.TextLength()));
        writer.DiscardText();
        RecordFile reader(line.c_str(), line.c_str() + line.size());
        Record2 again;
        if (library.ParseRecord(&again, &reader) == Database2::kRecordTaken) {
            const BasicChord* back = static_cast<const BasicChord*>(again.object);
            FuzzCheck(back->noteCount == type->noteCount && back->kind == type->kind);
            FuzzCheck(std::memcmp(back->notes, type->notes, sizeof(type->notes)) == 0);
            library.FreeRecordObject(&again);
        }
    }
    for (int32 i = 0; i < library.CountChordTypes() && i < kLookedUpTypes; ++i) {
        const BasicChord* type = library.ChordTypeAt(i);
        uint8 notes[BasicChord::kMaxNotes];
        for (int32 n = 0; n < type->noteCount; ++n)
            notes[n] = uint8(60 + type->notes[n]);
        BasicChord out;
        library.FindChord(notes, type->noteCount, &out, true, true);
        FuzzCheck(out.noteCount <= BasicChord::kMaxNotes);
        library.FindChordByMaskAtRoot(type->GetPitchClassMask(), -1, &out);
        library.FindSimplestChordByMaskIncludingNotes(type->GetPitchClassMask(), 3, &out);
        library.FindChordByName(type->name.String(), &out);
    }
    return 0;
}
