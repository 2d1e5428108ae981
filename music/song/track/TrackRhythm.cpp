// Track: the rhythm of a track (its onsets and lengths as plain notes 60) over a tick range, the
// whole-song rhythm a rhythm track keeps after each render, and the conversion of a track into
// a rhythm track and back.
#include <algorithm>

#include "draw/FontManager.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Reduces a track to onsets on one pitch, placed relative to the start of the range asked for. A
// rhythm track's phrases are read as repeating patterns, those of other tracks once each. The
// whole-song rhythm phrase is filled by the same reading, while the conversion to a rhythm track
// rewrites the phrases themselves. Both paths bring the rendered notes up to date first, because
// they read workingNotes.
constexpr int32 kRhythmNote = 60;
// The definition flag of the rhythm phrase a rhythm track keeps for the whole song.
constexpr uint32 kTrackRhythmPhrase = 0x2000000;
// A generator with it keeps its definition's flags when its phrase becomes a rhythm.
constexpr uint32 kKeepsFlagsAsRhythm = 0x100000;
constexpr int32 kInstrumentTrackHeight = 200;

// The negated test also sends a value that is not a number to 0, so the final conversion only sees
// values in range. An expr of 0.5 gives 63.5 and so 63.
int32 velocityOf(const PhraseNoteEvent& event)
{
    const float velocity = event.expr * 127.0f;
    if (!(velocity > 0.0f))
        return 0;
    return velocity >= 127.0f ? 127 : int32(velocity);
}

// The source's loudness travels as the velocity, and expr is then set to full.
void appendOnset(PhraseNoteList& out, int32 start, int32 length, const PhraseNoteEvent& source)
{
    PhraseNoteEvent onset(start, length, kRhythmNote, velocityOf(source));
    onset.expr = 1.0f;
    out.AppendEvent(onset);
}

} // namespace

// The list is emptied and given its length before the track's kind is looked at, so an audio or
// folder track yields an empty rhythm of the right length. A note that began before the range is
// left out even if it still sounds in it.
void Track::GetRhythmInRange(int32 from, int32 length, PhraseNoteList* out)
{
    if (out == nullptr)
        return;
    out->Clear();
    out->len = length;
    if (kind == kKindAudio || kind == kKindFolder)
        return;
    RenderDirty();
    // Kept in 64 bits so that a range near the top of int32 does not overflow.
    const int64 end = int64(from) + length;
    if (kind != kKindRhythm) {
        for (PhraseInstance* phrase : phrases) {
            const int32 start = phrase->GetPosition();
            if (int64(start) + phrase->GetLength() <= from)
                continue;
            if (start >= end)
                break;
            for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
                const int64 onset = int64(start) + event.start;
                if (event.flags != NOTE_DELETED && onset >= from && onset < end)
                    appendOnset(*out, int32(onset - from), event.length, event);
            }
        }
        // Notes of different pitches have all landed on one, so a chord or overlapping voices now
        // collide.
        out->RemoveSameNoteOverlaps();
        return;
    }

    // Each phrase repeats until the next one starts; one of no length sounds its notes once.
    int32 first = 0;
    // Finds the last phrase that starts at or before the range; its repeats may reach into it.
    for (int32 i = 0; i < phrases.Count() && phrases.ItemAt(i)->GetPosition() <= from; ++i)
        first = i;
    for (int32 i = first; i < phrases.Count(); ++i) {
        PhraseInstance* phrase = phrases.ItemAt(i);
        const int64 start = phrase->GetPosition();
        if (start >= end)
            break;
        const int64 next = i + 1 < phrases.Count() ? phrases.ItemAt(i + 1)->GetPosition() : kWholeSongEnd;
        const int64 limit = std::min(end, next);
        const int64 period = phrase->GetLength();
        for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
            if (event.flags == NOTE_DELETED)
                continue;
            int64 onset = start + event.start;
            // Jumps to the first repeat inside the range: with an onset at 0, from at 1000 and a
            // period of 384, three periods are added, giving 1152.
            if (period > 0 && onset < from)
                onset += (from - onset + period - 1) / period * period;
            for (; onset < limit; onset += period) {
                // The length is cut at the limit, so a note does not ring into the next phrase or
                // past the range.
                if (onset >= from)
                    appendOnset(*out, int32(onset - from), int32(std::min<int64>(event.length, limit - onset)), event);
                // Without this a phrase of no length would never advance.
                if (period <= 0)
                    break;
            }
        }
    }
}

// Without a song or root fragment the length is 0 and the phrase ends up empty.
void Track::fillRhythmPhrase()
{
    const SongFragment* root = song != nullptr ? song->GetRootFragment() : nullptr;
    const int32 length = root != nullptr ? root->length : 0;
    rhythmPhrase.position = root != nullptr ? root->position : 0;
    rhythmPhrase.SetLength(length);
    rhythmPhrase.track = this;
    rhythmPhrase.def.flags = kTrackRhythmPhrase;
    GetRhythmInRange(0, length, &rhythmPhrase.workingNotes);
}

void Track::ConvertToRhythmTrack()
{
    if (!LockSong())
        return;
    RenderDirty();
    for (PhraseInstance* phrase : phrases) {
        phrase->workingNotes.ConvertToRhythm();
        phrase->workingNotes.RemoveSameNoteOverlaps();
        // The rendered result becomes the definition, so this must follow RenderDirty and the
        // reduction to rhythm.
        phrase->def.notes = phrase->workingNotes;
        const PhraseController* generator = phrase->def.generator.get();
        if (generator == nullptr || (generator->flags & kKeepsFlagsAsRhythm) == 0)
            phrase->def.flags = 0;
    }
    kind = kKindRhythm;
    DeleteAllControllers();
    if (curves != nullptr)
        curves->Clear();
    height = int32(GetDefaultRhythmTrackHeight());
    InvalidateAll(true);
    UnlockSong();
}

// Changes the kind and height only; pitches, controllers and curves given up by the conversion to
// rhythm do not come back.
void Track::ConvertFromRhythmTrack()
{
    if (kind != kKindRhythm || !LockSong())
        return;
    SetKind(kKindInstrument);
    height = kInstrumentTrackHeight;
    UnlockSong();
}

float Track::GetDefaultRhythmTrackHeight()
{
    return float(int32(UIScale(1.3f)));
}
