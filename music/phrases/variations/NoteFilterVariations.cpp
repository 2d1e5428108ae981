// The note-description variations.
#include "music/phrases/variations/NoteFilterVariations.h"

#include <algorithm>
#include <array>

#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// The three names combine into one set for both variations here. HandlesRange matches bodies that
// accept a range target as well as a single placed phrase.
constexpr uint32 kFilterFlags = PhraseControllerFlags::RendersAgain | 0x400000 | PhraseControllerFlags::HandlesRange;
constexpr int32 kLayout = 100;

// Marks a pass slot that names nothing. It lies outside every range below, so an unused slot
// cannot match a note.
constexpr int32 kNoPass = -1;
constexpr int32 kPassBass = 128;
constexpr int32 kPassScaleFirst = 130;
constexpr int32 kPassScaleLast = 141;
// The number above 150 is the chord note index, so 150 is index 0 and 152 is index 2. Scale
// indices count up from 130 in the same way.
constexpr int32 kPassChordFirst = 150;
constexpr int32 kPassChordLast = 159;

constexpr const char* kPassHelp
    = "Specify allowed notes to pass through. All other notes will be removed from the phrase. ";

constexpr VariationSlot passSlot(const char* key, float value)
{
    return {key, "Pass Through", kPassHelp, "", 26, 0x38, 0, 255, "", "", "", value, kLayout};
}

constexpr VariationSlot kShowHideSlots[] = {
    {"showhide", "Action|Show|Hide",
        "Hide or show 'non-existent' chord notes in phrases.\nThis affects notes that the chord does not include, "
        "\ne.g. when a note uses the 4th chord note (7th)\nbut the master track chord consists of only 3 notes.\nThese "
        "notes are either ignored or lower chord notes are tranposed up.",
        "", 3, 0x39, 0, 1, "", "", "", 0, kLayout},
};

// With the defaults only chord notes of index 0 and 2 stay, since the last two slots name nothing.
// ApplyExtractNotes reads the slots by position, so their count has to match the size of
// PassValues.
constexpr VariationSlot kExtractSlots[] = {
    passSlot("pass1", 150),
    passSlot("pass2", 152),
    passSlot("pass3", kNoPass),
    passSlot("pass4", kNoPass),
};

using PassValues = std::array<int32, 4>;

bool passes(const PassValues& values, int32 wanted)
{
    // Without the first test, an event whose index is -1 would match every unused slot.
    return wanted != kNoPass && std::find(values.begin(), values.end(), wanted) != values.end();
}

// The pass value in first..last that names the index, when the index is one of that kind.
bool passesIndexed(const PassValues& values, int32 index, int32 first, int32 last)
{
    // The bounds keep one kind from running into another: scale index 12 gives 142 and is refused,
    // as is index -1, which gives 129, one below the first scale value.
    const int32 wanted = first + index;
    return wanted >= first && wanted <= last && passes(values, wanted);
}

// The flags are tested in a fixed order and the first one set decides, so an event with both the
// bass and the chord flag is judged as bass only. An event with none of the four flags is dropped.
bool keeps(const PhraseNoteEvent& event, const PassValues& values)
{
    if ((event.flags & NOTE_ABSOLUTE) != 0)
        return passes(values, event.note_index);
    if ((event.flags & NOTE_BASS) != 0)
        return passes(values, kPassBass);
    if ((event.flags & NOTE_CHORD) != 0)
        return passesIndexed(values, event.note_index, kPassChordFirst, kPassChordLast);
    if ((event.flags & NOTE_SCALE) != 0)
        return passesIndexed(values, event.note_index, kPassScaleFirst, kPassScaleLast);
    return false;
}

} // namespace

void InitializeShowHideChordNotes(PhraseController* controller)
{
    DefineVariation(controller, "Show/Hide Non-Existent Chord Notes",
        "Sets or clears the 'hide non-existent chord note' flag for all phrase notes.", kFilterFlags,
        kVariationPitch, ApplyShowHideChordNotes, kShowHideSlots);
}

void InitializeExtractNotes(PhraseController* controller)
{
    DefineVariation(controller, "Extract Notes",
        "Pass through only allowed notes, and remove all other notes from the phrase.", kFilterFlags,
        kVariationRhythm, ApplyExtractNotes, kExtractSlots);
}

void ApplyShowHideChordNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    // Choice 0 shows and any other value hides, in the order of the slot's texts.
    const bool hide = ReadOptionInt(*controller, 0, SingleReadTick(target)) != 0;
    // The flag is written on every event, whatever its kind; the other flags keep their values.
    ForEachTargetPhrase(target, [hide](PhraseInstance& phrase) {
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            if (hide)
                event.flags |= NOTE_NO_WRAP;
            else
                event.flags &= ~NOTE_NO_WRAP;
        }
    });
}

void ApplyExtractNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    const int32 tick = SingleReadTick(target);
    PassValues values{};
    for (int32 slot = 0; slot < int32(values.size()); slot++)
        values[slot] = ReadOptionInt(*controller, slot, tick);
    ForEachTargetPhrase(target, [&values](PhraseInstance& phrase) {
        PhraseNoteList& notes = phrase.workingNotes;
        // Events are only marked in this loop, because the index moves on by one each time; the
        // purge follows once every event has been judged. If nothing matches, the phrase ends up
        // without notes.
        for (int32 index = 0; index < notes.CountEvents(); index++) {
            if (!keeps(notes.events[index], values))
                notes.MarkDeleted(index);
        }
        notes.PurgeDeleted();
    });
}
