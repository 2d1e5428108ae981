// The rhythm variations.
#include "music/phrases/variations/RhythmVariations.h"

#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

constexpr uint32 kRhythmFlags = PhraseControllerFlags::RendersAgain | 0x2000;
// Onsets closer than this open no group of their own.
constexpr int32 kOnsetTolerance = 16;
constexpr int16 kEveryNote = -1;

constexpr VariationSlot kExtractRhythmSlots[] = {
    {"setnote",
        "Set All Notes To|Bass Note|Lowest Chord Note|Second Chord Note|Third Chord Note|Highest Chord "
        "Note|Absolute Note:",
        "Set all notes of a phrase to this value.", "", 3, 0x39, 0, 5, "", "", "", 1, 48, 0x1000081},
    {"notenum", "MIDI Note", "Set to absolute note from C-1 (=0) to G9 (=127).", "%.0f", 0, 0x3, 0, 127, "C-1", "",
        "G9", 60},
};

enum ExtractedNote : int32 {
    kBassNote = 0,
    kLowestChordNote = 1,
    kSecondChordNote = 2,
    kThirdChordNote = 3,
    kHighestChordNote = 4,
    kAbsoluteNote = 5,
};

// The description every onset gets; false for a choice outside the list (the notes stay as
// the rhythm extraction left them).
bool describe(PhraseNoteEvent& event, int32 choice, int32 absoluteNote)
{
    switch (choice) {
    case kBassNote:
        event.flags = NOTE_BASS;
        event.note_index = 0;
        break;
    case kLowestChordNote:
    case kSecondChordNote:
    case kThirdChordNote:
        event.flags = NOTE_CHORD;
        event.note_index = int8(choice - kLowestChordNote);
        break;
    case kHighestChordNote:
        event.flags = NOTE_CHORD | NOTE_FROM_TOP;
        event.note_index = -1;
        break;
    case kAbsoluteNote:
        event.flags = NOTE_ABSOLUTE;
        event.note_index = int8(absoluteNote);
        break;
    default:
        return false;
    }
    event.steps = 0;
    event.semi = 0;
    event.oct = 0;
    return true;
}

} // namespace

void InitializeExtractRhythm(PhraseController* controller)
{
    DefineVariation(controller, "Extract Rhythm",
        "Set all notes of a phrase to a certain value.\nOverlapped notes are shortened.", kRhythmFlags,
        kVariationRhythm, ApplyExtractRhythm, kExtractRhythmSlots);
}

void ApplyExtractRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr)
        return;
    const int32 choice = ReadOptionInt(*controller, 0, phrase->GetPosition());
    const int32 absoluteNote = ReadOptionInt(*controller, 1, phrase->GetPosition());
    PhraseNoteList rhythm;
    phrase->workingNotes.ExtractRhythm(rhythm, kOnsetTolerance, false, kEveryNote);
    for (PhraseNoteEvent& event : rhythm.events) {
        if (!describe(event, choice, absoluteNote))
            break;
    }
    phrase->workingNotes = rhythm;
    phrase->workingNotes.PurgeDeleted();
    phrase->workingNotes.SortEvents();
}
