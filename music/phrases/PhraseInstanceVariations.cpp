// A placed phrase's transposition setters, its ordered list of variations (each a copy of a
// library definition, applied after the generator), the octave doublings a chord's voicing
// adds to its chord notes, and the note ranges of the two rendered lists.
#include <algorithm>

#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"

namespace {

// Marks a caller's output that holds no note yet, so the first range replaces it instead of being
// compared with it.
constexpr int16 kUnsetOutput = 255;

// How many chord notes a voicing's step string covers: one entry each.
int32 countVoicedChordNotes(const BasicChord& chord)
{
    int32 count = 0;
    int32 index = 0;
    // An entry of 255 takes one byte; in others the low five bits tell how many bytes follow. The
    // bytes 2, a, b, 255, 1, c, 0 are read at index 0, 3 and 4 and stop at 6, which makes three
    // notes. The size test ends a string that has no closing zero.
    while (index < BasicChord::kStepBytes && chord.voicingSteps[index] != 0) {
        const uint8 entry = chord.voicingSteps[index];
        index += entry == 255 ? 1 : 1 + (entry & 31);
        ++count;
    }
    return count;
}

// Merges one range into the caller's outputs, so calls for several phrases add up: from 255/255,
// the range 48..72 gives 48/72, and 40..60 then gives 40/72. An empty range (highest below lowest)
// changes nothing, and either output may be null.
void widen(const PhraseInstance::NoteRange& range, int16* lowest, int16* highest)
{
    if (range.highest < range.lowest)
        return;
    if (lowest != nullptr && (*lowest == kUnsetOutput || range.lowest < *lowest))
        *lowest = range.lowest;
    if (highest != nullptr && (*highest == kUnsetOutput || range.highest > *highest))
        *highest = range.highest;
}

} // namespace

// Each value can be set alone: an amount of 128 or more keeps the old amount, a negative mode
// keeps the old mode. Negative amounts are ordinary values.
void PhraseInstance::SetTranspose(int32 amount, int32 mode, bool invalidate)
{
    if (amount < 128)
        transposeAmount = amount;
    if (mode >= 0)
        transposeMode = mode;
    if (invalidate && track != nullptr)
        track->InvalidateAll(false);
}

// The list gets a copy, so later edits through the returned pointer do not touch the definition
// passed in. An index outside the list, such as -1 or the count itself, appends.
PhraseController* PhraseInstance::AddController(const PhraseController* definition, int32 index)
{
    if (definition == nullptr)
        return nullptr;
    PhraseController* copy = copyVariation(*definition);
    if (index < 0 || index >= variations.Count())
        variations.Add(copy);
    else
        variations.AddItem(copy, index);
    return copy;
}

PhraseController* PhraseInstance::GetController(int32 index) const
{
    if (index < 0 || index >= variations.Count())
        return nullptr;
    return variations.ItemAt(index);
}

void PhraseInstance::DeleteController(int32 index)
{
    if (index >= 0 && index < variations.Count())
        variations.RemoveItemAt(index);
}

// The index is only a hint: it picks the right one among variations of equal name. If it does not
// fit, the first match goes. At most one is deleted.
void PhraseInstance::DeleteControllerByName(const char* name, int32 index)
{
    const PhraseController* atIndex = GetController(index);
    if (atIndex != nullptr && atIndex->name.Equals(name)) {
        DeleteController(index);
        return;
    }
    for (int32 i = 0; i < variations.Count(); ++i) {
        if (variations.ItemAt(i)->name.Equals(name)) {
            DeleteController(i);
            return;
        }
    }
}

void PhraseInstance::DeleteControllers()
{
    variations.MakeEmpty();
}

void PhraseInstance::MoveControllerUp(int32 index)
{
    if (index > 0 && index < variations.Count())
        variations.SwapItems(index, index - 1);
}

void PhraseInstance::MoveControllerDown(int32 index)
{
    if (index >= 0 && index + 1 < variations.Count())
        variations.SwapItems(index, index + 1);
}

// True when at least one variation carries NeedsNextPhrase; an empty list gives false.
bool PhraseInstance::HasFlaggedController() const
{
    return std::any_of(variations.begin(), variations.end(),
        [](const PhraseController* v) { return (v->flags & PhraseControllerFlags::NeedsNextPhrase) != 0; });
}

void PhraseInstance::ApplyUnmarkedControllers(HarmonyContext* harmony)
{
    applyVariations(harmony, false);
}

void PhraseInstance::ApplyMarkedControllers(HarmonyContext* harmony)
{
    applyVariations(harmony, true);
}

bool PhraseInstance::HasUnmarkedControllers() const
{
    return std::any_of(variations.begin(), variations.end(),
        [](const PhraseController* v) { return (v->flags & PhraseControllerFlags::AppliedAfterSpans) == 0; });
}

