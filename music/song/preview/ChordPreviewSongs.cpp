// Preview songs of a chord (together, or in a playing style) and of a scale.
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/preview/PreviewSongParts.h"
#include "music/song/preview/PreviewSongs.h"
#include "music/song/track/Track.h"

using namespace preview;

namespace {

// Builds a short song of one track and one phrase to let a chord or a scale be heard. Each public
// function fills the root settings, creates the song from them, writes notes into a local phrase
// definition and hands that to placeOnTrack last, when the definition is complete. The new song is
// returned to the caller.
constexpr int32 kEighth = 128;
constexpr int32 kStrumStep = 16;

// One instance of the definition at 0 on a new preview track.
void placeOnTrack(Song* song, const Instrument* instrument, const char* trackName, const PhraseDef& definition)
{
    Track* track = AddPreviewTrack(song, instrument, trackName);
    auto* phrase = new PhraseInstance(&definition);
    // A phrase the track refuses has no other holder, so it is deleted here.
    if (!track->InsertPhrase(phrase, 0))
        delete phrase;
}

// A chord note made as a plain chord-note description.
PhraseNoteEvent chordNote(int32 start, int32 length, int32 index)
{
    PhraseNoteEvent event;
    event.Init(start, length, index, 0, 0, 0);
    return event;
}

// Writes one figure over the chord's notes, addressed by index. An unknown style adds nothing and
// leaves the phrase empty.
void addStyleNotes(PhraseNoteList& notes, int32 count, int32 style)
{
    switch (style) {
    case 0:
        for (int32 i = 0; i < count; ++i)
            notes.AddEvent(chordNote(0, 896, i));
        break;
    case 1:
        // Each note starts 16 ticks after the one before and is shorter by as much, so all end at
        // 1024: note 3 runs from 48 for 976.
        for (int32 i = 0; i < count; ++i)
            notes.AddEvent(chordNote(kStrumStep * i, 1024 - kStrumStep * i, i));
        break;
    case 2: {
        // The length shrinks by the same 128 the start grows, so all notes end together. With 4
        // notes, the last starts at 384 and lasts 1664, ending at 2048. From 16 notes on the total
        // follows the count, which keeps the last note at 128 ticks.
        int32 length = kEighth * count <= 1920 ? 2048 : kEighth * count;
        for (int32 k = 0; k < count; ++k, length -= kEighth)
            notes.AddEvent(chordNote(kEighth * k, length, k));
        break;
    }
    case 3:
        // The notes enter one by one and all stop at kEighth * count, where the strum below
        // begins. Its notes keep their full 768, so they end staggered: with 9 notes the last
        // starts at 1152 + 128 = 1280 and ends at 2048.
        for (int32 k = 0; k < count; ++k)
            notes.AddEvent(chordNote(kEighth * k, kEighth * (count - k), k));
        for (int32 l = 0; l < count; ++l)
            notes.AddEvent(chordNote(kEighth * count + kStrumStep * l, 768, l));
        break;
    default:
        break;
    }
}

} // namespace

Song* CreateChordPreviewSong(const BasicChord* chord, const Instrument* instrument)
{
    RootSettings settings;
    settings.chord = chord;
    settings.chordInOctave = true;
    settings.length = 1024;
    Song* song = NewPreviewSong("chord", settings);
    PhraseDef definition;
    definition.length = 1024;
    definition.notes.len = 1024;
    // Without a chord, indices 0 to 2 are still written. The notes stop at 896, leaving 128 ticks
    // of silence before the phrase ends.
    const int32 count = chord != nullptr ? chord->noteCount : 3;
    for (int32 i = 0; i < count; ++i)
        definition.notes.AddEvent(PreviewNote(0, 896, kChordNote, i));
    placeOnTrack(song, instrument, "ChdPreviewTrack", definition);
    return song;
}

Song* CreateChordStylePreviewSong(const BasicChord* chord, const Instrument* instrument, int32 style)
{
    Scale chromatic;
    chromatic.SetByName("Chromatic", 0);
    RootSettings settings;
    settings.scale = &chromatic;
    settings.chord = chord;
    settings.chordInOctave = true;
    // Twice the plain chord's length, since styles 2 and 3 run past 1024.
    settings.length = 2048;
    Song* song = NewPreviewSong("chord", settings);
    PhraseDef definition;
    definition.length = 2048;
    definition.notes.len = 2048;
    addStyleNotes(definition.notes, chord != nullptr ? chord->noteCount : 3, style);
    placeOnTrack(song, instrument, "ChdPreviewTrack", definition);
    return song;
}

Song* CreateScalePreviewSong(const Scale* scale, const Instrument* instrument)
{
    Scale major;
    major.SetMajor();
    // Binds to one of the two without copying, so major has to live as long as played is used.
    const Scale& played = scale != nullptr ? *scale : major;
    const int32 count = played.CountNotes();
    RootSettings settings;
    // Counts the notes up, one octave note and the notes down: 7 notes make 15 eighths, 1920
    // ticks.
    settings.length = 2 * kEighth * count + kEighth;
    Song* song = NewPreviewSong("scale", settings);
    PhraseDef definition;
    definition.length = settings.length;
    definition.notes.len = settings.length;
    const int32 root = played.GetRoot();
    constexpr int32 kScaleNoteDetail = 60;
    for (int32 i = 0; i < count; ++i)
        definition.notes.AddEvent(PreviewNote(kEighth * i, kEighth, kSemitoneNote, root + played.NoteAt(i), kScaleNoteDetail));
    // The guard keeps NoteAt(0) from being asked of an empty scale; such a scale gives a silent
    // song of one eighth.
    if (count > 0)
        definition.notes.AddEvent(PreviewNote(kEighth * count, kEighth, kSemitoneNote, root + played.NoteAt(0) + 12, kScaleNoteDetail));
    // The way down starts right after the octave note: with 7 notes it fills slots 8 to 14, from
    // index 6 back to 0.
    for (int32 i = 0; i < count; ++i)
        definition.notes.AddEvent(PreviewNote(kEighth * (count + 1 + i), kEighth, kSemitoneNote,
            root + played.NoteAt(count - 1 - i), kScaleNoteDetail));
    placeOnTrack(song, instrument, "SclPreviewTrack", definition);
    return song;
}
