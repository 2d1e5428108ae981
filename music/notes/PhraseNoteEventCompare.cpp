// PhraseNoteEvent: comparing note descriptions, pitches and the order of a sorted list.
#include "music/notes/PhraseNoteEvent.h"

namespace {

// The kind bit the comparisons go by: the first of chord, scale, bass and absolute; 0 for none.
uint32 kindOf(uint32 flags)
{
    for (uint32 kind : {NOTE_CHORD, NOTE_SCALE, NOTE_BASS, NOTE_ABSOLUTE}) {
        if ((flags & kind) != 0)
            return kind;
    }
    return 0;
}

bool isRendered(const PhraseNoteEvent& event)
{
    return event.note_rendered >= 0 && event.note_rendered <= 127;
}

// The pitch comparison shared by IsHigherThan and IsLowerThan; beats(a, b) is "a > b" or
// "a < b".
template <typename Beats>
bool comparePitch(const PhraseNoteEvent& self, const PhraseNoteEvent& other, Beats beats)
{
    // A rendered note wins over an unrendered one in both directions: with 60 here and nothing
    // rendered in the other, IsHigherThan and IsLowerThan both answer true. The note description
    // counts only when neither side is rendered.
    if (isRendered(self))
        return !isRendered(other) || beats(self.note_rendered, other.note_rendered);
    if (isRendered(other))
        return false;
    const uint32 kind = kindOf(self.flags);
    switch (kind) {
    case NOTE_CHORD:
    case NOTE_SCALE:
        if ((other.flags & kind) == 0)
            return false;
        // The octave decides first and the index only within one octave; steps and semitones play
        // no part.
        if (self.oct == other.oct)
            return beats(self.note_index, other.note_index);
        return beats(self.oct, other.oct);
    // Bass notes carry nothing to rank here, so beats is not called and two of them answer true
    // both ways.
    case NOTE_BASS:
        return (other.flags & NOTE_BASS) != 0;
    case NOTE_ABSOLUTE:
        return (other.flags & NOTE_ABSOLUTE) != 0 && beats(self.note_index, other.note_index);
    default:
        return false;
    }
}

int32 order(int32 a, int32 b)
{
    // Compares instead of subtracting, because the difference of two distant starts could overflow
    // 32 bits.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

bool PhraseNoteEvent::IsSameNote(const PhraseNoteEvent& other) const
{
    const uint32 kind = kindOf(flags);
    // The kind comes from this event alone, so the test is not symmetric: a scale note matches an
    // equal one marked chord and scale, but asked the other way round the chord bit is looked for
    // and missed.
    if (kind == 0 || (other.flags & kind) == 0)
        return false;
    if (kind == NOTE_ABSOLUTE)
        return note_index == other.note_index;
    return note_index == other.note_index && steps == other.steps && semi == other.semi && oct == other.oct;
}

bool PhraseNoteEvent::IsHigherThan(const PhraseNoteEvent& other) const
{
    return comparePitch(*this, other, [](int32 a, int32 b) { return a > b; });
}

bool PhraseNoteEvent::IsLowerThan(const PhraseNoteEvent& other) const
{
    return comparePitch(*this, other, [](int32 a, int32 b) { return a < b; });
}

int32 PhraseNoteEvent::Compare(const PhraseNoteEvent& other) const
{
    if (int32 byStart = order(start, other.start))
        return byStart;
    if (int32 byIndex = order(note_index, other.note_index))
        return byIndex;
    if (steps == 0 && other.steps != 0)
        return other.steps > 0 ? -1 : 1;
    // Semitones count only when both events have no steps. With steps in play, equal steps go
    // straight on to the octave.
    if (steps == 0 && other.steps == 0) {
        if (int32 bySemi = order(semi, other.semi))
            return bySemi;
    } else if (int32 bySteps = order(steps, other.steps)) {
        return bySteps;
    }
    return order(oct, other.oct);
}
