// The note-adding variations.
#include "music/phrases/variations/NoteAddingVariations.h"

#include <cstdlib>
#include <vector>

#include "core/Saturate.h"
#include "music/chords/Scale.h"
#include "music/chords/Voicing.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/NoteFields.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// The flags common to the three note-adding variations. Add Interval and Spread Out Chord Notes
// add HandlesRange to them; Add Chord Notes does not.
constexpr uint32 kAddingFlags = PhraseControllerFlags::RendersAgain | 0x2000 | 0x40;
// Stands for the octave choice in intervalSteps and serves as the octave's size when no usable
// scale is at hand.
constexpr int32 kStepsPerOctave = 7;
constexpr int32 kHighestNote = 127;
// A voicing step string never passes this.
constexpr int32 kStepStringBytes = 64;

// Shared by the two variations that stack copies. Polyphony counts the original and the added
// note, so 2 adds one note and each step beyond that adds one more copy further down.
constexpr VariationSlot kPolyphonySlot = {"poly", "Polyphony", "Specify polyphony.", "%.0f", 0, 0x1, 2, 12, "2", "", "12", 2};

// The text before the first '|' is the heading, so choice 0 is "Second Above" and the default 1 is
// "Third Above". addIntervals reads interval, polyphony and mute as options 0, 1 and 2, so this
// order must stay.
constexpr VariationSlot kAddIntervalSlots[] = {
    {"interval",
        "Interval|Second Above|Third Above|Fourth Above|Fifth Above|Sixth Above|Seventh Above|Octave Above|Second "
        "Below|Third Below|Fourth Below|Fifth Below|Sixth Below|Seventh Below|Octave Below",
        "Specify interval.", "", 3, 0x39, 0, 13, "", "", "", 1},
    kPolyphonySlot,
    {"muteorig", "Mute Original Notes",
        "The original notes will be removed, and only the newly added notes will sound.", "%.0f", 2, 0x39, 0, 1, "",
        "", "", 0},
};

// Choices 0 to 2 lie above the note and 3 to 5 below it; the default 3 is one chord note below.
// The option order is the one addChordNotes reads by index.
constexpr VariationSlot kAddChordNotesSlots[] = {
    {"numchnotes",
        "Interval|1 Chord Note Interval Above|2 Chord Notes Interval Above|3 Chord Notes Interval Above|1 Chord Note "
        "Interval Below|2 Chord Notes Interval Below|3 Chord Notes Interval Below",
        "Specify number of chord note interval to add.", "", 3, 0x39, 0, 5, "", "", "", 3},
    kPolyphonySlot,
    {"muteorig", "Mute Original Notes", "The original notes will be removed, and only added chord notes will sound.",
        "%.0f", 2, 0x39, 0, 1, "", "", "", 0},
};

// Choice 0 is "None" and choices 1 to 8 pick from kSpreadSchemes, so the schemes shown in these
// labels must stay in step with that array.
constexpr VariationSlot kSpreadSlots[] = {
    {"extension",
        "Extension|None|Extension 1 [0,-1;1;0]|Extension 2 [0,-2;-1;0]|Extension 3 [-2;0;0,-1]|Extension 4 "
        "[-1,1;0;-1]|Extension 5 [-1,-2;0;0,1]|Extension 6 [1,0,-1,-2;0,-1;0]|Extension 7 [1;0,-1,-2,-3;0]|Extension "
        "8 [0;0;-1,-2,-3]",
        "Specify the way chord notes are spread out.", "", 3, 0x39, 0, 8, "", "", "", 1},
};

// The schemes 1 to 8: per chord index, separated by ';', the octave steps of its copies.
constexpr const char* kSpreadSchemes[] = {"[0,-1;1;0]", "[0,-2;-1;0]", "[-2;0;0,-1]", "[-1,1;0;-1]",
    "[-1,-2;0;0,1]", "[1,0,-1,-2;0,-1;0]", "[1;0,-1,-2,-3;0]", "[0;0;-1,-2,-3]"};

// Does not clamp to 0..127: note 5 moved by -12 becomes -7.
int16 shiftedNote(int16 note, int32 semitones)
{
    return int16(note + semitones);
}

