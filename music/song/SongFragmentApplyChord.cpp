// SongFragment: a chord set over a fragment, with the phrases under it described against it.
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

// Redescribes existing phrases against a new chord in three ordered passes. Overlapping phrases
// are first made absolute and remembered, then the fragment takes the chord, and last the
// remembered phrases are converted back to their own note kinds. Setting the chord before the
// first pass would read the old relative notes against the new harmony.
int32 SongFragment::ApplyChordToPhrases(SongFragment* fragment, const BasicChord* chord)
{
    if (fragment == nullptr || fragment->song == nullptr)
        return 0;
    Song* song = fragment->song;
    const int32 from = fragment->position;
    const int32 to = fragment->position + fragment->length;
    struct Overlap {
        Track* track;
        PhraseInstance* phrase;
    };
    TArray<Overlap> overlapping;
    for (int32 i = 0; i < song->CountTracks(); ++i) {
        Track* track = song->GetTrack(i);
        if (track->GetKind() == Track::kKindPercussion || track->GetKind() == Track::kKindAudio)
            continue;
        for (PhraseInstance* phrase : track->phrases) {
            // Half-open on both sides: a phrase ending exactly at the fragment's start, or
            // starting at its end, is left alone.
            if (phrase->GetPosition() < to && phrase->GetPosition() + phrase->GetLength() > from) {
                phrase->ConvertMarkedToAbsolute();
                overlapping.Add({track, phrase});
            }
        }
    }
    if (chord != nullptr) {
        fragment->chord = *chord;
        fragment->chord.position = fragment->position;
        fragment->chord.length = fragment->length;
    }
    // Runs without a chord too, so the phrases are then described against the harmony already in
    // force.
    for (const Overlap& each : overlapping)
        each.track->ConvertPhraseNotes(each.phrase->noteKind, each.phrase);
    for (int32 i = 0; i < song->CountTracks(); ++i)
        song->GetTrack(i)->InvalidateRange(0, Track::kWholeSongEnd, false);
    return song->CountTracks();
}
