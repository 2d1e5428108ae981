// Fuzzes the built-in variation bodies, as a song read from a file drives them: the bytes
// choose a variation, its option values (numbers far out of range and not numbers too), a seed,
// a placed phrase or a track's range over up to four phrases with their notes, and a time
// signature (or no harmony context). Every run ends, and no list grows by more than the
// seventeen copies an echoed note can make of itself (or, for rests in every bar, a split of
// each note per bar; for the variations that slice notes against their rhythm, a piece per
// eighth of each note's span).
#include <algorithm>
#include <memory>
#include <vector>

#include "FuzzBytes.h"
#include "FuzzController.h"
#include "FuzzCheck.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/BuiltinVariations.h"

namespace {

constexpr int32 kMostOptions = 12;
constexpr int32 kMostPhrases = 4;
constexpr int32 kMostEvents = 64;
constexpr int32 kMostCopiesPerNote = 17;
constexpr int32 kShortestBar = 64;
// The definitions' rhythm pattern of "Apply Rhythm" and "Rhythm Mapper": eighth notes.
constexpr int64 kPatternStep = 128;
// How much further than its own length a note may reach once the notes it continues are
// joined to it: 32 ticks, and its offset either way.
constexpr int64 kJoinedReach = 32 + 2 * 128;

// A sliced note gives a piece at each eighth that starts inside its span, one at its start and
// one carried over from an eighth that sounds into it; a joined one spans its continuations too.
int64 slicedPieces(const PhraseNoteList& notes)
{
    int64 pieces = 0;
    for (const PhraseNoteEvent& event : notes.events)
        pieces += (std::max<int64>(event.length, 0) + kJoinedReach) / kPatternStep + 3;
    return pieces;
}

PhraseNoteEvent eventFrom(FuzzBytes& bytes, int32 length)
{
    PhraseNoteEvent event;
    event.start = length > 0 ? int32(bytes.Next<uint16>() % uint32(length)) : 0;
    event.offset = bytes.Next<int8>();
    event.length = bytes.Next<int16>();
    event.note_rendered = int16(int32(bytes.Next<uint8>()) - 64);
    event.level = bytes.Next<uint8>();
    const uint8 kind = bytes.Next<uint8>();
    event.flags = (kind & 3) != 0 ? uint32(kind & 3) : NOTE_ABSOLUTE;
    event.semi = int8(kind >> 5);
    event.note_index = int8(event.note_rendered);
    return event;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes(data, size);
    const auto definitions = BuiltinVariationDefinitions();
    PhraseController controller;
    definitions[bytes.Next<uint8>() % definitions.size()](&controller);
    const uint8 mode = bytes.Next<uint8>();
    const bool rangeMode = (mode & 1) != 0;
    HarmonyContext harmony;
    harmony.SetDefaults();
    harmony.TimeSignature = Signature{int8(bytes.Next<uint8>() % 18), int8(bytes.Next<uint8>() % 18)};
    harmony.SignatureStart = bytes.Next<int16>();

    FuzzControllerOptions(bytes, controller, kMostOptions);

    PhraseRangeRequest request;
    request.from = bytes.Next<int16>();
    request.to = request.from + bytes.Next<uint16>();
    const int32 phraseCount = 1 + bytes.Next<uint8>() % kMostPhrases;
    std::vector<std::unique_ptr<PhraseInstance>> owned;
    TList<PhraseInstance*> phrases;
    int32 position = bytes.Next<int16>();
    for (int32 p = 0; p < phraseCount; p++) {
        auto phrase = std::make_unique<PhraseInstance>(nullptr);
        phrase->position = position;
        const int32 length = bytes.Next<uint16>();
        phrase->resizedLength = length;
        phrase->workingNotes = PhraseNoteList(length);
        const int32 events = bytes.Next<uint8>() % (kMostEvents + 1);
        for (int32 e = 0; e < events && !bytes.AtEnd(); e++)
            phrase->workingNotes.InsertSorted(eventFrom(bytes, length), false);
        position += bytes.Next<uint16>();
        phrases.Add(phrase.get());
        owned.push_back(std::move(phrase));
    }
    std::vector<int32> before;
    std::vector<int64> sliced;
    for (const auto& phrase : owned) {
        before.push_back(phrase->workingNotes.CountEvents());
        sliced.push_back(slicedPieces(phrase->workingNotes));
    }

    HarmonyContext* context = (mode & 2) != 0 ? &harmony : nullptr;
    if (rangeMode) {
        request.phrases = &phrases;
        controller.flags |= PhraseControllerFlags::RangeMode;
        controller.Apply(&request, context);
    } else {
        controller.Apply(owned[0].get(), context);
    }
    // "Rests" on a track may split a note that sounds across its rest once in every bar.
    const bool splitsPerBar = rangeMode && controller.name.Equals("Rests");
    const bool slices = controller.name.Equals("Apply Rhythm") || controller.name.Equals("Rhythm Mapper");
    for (size_t p = 0; p < owned.size(); p++) {
        const int64 count = owned[p]->workingNotes.CountEvents();
        if (slices) {
            FuzzCheck(count <= sliced[p]);
            continue;
        }
        const int32 copies = splitsPerBar ? owned[p]->GetLength() / kShortestBar + 2 : kMostCopiesPerNote;
        FuzzCheck(count <= int64(before[p]) * copies);
    }
    return 0;
}