// Scale steps of the interval choice: 1..6 above, -1..-6 below, an octave as the scale's steps.
int32 intervalSteps(int32 choice, const Scale* scale)
{
    // Choices 0 to 6 give 1 to 7 and choices 7 to 13 give -1 to -7. Choice 1 (third above) is 2
    // steps and choice 8 (third below) is 6 - 8 = -2.
    const int32 steps = choice < 7 ? choice + 1 : 6 - choice;
    if (std::abs(steps) != kStepsPerOctave)
        return steps;
    // An octave is as many steps as the scale has notes, so in a five-note scale choice 6 gives 5
    // and choice 13 gives -5. A null or empty scale falls back to 7.
    const int32 octave = scale != nullptr && scale->CountNotes() > 0 ? scale->CountNotes() : kStepsPerOctave;
    return steps > 0 ? octave : -octave;
}

// Copies r = 3..polyphony lie (r - 1) div 2 octaves down.
int32 octavesDown(int32 r)
{
    // Integer division pairs the copies: 3 and 4 lie one octave down, 5 and 6 two, and 11 and 12
    // five.
    return (r - 1) / 2;
}

void addIntervals(PhraseController& controller, PhraseInstance& phrase, HarmonyContext* harmony)
{
    const int32 position = phrase.GetPosition();
    const int32 choice = ReadOptionIndex(controller, 0, position);
    const int32 polyphony = ReadOptionIndex(controller, 1, position);
    const bool mute = ReadOptionInt(controller, 2, position) != 0;
    const int32 k = intervalSteps(choice, harmony != nullptr ? harmony->GetScaleAt(position) : nullptr);
    PhraseNoteList& notes = phrase.workingNotes;
    // Counted before the loop because every pass appends to the same list. Looping to the live
    // count would treat the added notes as originals and never end.
    const int32 originals = notes.CountEvents();
    for (int32 index = 0; index < originals; index++) {
        // Copied by value, so the event does not depend on the list's storage while notes are
        // appended.
        const PhraseNoteEvent event = notes.events[index];
        PhraseNoteEvent added = event;
        added.steps = WrappingAddToByte(event.steps, k);
        added.note_rendered = shiftedNote(event.note_rendered, k);
        notes.AppendEvent(added);
        for (int32 r = 3; r <= polyphony; r++) {
            const int32 o = octavesDown(r);
            PhraseNoteEvent lower = event;
            // The octave is set, not added to, so whatever octave step the original carried is
            // replaced in these copies.
            lower.oct = int8(-o);
            lower.note_rendered = shiftedNote(event.note_rendered, -12 * o);
            // The copies alternate between the two notes of the pair, starting with the upper one.
            // With an interval above, copy 3 takes the interval and copy 4 the original's steps;
            // with an interval below it is the other way round.
            const bool odd = (r % 2) != 0;
            if ((odd && k > 0) || (!odd && k < 0))
                lower.steps = WrappingAddToByte(event.steps, k);
            notes.AppendEvent(lower);
        }
        // Muted originals are only marked while the loop runs, which keeps the indexes of the
        // remaining ones valid; PurgeDeleted then removes them together, before the appended notes
        // are sorted into place.
        if (mute)
            notes.MarkDeleted(index);
    }
    notes.PurgeDeleted();
    notes.SortEvents();
}

// The chord note `count` chord notes above (or below, negative) the note, as a copy of the
// event; false when none lies within 0..127.
bool findChordNote(const PhraseNoteEvent& event, int32 note, int32 count, const Scale* scale, BasicChord* chord,
    PhraseNoteEvent& found)
{
    // Walks one semitone at a time away from the note, starting beside it, so the note itself is
    // never counted.
    const int32 direction = count > 0 ? 1 : -1;
    int32 met = 0;
    for (int32 n = note + direction; n >= 0 && n <= kHighestNote; n += direction) {
        NoteDescription description;
        GetChordNoteForEvent(3, n, scale, chord, description);
        // A pitch counts as a chord note when it needs no scale step or semitone correction, and
        // only then is met raised. From C (60) over a C major chord with a count of 2, E (64) is
        // the first and G (67) the second, which is returned.
        if (description.steps != 0 || description.semitones != 0 || ++met < std::abs(count))
            continue;
        // Starts from the original, so timing and level carry over, and replaces the fields that
        // describe the pitch. Steps are cleared because the pitch found is the chord note itself.
        found = event;
        found.flags = description.flags;
        found.note_index = int8(description.value);
        found.oct = int8(description.octave);
        found.steps = 0;
        found.note_rendered = int16(n);
        return true;
    }
    return false;
}

