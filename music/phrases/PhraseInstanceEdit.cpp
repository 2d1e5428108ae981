// Editing a placed phrase's notes in place: beat alignment, shifting and wrapping of starts,
// clipping to the instance, conversion to absolute notes, key switches, and the settings an
// instance takes from another when the track rebuilds it.
#include <algorithm>

#include "core/TArray.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kQuarter = 256;
// How far before a quarter a note still counts as played early onto it.
constexpr int32 kEarlyTolerance = 24;
// The 256 offsets from -127 to 128 cover each shift within a quarter once.
constexpr int32 kFirstAlignment = -127;
constexpr int32 kLastAlignment = 128;
constexpr int32 kNoSmallest = 10000000;
constexpr uint32 kAbsoluteBySemitones = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;

// Removes the events at the indices, which are in ascending order.
void removeEvents(PhraseNoteList& notes, const TArray<int32>& indices)
{
    // Runs from the back, because removing an event moves the later ones: for indices 1 and 3,
    // removing 3 first leaves 1 valid.
    for (int32 i = indices.Count() - 1; i >= 0; --i)
        notes.RemoveEvent(indices[i]);
}

// Replaces the flags outright and clears the step, semitone and octave shifts, so note alone gives
// the pitch. Callers check for 0 to 127, which the cast to int8 needs.
void makeAbsolute(PhraseNoteEvent& event, int32 note)
{
    event.flags = kAbsoluteBySemitones;
    event.note_index = int8(note);
    event.steps = 0;
    event.semi = 0;
    event.oct = 0;
}

bool isPlainAbsolute(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_ABSOLUTE) != 0 && (event.flags & (NOTE_CHORD | NOTE_SEMITONE | NOTE_BASS)) == 0;
}

} // namespace

void PhraseInstance::AlignToBeats()
{
    const int32 moved = def.notes.AlignStartsToBeats(false);
    SetPosition(position + moved);
}

// The fit returns how far the position has to move. baseNotes takes only the new length here; its
// events stay as they are.
void PhraseInstance::NormalizeBeatSpacing()
{
    def.notes.NormalizeBeatSpacing(false);
    position += def.notes.FitSpanToQuarters();
    resizedLength = def.length;
    baseNotes.len = def.length;
    extent = 0;
}

void PhraseInstance::NormalizeAndAlignBeats(bool normalize, bool align)
{
    if (normalize)
        NormalizeBeatSpacing();
    // Comes after the spacing, which changes the starts that the alignment works on.
    if (align)
        AlignToBeats();
}

// The counterpart for the base notes: def takes the length, but its events are not touched.
void PhraseInstance::NormalizeBaseBeatSpacing()
{
    baseNotes.NormalizeBeatSpacing(false);
    position += baseNotes.FitSpanToQuarters();
    resizedLength = baseNotes.len;
    def.length = baseNotes.len;
    extent = 0;
}

// Scores each offset within a quarter and applies the best through ShiftBaseNotes; the phrase's
// position does not change.
void PhraseInstance::AlignBaseNotesToBeats(bool wrap, bool clamp)
{
    int32 best = kFirstAlignment;
    int32 bestMisalignment = 0;
    for (int32 offset = kFirstAlignment; offset <= kLastAlignment; ++offset) {
        const int32 misalignment = int32(baseNotes.GridMisalignment(offset, false));
        // The first offset seeds the search, and on a tie the lower offset stays.
        if (offset == kFirstAlignment || misalignment < bestMisalignment) {
            best = offset;
            bestMisalignment = misalignment;
        }
    }
    ShiftBaseNotes(best, wrap, clamp);
}

void PhraseInstance::ShiftBaseNotes(int32 offset, bool wrap, bool clamp)
{
    int32 smallest = kNoSmallest;
    for (PhraseNoteEvent& event : baseNotes.events) {
        event.start += offset;
        smallest = std::min(smallest, event.start);
    }
    if (smallest < 0) {
        for (PhraseNoteEvent& event : baseNotes.events) {
            // Wrapping moves all events by a quarter, which keeps their spacing: a smallest start
            // of 20 shifted by -50 is -30 and ends at 226. Clamping moves only events still below
            // 0 and so can change the spacing.
            if (wrap)
                event.start += kQuarter;
            if (clamp && event.start < 0)
                event.start = 0;
        }
    } else if (smallest >= kQuarter && wrap) {
        // A smallest start of 300 becomes 44, which drops the empty quarter in front.
        for (PhraseNoteEvent& event : baseNotes.events)
            event.start -= kQuarter;
    }
}

// Gives a note played just before a quarter its negative distance to it as offset and leaves start
// alone. At position 1000 the phase is 232, so a start of 10 gives 242 and an offset of -14; a
// note exactly 24 ticks early is not changed.
void PhraseInstance::WrapEventPositions()
{
    const int32 phase = position & 0xFF;
    for (PhraseNoteEvent& event : def.notes.events) {
        // A start may be negative, hence the positive remainder.
        const int32 quarterPhase = PositiveModulo(phase + event.start, kQuarter);
        if (quarterPhase > kQuarter - kEarlyTolerance)
            event.offset = quarterPhase - kQuarter;
    }
}

