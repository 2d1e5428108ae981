// The chords heard under a song fragment across the song's tracks.
#include "music/phrases/ChordSection.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Gathers the rendered pitches that start inside a fragment into one table of flags and hands it
// to the chord recogniser. Each track's phrases are filtered coarsely by position first, then
// their notes exactly by start tick. A pitch heard many times sets the same flag, so repetition
// carries no weight.
constexpr int32 kNoteFlags = 128;

void flagNotesInRange(const PhraseInstance& phrase, bool takeBaseNotes, int64 from, int64 to, int32* flags)
{
    const PhraseNoteList& notes = takeBaseNotes ? phrase.baseNotes : phrase.workingNotes;
    for (const PhraseNoteEvent& event : notes.events) {
        const int64 start = int64(phrase.position) + event.start;
        // Only the start counts: a note held over from before the fragment is not heard, while one
        // starting on its last tick is.
        if (event.flags == NOTE_DELETED || start < from || start >= to)
            continue;
        // The pitch is used as an index, so values outside 0 to 127 must not get through.
        if (event.note_rendered >= 0 && event.note_rendered < kNoteFlags)
            flags[event.note_rendered] = 1;
    }
}

} // namespace

int32 SongFragment::RecognizeChords(bool takeBaseNotes, int16 bassLimit, const ChordDB* database,
    ChordSection* result) const
{
    int32 flags[kNoteFlags] = {};
    const int64 from = position;
    const int64 to = int64(position) + length;
    for (int32 t = 0; song != nullptr && t < song->CountTracks(); ++t) {
        const Track* track = song->GetTrack(t);
        if (track == nullptr || track->GetKind() == Track::kKindPercussion || track->GetKind() == Track::kKindAudio)
            continue;
        for (int32 p = 0; p < track->phrases.Count(); ++p) {
            PhraseInstance* phrase = track->phrases.ItemAt(p);
            if (phrase == nullptr)
                continue;
            // Ending the search here relies on the phrase list being in order of position.
            if (phrase->position >= to)
                break;
            if (int64(phrase->position) + phrase->GetLength() < from)
                continue;
            flagNotesInRange(*phrase, takeBaseNotes, from, to, flags);
        }
    }
    return RecognizeChordsFromNotes(flags, ChordRecognizer::kModeAllCandidates, bassLimit, database, result);
}