// One pass over the list for either group, in list order, so moving a variation up or down changes
// when it is applied within its group. The two public callers differ only in marked.
void PhraseInstance::applyVariations(HarmonyContext* harmony, bool marked)
{
    for (int32 i = 0; i < variations.Count(); ++i) {
        PhraseController* variation = variations.ItemAt(i);
        if (((variation->flags & PhraseControllerFlags::AppliedAfterSpans) != 0) == marked)
            variation->Apply(this, harmony);
    }
}

void PhraseInstance::ApplyAccentExpression(int32 which)
{
    SetExpressionFromAccents(which != 0);
}

MIDICCCurve* PhraseInstance::AddCurve(int32 controller, int32 position)
{
    // The curve set is made on the first curve, so a null def.curves is the normal state before
    // that.
    if (def.curves == nullptr)
        def.curves = std::make_unique<MIDICCCurveSet>();
    return def.curves->AddCurve(int8(controller), 1, false, position - 1);
}

// For chord notes of the working list, adds one copy per octave shift in the voicing's entry for
// that note. Calling it again on the same list would double the copies too, as they keep
// NOTE_CHORD.
void PhraseInstance::AddVoicingDoublings(const BasicChord* chordInForce)
{
    if (chordInForce == nullptr || chordInForce->voicingSteps[0] == 0)
        return;
    const int32 voiced = countVoicedChordNotes(*chordInForce);
    if (voiced <= 0)
        return;
    bool appended = false;
    // Counted before anything is appended, so the new copies are not doubled in turn.
    const int32 count = workingNotes.CountEvents();
    for (int32 i = 0; i < count; ++i) {
        const PhraseNoteEvent& event = workingNotes.events[i];
        if ((event.flags & NOTE_CHORD) == 0 || event.flags == NOTE_DELETED || event.note_rendered == -1000)
            continue;
        int8 shifts[BasicChord::kStepBytes];
        // Chord note indices wrap around the voiced notes: with three voiced, index 4 uses entry 1
        // and index -1 uses entry 2.
        const int32 k = chordInForce->GetVoicingStep(PositiveModulo(event.note_index, voiced), shifts);
        for (int32 s = 0; s < k; ++s) {
            // Fetched by index on each turn, not through the reference above, which an append to
            // the same list could leave dangling.
            PhraseNoteEvent copy(workingNotes.events[i]);
            // Shifts are whole octaves added to the event's own; the rendered note is copied as it
            // was, so the list has to be rendered again for the shift to be heard in it.
            copy.oct = int8(copy.oct + shifts[s]);
            copy.flags |= NOTE_REMOVE;
            workingNotes.AppendEvent(copy);
            appended = true;
        }
    }
    // Copies land at the end of the list, out of order, so sorting is needed only when some were
    // added.
    if (appended)
        workingNotes.SortEvents();
}

void PhraseInstance::ResetNoteRange(bool base)
{
    // Highest comes first: -256 over 256 is inverted and so reads as empty, and the first note
    // rendered replaces both ends.
    noteRanges[base ? 0 : 1] = NoteRange{-256, 256};
}

void PhraseInstance::GetNoteRange(bool base, int16* lowest, int16* highest)
{
    NoteRange& asked = noteRanges[base ? 0 : 1];
    const NoteRange& other = noteRanges[base ? 1 : 0];
    // An empty range borrows the other list's and keeps it, so later calls see the borrowed one
    // until it is reset.
    if (asked.highest < asked.lowest && other.highest >= other.lowest)
        asked = other;
    widen(asked, lowest, highest);
}

// Measures the working list afresh, counting only notes within 0..127, and stores the result in
// place of the range gathered while rendering.
void PhraseInstance::GetRenderedNoteRange(int16* lowest, int16* highest)
{
    // Inverted start values: if no note counts, high stays below low, the stored range is empty
    // and the outputs are left alone.
    int16 low = 200;
    int16 high = -200;
    for (const PhraseNoteEvent& event : workingNotes.events) {
        if (event.note_rendered < 0 || event.note_rendered > 127)
            continue;
        low = std::min(low, event.note_rendered);
        high = std::max(high, event.note_rendered);
    }
    noteRanges[1] = NoteRange{high, low};
    widen(noteRanges[1], lowest, highest);
}

// The first of equal values wins: {60, 55, 55} gives 55 at index 1. With no values the result is
// 1000 and index 0, so callers must check the count before using the index.
int32 LowestOf(int32 count, const int16* values, int32* index)
{
    int32 lowest = 1000;
    int32 at = 0;
    for (int32 i = 0; i < count; ++i) {
        if (values[i] < lowest) {
            lowest = values[i];
            at = i;
        }
    }
    if (index != nullptr)
        *index = at;
    return lowest;
}

// Mirrors LowestOf: {60, 67, 67} gives 67 at index 1, and no values give -1000 and index 0.
int32 HighestOf(int32 count, const int16* values, int32* index)
{
    int32 highest = -1000;
    int32 at = 0;
    for (int32 i = 0; i < count; ++i) {
        if (values[i] > highest) {
            highest = values[i];
            at = i;
        }
    }
    if (index != nullptr)
        *index = at;
    return highest;
}