// With setOctave the octave field becomes -octaves, otherwise it is lowered from its present
// value. The note found in the chord needs the second form, since findChordNote has already given
// it an octave of its own.
PhraseNoteEvent loweredBy(const PhraseNoteEvent& event, int32 octaves, bool setOctave)
{
    PhraseNoteEvent lower = event;
    lower.oct = setOctave ? int8(-octaves) : WrappingAddToByte(event.oct, -octaves);
    lower.note_rendered = shiftedNote(event.note_rendered, -12 * octaves);
    return lower;
}

void addChordNotes(PhraseController& controller, PhraseInstance& phrase, HarmonyContext& harmony)
{
    const int32 position = phrase.GetPosition();
    const int32 choice = ReadOptionIndex(controller, 0, position);
    const int32 polyphony = ReadOptionIndex(controller, 1, position);
    const bool mute = ReadOptionInt(controller, 2, position) != 0;
    const Scale* scale = harmony.GetScaleAt(position);
    PhraseNoteList& notes = phrase.workingNotes;
    // Must come before the count below, as removing events changes both the count and the indexes.
    notes.RemoveNonNotes();
    // Choices 0 to 2 become 1 to 3 and choices 3 to 5 become -1 to -3; the sign gives the
    // direction of the search.
    const int32 count = choice < 3 ? choice + 1 : 2 - choice;
    const int32 originals = notes.CountEvents();
    for (int32 index = 0; index < originals; index++) {
        const PhraseNoteEvent event = notes.events[index];
        if (event.note_rendered < 0)
            continue;
        // The chord is looked up at each note's own start, so a phrase may span chord changes,
        // while the scale is read once at the phrase's start. The sum is made in 64 bits and then
        // limited to the 32-bit range.
        BasicChord* chord = harmony.GetChordAt(SaturateToInt32(int64(position) + event.start));
        // Rendering is done on a copy, so the original event in the list and the one its lowered
        // copies are made from stay unchanged.
        PhraseNoteEvent rendered = event;
        const int16 note = RenderPhraseNotes(rendered, chord, scale, false, false, 0, 0, true);
        // A note that does not sound (a hidden non-existent chord note) has no pitch to start from.
        if (note < 0)
            continue;
        PhraseNoteEvent found;
        if (!findChordNote(event, note, count, scale, chord, found))
            break;
        notes.AppendEvent(found);
        for (int32 r = 3; r <= polyphony; r++) {
            // Alternates as in addIntervals, upper note first. With one chord note above C (60), E
            // (64) found and a polyphony of 4, copy 3 is E at 52 and copy 4 is C at 48.
            const bool fromFound = ((r % 2) != 0) == (count > 0);
            notes.AppendEvent(fromFound ? loweredBy(found, octavesDown(r), false)
                                        : loweredBy(event, octavesDown(r), true));
        }
        if (mute)
            notes.MarkDeleted(index);
    }
    notes.PurgeDeleted();
    notes.SortEvents();
    // An added note may coincide with one the phrase already has: with C and E in a C major
    // phrase, one chord note above C is that same E. Merging comes last so that it sees the full
    // list.
    notes.MergeSameNoteOverlaps(0, true, true);
}

// The octave steps per chord index of a scheme.
std::vector<std::vector<int32>> spreadGroups(const char* scheme)
{
    // Zero-filled so that the loop below finds its end: a zero where a group should start stops
    // the decoding.
    uint8 steps[kStepStringBytes] = {};
    EncodeVoicingSteps(scheme, steps);
    std::vector<std::vector<int32>> groups;
    for (int32 at = 0; at < kStepStringBytes && steps[at] != 0;) {
        // An empty group still takes a place in the result, so that the positions of the later
        // groups go on matching their chord indexes.
        if (steps[at] == kVoicingEmptyEntry) {
            groups.emplace_back();
            at++;
            continue;
        }
        // The low five bits give the number of steps that follow, each a signed byte. A step of 0
        // is not mistaken for the end, since the loop jumps past the steps to the next group.
        // "[0,-1;1;0]" comes out as {0, -1}, {1} and {0}.
        const int32 shifts = steps[at] & 0x1F;
        std::vector<int32> group;
        // The second condition keeps the read inside the buffer if a count reaches past its end.
        for (int32 i = 1; i <= shifts && at + i < kStepStringBytes; i++)
            group.push_back(int8(steps[at + i]));
        groups.push_back(group);
        at += 1 + shifts;
    }
    return groups;
}