bool PhraseInstance::ClipNotesToLength()
{
    if (def.IsGenerator())
        return false;
    const int32 length = GetLength();
    bool changed = false;
    TArray<int32> removed;
    for (int32 i = 0; i < def.notes.CountEvents(); ++i) {
        PhraseNoteEvent& event = def.notes.events[i];
        if (event.start < 0) {
            // The part before the phrase is cut off and the end stays: start -30 with length 100
            // becomes 0 with 70.
            event.length += event.start;
            event.start = 0;
            changed = true;
            if (event.length < 1) {
                removed.Add(i);
                // Skips the end test, which could otherwise add the same index a second time.
                continue;
            }
        }
        // The 64-bit sum keeps a very long note from overflowing.
        if (int64(event.start) + event.length > length) {
            changed = true;
            if (event.start >= length)
                removed.Add(i);
            else
                event.length = length - event.start;
        }
    }
    removeEvents(def.notes, removed);
    return changed;
}

void PhraseInstance::ConvertMarkedToAbsolute()
{
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    TArray<int32> removed;
    for (int32 i = 0; i < def.notes.CountEvents(); ++i) {
        PhraseNoteEvent& event = def.notes.events[i];
        if ((event.flags & NOTE_HAS_SOURCE) != 0) {
            // The cast turns negative values into large ones, so one comparison covers both ends:
            // -1 becomes 65535 and the note is removed.
            if (uint16(event.note_source) <= 127)
                makeAbsolute(event, event.note_source);
            else
                removed.Add(i);
            continue;
        }
        // Without a song only an absolute note has a pitch of its own.
        if (song == nullptr && !isPlainAbsolute(event)) {
            removed.Add(i);
            continue;
        }
        const int16 note = GetRenderedNote(event, false);
        if (uint16(note) <= 127) {
            makeAbsolute(event, note);
            event.note_rendered = note;
        } else {
            removed.Add(i);
        }
    }
    removeEvents(def.notes, removed);
    // Cleared only after the loop, so GetRenderedNote runs with the amount still set.
    transposeAmount = 0;
}

void PhraseInstance::ApplyKeySwitches()
{
    if (track == nullptr || def.IsGenerator() || track->GetControllerSet() == 0 || track->GetArticulationGroup() == 0)
        return;
    // The articulation bytes and ids of the notes that switch articulations; -1: no switch.
    // Nothing names key switches for the track's articulation set yet.
    int32 keySwitches[128];
    int32 switchValues[128];
    std::fill(std::begin(keySwitches), std::end(keySwitches), -1);
    std::fill(std::begin(switchValues), std::end(switchValues), 0);
    auto switchOf = [&](const PhraseNoteEvent& event) {
        if (event.flags == NOTE_DELETED || (event.flags & NOTE_ABSOLUTE) == 0 || event.note_index < 0)
            return -1;
        return keySwitches[event.note_index] != -1 ? int32(event.note_index) : -1;
    };
    PhraseNoteList& notes = def.notes;
    for (int32 k = 0; k < notes.CountEvents(); ++k) {
        const int32 note = switchOf(notes.events[k]);
        if (note < 0)
            continue;
        const int64 start = notes.events[k].start;
        const int64 end = start + notes.events[k].length;
        for (PhraseNoteEvent& event : notes.events) {
            // Stopping here relies on the events being in ascending order of start.
            if (event.start >= end)
                break;
            if (event.flags == NOTE_DELETED || switchOf(event) >= 0 || event.start < start)
                continue;
            if (event.articulation_bytes == -1) {
                event.articulation_bytes = keySwitches[note];
                event.articulation_id = switchValues[note];
            } else if (event.articulation2_bytes == -1) {
                event.articulation2_bytes = keySwitches[note];
                event.articulation2_id = switchValues[note];
            } else {
                continue;
            }
            event.controller_set = track->GetControllerSet();
            event.articulation_group = track->GetArticulationGroup();
        }
        // Only marked, so that k and the other indices hold until PurgeDeleted runs after the
        // loop.
        notes.MarkDeleted(k);
    }
    notes.PurgeDeleted();
}

void PhraseInstance::CopySettingsFrom(const PhraseInstance& other)
{
    position = other.position;
    resizedLength = other.resizedLength;
    outOfScaleMode = other.outOfScaleMode;
    ghostFollowsSource = other.ghostFollowsSource;
    id = other.id;
    extent = other.extent;
    earliestStart = other.earliestStart;
    transposeMode = other.transposeMode;
    transposeAmount = other.transposeAmount;
    def.name = other.def.name;
    ghostOf = nullptr;
    // The notes below come from a snapshot, not from a generator, so the flags for a rhythm and a
    // generator are dropped.
    def.flags = other.def.flags & ~(PhraseDefFlags::HasRhythm | PhraseDefFlags::Generator);
    def.length = other.def.length;
    // Kept aside and set last, since resetting the list or assigning a snapshot would otherwise
    // decide the length.
    const int32 length = other.def.notes.len;
    if (other.muted != 0) {
        def.notes.Reset(-1);
    } else {
        // Without a track the first snapshot is used.
        const bool second = track != nullptr && track->copiesSecondSnapshot;
        def.notes = second ? other.snapshotNotesB : other.snapshotNotesA;
    }
    def.notes.len = length;
}
