// Fuzzes chord detection in a placed phrase over note lists and time signatures decoded from
// bytes: the chords found lie inside the phrase's beats and never overlap, in either merge
// mode and with any bass limit.
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "core/TickGrid.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Enough notes and beats to reach every path while one input stays quick.
constexpr int32 kMaxNotes = 96;
constexpr int32 kMaxLength = 16 * 1024;

template <typename T>
T take(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t count = size < sizeof(T) ? size : sizeof(T);
    if (count == 0)
        return value;
    std::memcpy(&value, data, count);
    data += count;
    size -= count;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ChordDB& types = InstallBuiltinChordTypes();
    Signature signature;
    signature.numerator = take<int8>(data, size);
    signature.denominator = take<int8>(data, size);
    const int32 startBeat = take<uint8>(data, size) % 17;
    const uint8 options = take<uint8>(data, size);
    const int32 position = int32(take<uint16>(data, size)) * 4;
    const int32 length = 1 + int32(take<uint16>(data, size)) % kMaxLength;
    PhraseInstance phrase(nullptr);
    phrase.position = position;
    phrase.resizedLength = length;
    phrase.def.length = length;
    phrase.def.notes.Reset(length);
    for (int32 n = 0; n < kMaxNotes && size > 0; ++n) {
        const int32 start = int32(take<int16>(data, size)) % (length + 512);
        const int32 noteLength = int32(take<uint16>(data, size)) % 4096;
        const int32 note = take<int8>(data, size);
        PhraseNoteEvent event(start, noteLength, note & 0x7F, 100);
        // A few relative notes, which spoil the ranges they sound in.
        if (note < -120)
            event.note_index = int8(note);
        phrase.def.notes.AddEvent(event);
    }
    TObjectList<BasicChord*> chords;
    phrase.DetectChords(signature, startBeat, &types, chords, (options & 1) != 0, int16(options >> 1));
    const int32 h = signature.GetDenominatorTicks();
    const int32 end = CeilTickToGrid(position + length, h) - FloorTickToGrid(position, h);
    int32 previousEnd = 0;
    for (int32 i = 0; i < chords.Count(); ++i) {
        const BasicChord* chord = chords.ItemAt(i);
        FuzzCheck(chord->length > 0);
        FuzzCheck(chord->position >= previousEnd);
        FuzzCheck(int64(chord->position) + chord->length <= end);
        previousEnd = chord->position + chord->length;
    }
    return 0;
}
