// The pitch variations.
#include "music/phrases/variations/PitchVariations.h"

#include <cmath>

#include "core/Saturate.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/NoteFields.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// Two kinds of pitch change are carried out here at different stages of a note's life. Transposing
// adds to the octave, semitone and step fields of a note's description, while limiting the range
// works on the pitch already rendered and corrects the octave field to match. The setup functions
// tie an apply function to its slot table, and the apply functions read options by position in
// that table. Both go through the target's phrases and edit their working notes in place.
constexpr uint32 kPitchFlags = PhraseControllerFlags::RendersAgain | PhraseControllerFlags::HandlesRange;
// Limit Note Range works on rendered notes.
constexpr uint32 kRenderedNotesFlag = 0x20;
// Lies far below the 0 to 127 note range, so it can't be mistaken for a playable pitch.
constexpr int16 kSilenced = -1000;

// The order is part of the contract: ApplyTranspose reads index 0 as semitones, 1 as octaves and 2
// as scale steps.
constexpr VariationSlot kTransposeSlots[] = {
    {"transpose", "Semitone Transpose", "Transposes notes with the specified\nnumber of semitones.", "%.0f", 0, 0x3B,
        -36, 36, "-36", "0", "+36", 0},
    {"octavexpose", "Octave Transpose", "Transposes notes with the specified number of octaves.", "%.0f", 0, 0x3B, -4,
        4, "-4", "0", "+4", 0},
    {"stepsxpose", "Scale Steps Transpose", "Transposes notes with the specified number of scale steps.", "%.0f", 0,
        0x3B, -14, 14, "-14", "0", "+14", 0},
};

// ApplyLimitNoteRange reads these by index: low, high, then mode, where 0 removes and any other
// value transposes.
constexpr VariationSlot kLimitNoteRangeSlots[] = {
    {"rangelow", "Lowest Note", "Lowest note in the range.", "%s", 0, 0x1F, 0, 127, "C-1", "", "G9", 0},
    {"rangehi", "Highest Note", "Highest note in the range.", "%s", 0, 0x1F, 0, 127, "C-1", "", "G9", 127},
    {"rangemode", "Out-of-range Notes|Remove|Transpose", "Specify what to do with notes out of range.", "%.0f", 3, 0x1,
        0, 1, "", "", "", 1},
};

int32 flooredOption(const PhraseController& controller, int32 slot, int32 tick)
{
    // Flooring comes first so that fractions go down on both sides of zero: -0.5 gives -1, where
    // truncation alone would give 0.
    return TruncateToInt32(std::floor(double(ReadOption(controller, slot, tick))));
}

int8 asByte(int32 value)
{
    // Keeps the low eight bits, so 200 becomes -56.
    return int8(uint8(uint32(value)));
}

// One note against the range; false when it is to be silenced.
bool fitIntoRange(PhraseNoteEvent& event, int32 low, int32 high, bool transpose)
{
    int32 note = event.note_rendered;
    if (note >= low && note <= high)
        return true;
    if (!transpose)
        return false;
    if (note > high) {
        // With a range of 60 to 71, note 75 drops once to 63 and oct falls by 1, which keeps the
        // description in step with the rendered pitch.
        while (note > high) {
            note -= 12;
            event.oct = WrappingAddToByte(event.oct, -1);
        }
        event.note_rendered = int16(note);
        // A range narrower than an octave can be jumped over: for 60 to 64, note 70 lands on 58
        // and fails. The same happens whenever low is above high, so such a range silences all
        // notes.
        return note >= low;
    }
    while (note < low) {
        note += 12;
        event.oct = WrappingAddToByte(event.oct, 1);
    }
    event.note_rendered = int16(note);
    return note <= high;
}

} // namespace

void InitializeTranspose(PhraseController* controller)
{
    DefineVariation(controller, "Transpose",
        "Transposes notes with the specified\nnumber of semitones, scale steps or octaves.", kPitchFlags,
        kVariationPitch, ApplyTranspose, kTransposeSlots);
}

void InitializeLimitNoteRange(PhraseController* controller)
{
    DefineVariation(controller, "Limit Note Range",
        "You can limit the rendered note range with this variation.\nNotes outside the range can be ignored, or "
        "transposed into the range ",
        kPitchFlags | kRenderedNotesFlag, kVariationPitch, ApplyLimitNoteRange, kLimitNoteRangeSlots);
}

void ApplyTranspose(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    int32 reported = 0;
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        // Replaced for each note rather than summed, so the last note decides. Three semitones,
        // one octave and two steps give 3 + 12 + 4 = 19.
        int32 total = 0;
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            const int32 tick = SaturateToInt32(int64(phrase.GetPosition()) + event.start);
            const int32 semitones = flooredOption(*controller, 0, tick);
            const int32 octaves = flooredOption(*controller, 1, tick);
            const int32 steps = flooredOption(*controller, 2, tick);
            // These add to what the fields already hold, so a second run over the same working
            // notes would transpose them again.
            event.oct = WrappingAddToByte(event.oct, octaves);
            event.semi = WrappingAddToByte(event.semi, semitones);
            event.steps = WrappingAddToByte(event.steps, steps);
            // The detail offsets are stored as octaves, steps, semitones, which is not the slot
            // order.
            phrase.noteDetailOffsets[0] = asByte(octaves);
            phrase.noteDetailOffsets[1] = asByte(steps);
            phrase.noteDetailOffsets[2] = asByte(semitones);
            // A scale step counts as two semitones.
            total = asByte(int32(uint32(semitones) + 12u * uint32(octaves) + 2u * uint32(steps)));
        }
        // Leaving here for an empty phrase keeps it from resetting the reported total to 0.
        if (!target.IsRange() || phrase.workingNotes.CountEvents() == 0)
            return;
        for (PhraseInstance::NoteRange& range : phrase.noteRanges) {
            // Adding as unsigned 16-bit values still handles negative totals: 60 with -12 wraps
            // round to 48.
            range.lowest = int16(uint16(range.lowest) + uint16(total));
            range.highest = int16(uint16(range.highest) + uint16(total));
        }
        reported = total;
    });
    if (target.IsRange()) {
        controller->flags |= PhraseControllerFlags::ReportsTransposition;
        controller->transposition = reported;
    }
}

void ApplyLimitNoteRange(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    if (!target.IsRange())
        return;
    const bool transpose = flooredOption(*controller, 2, 0) != 0;
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        // The bounds hold for the whole phrase, so a change of the option in mid-phrase has no
        // effect until the next one.
        const int32 low = int16(flooredOption(*controller, 0, phrase.GetPosition()));
        const int32 high = int16(flooredOption(*controller, 1, phrase.GetPosition()));
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            // The silenced test must come first: in transpose mode -1000 would otherwise be raised
            // by octaves until it was a playable note, 8 for a low bound of 0.
            if (event.note_rendered == kSilenced || fitIntoRange(event, low, high, transpose))
                continue;
            event.note_rendered = kSilenced;
            event.flags |= NOTE_EXCLUDED;
        }
    });
}
