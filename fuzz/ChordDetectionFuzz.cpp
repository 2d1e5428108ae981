// Fuzzes chord recognition over note lists decoded from bytes: any range, notes, signature,
// options and pitch-class weights. The chords must tile the range: end to end from its
// (grid-snapped) start, with 32-bit positions and lengths that add up.
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "core/Signature.h"
#include "core/TickGrid.h"
#include "music/chords/ChordRecognition.h"

namespace {

// Enough notes to reach every path while one input stays quick.
constexpr size_t kMaxNotes = 1024;

template <typename T>
T take(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t count = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, count);
    data += count;
    size -= count;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    const int32 start = take<int32>(data, size);
    const int32 end = take<int32>(data, size);
    Signature signature;
    signature.numerator = take<int8>(data, size);
    signature.denominator = take<int8>(data, size);
    const uint32 options = take<uint8>(data, size);
    const bool withWeights = (take<uint8>(data, size) & 1) != 0;
    int64 weights[12] = {};
    if (withWeights) {
        for (int64& weight : weights)
            weight = take<int32>(data, size);
    }
    TArray<noteinfo> notes;
    while (size > 0 && size_t(notes.Count()) < kMaxNotes) {
        noteinfo note;
        note.start = take<int32>(data, size);
        note.end = take<int32>(data, size);
        note.pitch = take<int32>(data, size);
        notes.Add(note);
    }
    TObjectList<BasicChord*> chords;
    BasicChord::DetectChords(notes, start, end, chords, signature, options, withWeights ? weights : nullptr);
    FuzzCheck(!chords.IsEmpty());
    const int64 first = chords.First()->position;
    FuzzCheck(first == start || first == RoundTickToGrid(start, 64));
    int64 position = first;
    for (const BasicChord* chord : chords) {
        FuzzCheck(chord->position == position && chord->length >= 0);
        FuzzCheck(chord->noteCount >= 0 && chord->noteCount <= BasicChord::kMaxNotes);
        position += chord->length;
    }
    return 0;
}
