// "Percussion Generator": several percussion tracks in one phrase, each a rhythm generator
// whose events all play one drum note, chord note or bass note.
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Codes below this are bass notes, octave (code + 9); from it to -1 chord notes.
constexpr int32 kLowestChordNoteCode = -9;

// Fits the rhythm to the length as regeneration fits a rhythm generator's result.
void fitRhythm(PhraseNoteList& rhythm, PhraseController& generator, int32 length)
{
    const int32 rhythmLength = rhythm.len;
    if (rhythmLength < length) {
        // A generator with options lends the random state of slot 0 to the fit, one without
        // options its own. The pointer leads into the generator itself, not to a copy.
        rnd_context* random = generator.CountParams() > 0 ? &generator.params[0].random : &generator.random;
        if (generator.stretchToFit != 0)
            rhythm.Stretch(rhythmLength, length);
        else
            rhythm.Fit(rhythmLength, length, generator.fitParam1, generator.fitParam2, random);
    } else if (rhythmLength > length) {
        rhythm.Fit(length, length, 0, 0, nullptr);
    }
}

// Turns a copied beat into the track's note. Code 36 gives absolute note 36, -1 chord note index
// 0, -3 index 2, -9 index 8, and -10 the bass note at octave -1.
void describeNote(PhraseNoteEvent& event, int32 code)
{
    // The event starts as a copy of the beat, so offsets it brought along have to be cleared
    // before the code is applied.
    event.steps = 0;
    event.semi = 0;
    event.oct = 0;
    event.note_rendered = int16(code);
    if (code < kLowestChordNoteCode) {
        event.flags = NOTE_BASS | NOTE_NO_PICK;
        event.note_index = 0;
        event.oct = int8(code - kLowestChordNoteCode);
    } else if (code < 0) {
        event.flags = NOTE_CHORD | NOTE_NO_PICK;
        event.note_index = int8(-code - 1);
    } else {
        event.flags = NOTE_ABSOLUTE | NOTE_NO_PICK;
        // The index is held in an int8, so codes above 127 are capped there; note_rendered above
        // keeps the code uncapped.
        event.note_index = int8(std::min(code, 127));
    }
}

} // namespace

void InitializePercussionGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Percussion Generator";
    controller.flags = 0x1020000;
    AddRhythmOption(controller, {"complexui", "UI", 1, 100, 1, 1, 57, 23});
    controller.apply = ApplyPercussionGenerator;
}

void ApplyPercussionGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->percussionTracks == nullptr)
        return;
    // Must live to the end of the function, so that percussion tracks and containers run from here
    // count as one level deeper.
    const NestedGeneration nesting;
    PhraseNoteList& notes = instance->GetPhraseDef()->notes;
    // Emptied before the nesting test, so a refused level ends up without notes instead of keeping
    // those of an earlier run.
    notes.Reset(std::clamp(instance->GetLength(), 0, kMaxGenerationLength));
    if (!nesting.Allowed())
        return;
    GeneratePercussionTracks(*controller, *instance, harmony);
    // Tracks are appended one after another, so the list is in time order only after this sort.
    notes.SortEvents();
}

void GeneratePercussionTracks(PhraseController& controller, PhraseInstance& instance, HarmonyContext* harmony)
{
    if (controller.percussionTracks == nullptr)
        return;
    const int32 length = std::clamp(instance.GetLength(), 0, kMaxGenerationLength);
    PhraseNoteList& notes = instance.GetPhraseDef()->notes;
    for (PhraseController::PercussionTrackInfo* track : *controller.percussionTracks) {
        if (track->muted || track->generator == nullptr)
            continue;
        // Each track gets a temporary phrase of its own, which takes the length before its
        // generator runs.
        PhraseInstance rhythmPhrase(nullptr);
        rhythmPhrase.SetLength(length);
        track->generator->Apply(&rhythmPhrase, harmony);
        PhraseNoteList& rhythm = rhythmPhrase.GetPhraseDef()->rhythmNotes;
        fitRhythm(rhythm, *track->generator, length);
        // The shift comes after the fit, so it moves a rhythm already brought to the full length;
        // the clip then deals with what left the range.
        if (track->offset != 0) {
            rhythm.ShiftFrom(0, track->offset);
            rhythm.ClipToLength(length, true);
        }
        for (const PhraseNoteEvent& beat : rhythm.events) {
            // Tested on the beat, because describeNote replaces the flags of the copy and a
            // deleted beat would sound again.
            if (beat.flags == NOTE_DELETED)
                continue;
            PhraseNoteEvent event(beat);
            describeNote(event, track->note);
            notes.AddEvent(event);
        }
    }
}
