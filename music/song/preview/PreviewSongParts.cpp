// The root, tracks and notes the preview factories share.
#include "music/song/preview/PreviewSongParts.h"

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/instruments/InstrumentDB.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace preview {

// Builds the skeleton that preview factories fill: NewPreviewSong sets up a root fragment with
// tempo, 4/4, scale and chord, AddPreviewTrack adds a lane, and PreviewNote makes the events for
// its phrases. Scale and chord are assigned into the root by value, so the objects the settings
// point at are needed only during the call.
void PreviewChord(const RootSettings& settings, BasicChord& out)
{
    if (settings.chord == nullptr) {
        out.SetMajorTriad();
        return;
    }
    out = *settings.chord;
    // The null case has already returned, so chordInOctave has no effect on the default triad.
    if (settings.chordInOctave && !out.HasOctave())
        out.SetDefaultOctave();
}

Song* NewPreviewSong(const char* name, const RootSettings& settings)
{
    auto* song = new Song;
    song->SetName(name);
    SongFragment* root = song->GetRootFragment();
    root->tempo = settings.tempo;
    root->timeSignature = Signature{4, 4};
    if (settings.scale != nullptr)
        root->scale = *settings.scale;
    else
        root->scale.SetMajor();
    PreviewChord(settings, root->chord);
    root->length = settings.length;
    root->position = 0;
    return song;
}

Track* AddPreviewTrack(Song* song, const Instrument* instrument, const char* trackName)
{
    Track* track = song->AddTrack(instrument, instrument != nullptr);
    if (track != nullptr)
        track->SetName(trackName);
    return track;
}

void PlayAbsoluteChords(Track* track)
{
    track->SetKind(Track::kKindInstrument);
    track->voicingMode = 1;
    track->voicingSource = 0;
}

PhraseNoteEvent PreviewNote(int32 start, int32 length, uint32 flags, int32 noteByte, int32 secondDetail)
{
    PhraseNoteEvent event;
    event.InitEmpty(start, length);
    event.flags = flags;
    // The casts keep eight bits: 60 stays 60, but 200 would be stored as -56.
    event.note_index = int8(noteByte);
    event.semi = int8(secondDetail);
    return event;
}

} // namespace preview
