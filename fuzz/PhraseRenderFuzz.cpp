// Fuzzes the figures that follow the chords: a placed phrase's notes (chord notes, scale steps,
// semitones, bass, absolute and fixed pitches, excluded ones, any offsets and octaves) rendered
// span by span against a run of chords from the built-in types (any root, bass and voicing
// text, absolute or by degree) in scales from the built-in library, with the instance's
// transposition, then voice-led from chord to chord in an out-of-scale mode. Every run ends,
// the lists keep their events where they were, and every note a span renders is silent or a
// number a 16-bit note holds without wrapping.
#include <algorithm>
#include <vector>

#include "FuzzBytes.h"
#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "FuzzScales.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/phrases/PhraseInstance.h"

namespace {

constexpr int32 kMostEvents = 64;
// A note a 16-bit note holds without wrapping: an event's index, steps, alteration and octaves
// and the largest transposition reach no further.
constexpr int32 kFarthestNote = 8192;
constexpr int32 kMostChords = 8;
constexpr uint32 kKinds[] = {NOTE_CHORD, NOTE_SCALE, NOTE_SEMITONE, NOTE_BASS, NOTE_ABSOLUTE,
    NOTE_ABSOLUTE | NOTE_FIXED_PITCH, NOTE_CHORD | NOTE_FROM_TOP, NOTE_SCALE | NOTE_BY_STEPS,
    NOTE_CHORD | NOTE_EXCLUDED, 0};
constexpr const char* kVoicings[] = {"", "1", "2", "3", "-1", "drop2", "o", "1,2,3", "x"};

PhraseNoteEvent eventFrom(FuzzBytes& bytes, int32 length)
{
    PhraseNoteEvent event;
    event.start = length > 0 ? int32(bytes.Next<uint16>() % uint32(length)) : 0;
    event.offset = bytes.Next<int8>();
    event.length = bytes.Next<uint8>() * 4;
    event.flags = kKinds[bytes.Next<uint8>() % std::size(kKinds)];
    event.note_index = bytes.Next<int8>();
    event.steps = bytes.Next<int8>();
    event.semi = bytes.Next<int8>();
    event.oct = bytes.Next<int8>();
    event.level = bytes.Next<uint8>();
    event.note_rendered = 60;
    return event;
}

BasicChord chordFrom(FuzzBytes& bytes)
{
    const ChordDB& types = InstallBuiltinChordTypes();
    const uint8 choice = bytes.Next<uint8>();
    const BasicChord* type = types.ChordTypeAt(choice % std::max(types.CountChordTypes(), 1));
    BasicChord chord = type != nullptr ? BasicChord(*type) : BasicChord("tmp");
    const uint8 shape = bytes.Next<uint8>();
    chord.scaleRelative = (shape & 1) != 0;
    chord.SetRoot(bytes.Next<int8>());
    chord.rootAlteration = int8(bytes.Next<int8>() % 3);
    chord.bass = (shape & 2) != 0 ? int16(bytes.Next<uint8>() % 12) : int16(-1);
    chord.octave = (shape & 4) != 0 ? int16(bytes.Next<int8>() % 8) : int16(-1);
    chord.SetInversionText(kVoicings[bytes.Next<uint8>() % std::size(kVoicings)]);
    return chord;
}

Scale scaleFrom(FuzzBytes& bytes)
{
    const ScaleDB& scales = InstallBuiltinScales();
    const uint8 choice = bytes.Next<uint8>();
    const Scale* stored = scales.GetScaleAt(choice % std::max(scales.CountScales(), 1));
    Scale scale = stored != nullptr ? Scale(*stored) : Scale("Major", 0, nullptr);
    scale.SetRoot(bytes.Next<uint8>() % 12);
    return scale;
}

void checkRendered(const PhraseNoteList& list, const std::vector<int32>& starts)
{
    FuzzCheck(list.CountEvents() == int32(starts.size()));
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const PhraseNoteEvent& event = list.events[i];
        FuzzCheck(event.start == starts[size_t(i)]);
        // A silent note's mark lies within too.
        FuzzCheck(event.note_rendered >= -kFarthestNote && event.note_rendered <= kFarthestNote);
    }
}

std::vector<int32> startsOf(const PhraseNoteList& list)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : list.events)
        starts.push_back(event.start);
    return starts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes(data, size);
    InstallBuiltinChordTypes();
    InstallBuiltinScales();
    PhraseInstance phrase(nullptr);
    phrase.position = bytes.Next<int16>();
    const int32 length = 1 + bytes.Next<uint16>() % 8192;
    phrase.resizedLength = length;
    phrase.transposeMode = bytes.Next<uint8>() % 4;
    phrase.transposeAmount = bytes.Next<int16>();
    phrase.outOfScaleMode = bytes.Next<uint8>() % 5;
    const uint8 options = bytes.Next<uint8>();
    phrase.workingNotes = PhraseNoteList(length);
    phrase.baseNotes = PhraseNoteList(length);
    const int32 events = bytes.Next<uint8>() % (kMostEvents + 1);
    for (int32 e = 0; e < events && !bytes.AtEnd(); e++) {
        const PhraseNoteEvent event = eventFrom(bytes, length);
        phrase.workingNotes.InsertSorted(event, false);
        phrase.baseNotes.InsertSorted(event, false);
    }
    const std::vector<int32> working = startsOf(phrase.workingNotes);
    const std::vector<int32> base = startsOf(phrase.baseNotes);

    // The chords follow one another over the phrase, each a share of it; a voiced chord leads
    // the next one's voicing.
    const int32 chords = 1 + bytes.Next<uint8>() % kMostChords;
    BasicChord previous;
    bool hasPrevious = false;
    int32 from = -int32(bytes.Next<uint8>());
    for (int32 c = 0; c < chords; c++) {
        BasicChord chord = chordFrom(bytes);
        const Scale scale = scaleFrom(bytes);
        const int32 span = c + 1 == chords ? length - from + 256 : 1 + bytes.Next<uint16>() % length;
        phrase.Render(from, span, &chord, &scale, (options & 1) != 0, (options & 2) != 0, false);
        phrase.Render(from, span, (options & 4) != 0 ? nullptr : &chord, &scale, (options & 1) != 0,
            (options & 2) != 0, true);
        phrase.RenderNotesBetween(from, span, &chord, &scale, hasPrevious ? &previous : nullptr);
        previous = ChooseChordVoicing(&chord, &scale, hasPrevious ? &previous : nullptr);
        hasPrevious = previous.renderedCount > 0;
        from += span;
    }
    checkRendered(phrase.workingNotes, working);
    checkRendered(phrase.baseNotes, base);
    return 0;
}