void spreadChordNotes(PhraseController& controller, PhraseInstance& phrase, bool rangeMode)
{
    const int32 extension = ReadOptionInt(controller, 0, phrase.GetPosition());
    if (extension == 0)
        return;
    // Extension n uses entry n - 1, and a value outside 1..8 falls back to the first scheme, so
    // the array is never read out of bounds.
    const int32 scheme = extension >= 1 && extension <= 8 ? extension - 1 : 0;
    const std::vector<std::vector<int32>> groups = spreadGroups(kSpreadSchemes[scheme]);
    PhraseNoteList& notes = phrase.workingNotes;
    const int32 originals = notes.CountEvents();
    for (int32 index = 0; index < originals; index++) {
        const PhraseNoteEvent event = notes.events[index];
        const int32 chordIndex = event.note_index;
        // Notes that are not chord notes, and chord notes the scheme has no steps for, stay as
        // they are and are not marked deleted.
        if ((event.flags & NOTE_CHORD) == 0 || chordIndex < 0 || chordIndex >= int32(groups.size())
            || groups[chordIndex].empty())
            continue;
        // The copies take the original's place, so it survives only where the group contains 0.
        // Under the first scheme, chord index 0 sounds twice, at its octave and one below, index 1
        // moves up an octave and index 2 stays.
        for (int32 step : groups[chordIndex]) {
            PhraseNoteEvent copy = event;
            // In range mode the step is added to the octave the note has and the rendered pitch
            // moves along: octave 1 and note 60 with step -1 become 0 and 48. For a single phrase
            // the step replaces the octave and the rendered pitch is left alone.
            if (rangeMode) {
                copy.oct = WrappingAddToByte(event.oct, step);
                copy.note_rendered = shiftedNote(event.note_rendered, 12 * step);
            } else {
                copy.oct = int8(step);
            }
            notes.AppendEvent(copy);
        }
        notes.MarkDeleted(index);
    }
    notes.PurgeDeleted();
    notes.SortEvents();
}

} // namespace

void InitializeAddInterval(PhraseController* controller)
{
    DefineVariation(controller, "Add Interval", "Duplicate notes at the selected interval below the note.",
        kAddingFlags | PhraseControllerFlags::HandlesRange, kVariationPitch, ApplyAddInterval, kAddIntervalSlots);
}

void InitializeAddChordNotes(PhraseController* controller)
{
    DefineVariation(controller, "Add Chord Notes", "Add chord notes above or below the note.", kAddingFlags,
        kVariationPitch, ApplyAddChordNotes, kAddChordNotesSlots);
}

void InitializeSpreadChordNotes(PhraseController* controller)
{
    DefineVariation(controller, "Spread Out Chord Notes",
        "Duplicate certain chord notes according to the selected scheme.",
        kAddingFlags | PhraseControllerFlags::HandlesRange, kVariationPitch, ApplySpreadChordNotes, kSpreadSlots);
}

// A null harmony is allowed: addIntervals then has no scale and takes an octave as 7 steps.
void ApplyAddInterval(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) { addIntervals(*controller, phrase, harmony); });
}

void ApplyAddChordNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    // Chord notes cannot be found without a harmony, so the phrases stay unchanged; addChordNotes
    // takes it by reference and relies on this check.
    if (harmony == nullptr)
        return;
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) { addChordNotes(*controller, phrase, *harmony); });
}

void ApplySpreadChordNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    // The same function serves a single phrase and a range; IsRange is passed along because the
    // two treat octave and rendered pitch differently.
    ForEachTargetPhrase(
        target, [&](PhraseInstance& phrase) { spreadChordNotes(*controller, phrase, target.IsRange()); });
}
