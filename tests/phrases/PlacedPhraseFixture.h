// A song for placed-phrase tests: one C major part of a given length with a C major triad,
// its instrument track, and phrases of absolute notes placed on that track.
#pragma once

#include <initializer_list>
#include <memory>

#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

struct AbsoluteNote {
    int32 start;
    int32 length;
    int32 note;
};

struct PlacedPhraseSong {
    explicit PlacedPhraseSong(int32 length = 4096)
    {
        song.AppendPart(length, nullptr);
        song.GetRootFragment()->ChildAt(0)->chord.SetTriad(0, false);
        song.MarkTreeChanged();
        song.UpdateTree();
        track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
        song.AppendTrack(track);
    }

    // A phrase of the length at the position, its definition, base and working notes the
    // given absolute notes; owned by the caller, which lets the track know it through `track`.
    std::unique_ptr<PhraseInstance> Place(int32 position, int32 length, std::initializer_list<AbsoluteNote> notes)
    {
        auto phrase = std::make_unique<PhraseInstance>(nullptr);
        phrase->position = position;
        phrase->resizedLength = length;
        phrase->def.length = length;
        phrase->def.notes.Reset(length);
        for (const AbsoluteNote& note : notes)
            phrase->def.notes.AddEvent(PhraseNoteEvent(note.start, note.length, note.note, 100));
        phrase->baseNotes = phrase->def.notes;
        phrase->workingNotes = phrase->def.notes;
        phrase->track = track;
        return phrase;
    }

    Song song;
    Track* track = nullptr;
};
