// Preview songs of an instrument and of phrases: a definition, a note list or a placed phrase
// repeated on one track, and a placed phrase on a line of chords.
#include <functional>

#include "music/chords/BasicChord.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/TrackCreatedHook.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/preview/PreviewSongParts.h"
#include "music/song/preview/PreviewSongs.h"
#include "music/song/track/Track.h"

using namespace preview;

namespace {

// Builds songs that let an instrument or a phrase be heard. The definition, note list and placed
// phrase versions share repeatedPhraseSong and differ in the callback that makes each instance.
// The phrase line version builds its own tree of fragments, lays it out, assigns the chord
// progression and only then adds its tracks. Throughout, a phrase that a track refuses is deleted
// on the spot.
constexpr int32 kBar = 1024;
// Told to the host with each preview track it may set up.
constexpr int32 kPreviewTrackHookFlag = 1;

// Separate bits, so an instrument can carry several at once.
enum : int32 { kSolo = 1, kHarmony = 2, kBass = 4, kPercussion = 8, kArpeggiated = 16, kSoundFX = 32 };

// The first matching test wins, so the order of the branches decides for mixed functions: 6,
// harmony and bass, gets the harmony figure. Solo has no test of its own and shares the last
// branch with a function of 0.
void addInstrumentFigure(PhraseNoteList& notes, int32 function)
{
    if ((function & kHarmony) != 0) {
        for (int32 i = 0; i < 6; ++i)
            notes.AddEvent(PreviewNote(0, kBar, kChordNoteNoWrap, i));
    } else if ((function & kPercussion) != 0) {
        // The last hit ends at 1152 + 128 = 1280, the song length CreateInstrumentPreviewSong
        // sets.
        for (int32 start : {0, 256, 512, 768, 896, 1024, 1152})
            notes.AddEvent(PreviewNote(start, 128, kChordNoteNoWrap, 0));
    } else if ((function & kArpeggiated) != 0) {
        // Sixteen steps of 64 ticks fill one bar. The last entry is 0, not 4, so the figure closes
        // on the note it began with.
        const int32 chordNotes[16] = {0, 3, 0, 3, 1, 4, 1, 4, 0, 3, 0, 3, 1, 4, 1, 0};
        for (int32 j = 0; j < 16; ++j)
            notes.AddEvent(PreviewNote(64 * j, 64, kChordNote, chordNotes[j]));
    } else if ((function & kBass) != 0) {
        const int32 noteBytes[4] = {0, 1, 2, 2};
        const int32 details[4] = {232, 230, 229, 228};
        for (int32 j = 0; j < 4; ++j)
            notes.AddEvent(PreviewNote(256 * j, 256, kBassNote, noteBytes[j], details[j]));
    } else if ((function & kSoundFX) != 0) {
        notes.AddEvent(PreviewNote(0, kBar, kChordNoteNoWrap, 0));
    } else {
        // Two short notes and a long one fill the bar: 128 + 128 + 768 = 1024.
        notes.AddEvent(PreviewNote(0, 128, kChordNoteNoWrap, 0));
        notes.AddEvent(PreviewNote(128, 128, kChordNoteNoWrap, 1));
        notes.AddEvent(PreviewNote(256, 768, kChordNoteNoWrap, 2));
    }
}

int32 lengthOrBar(int32 length)
{
    // With a length of 0 the song would have no length and every repetition would start at tick 0.
    return length != 0 ? length : kBar;
}

float tempoOrDefault(float tempo)
{
    // Zero and negative tempos both mean that none was given.
    return tempo > 0 ? tempo : kDefaultTempo;
}

// The repetitions of one phrase length each, every one a new instance transposed by the
// octaves.
Song* repeatedPhraseSong(int32 phraseLength, float tempo, const BasicChord* chord, const Scale* scale,
    const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves, const char* trackName,
    const std::function<PhraseInstance*()>& makeInstance)
{
    // Settled once, because the song's length and the start of each repetition must use the same
    // value: 3 repeats of 1024 make 3072 ticks, with starts at 0, 1024 and 2048.
    const int32 length = lengthOrBar(phraseLength);
    RootSettings settings;
    settings.tempo = tempoOrDefault(tempo);
    settings.scale = scale;
    settings.chord = chord;
    settings.length = repeats * length;
    Song* song = NewPreviewSong("phrase", settings);
    Track* track = AddPreviewTrack(song, instrument, trackName);
    if (absoluteChords)
        PlayAbsoluteChords(track);
    for (int32 i = 0; i < repeats; ++i) {
        // Each repetition needs an instance of its own, since an inserted one stays with the track
        // and a refused one is deleted. The callback must therefore return a newly allocated
        // phrase, never null.
        PhraseInstance* phrase = makeInstance();
        // Octaves become semitones: 2 gives 24, -1 gives -12.
        phrase->SetTranspose(octaves * 12, 3, true);
        if (!track->InsertPhrase(phrase, i * length))
            delete phrase;
    }
    return song;
}

} // namespace

Song* CreateInstrumentPreviewSong(const Instrument* instrument, const BasicChord* chord)
{
    RootSettings settings;
    settings.chord = chord;
    settings.length = 1280;
    Song* song = NewPreviewSong("scale", settings);
    PhraseDef definition;
    definition.length = kBar;
    definition.notes.len = kBar;
    // Without an instrument there is no function to choose a figure by, so the phrase stays empty,
    // but the song and its track are still made.
    if (instrument != nullptr)
        addInstrumentFigure(definition.notes, instrument->function);
    Track* track = song->AddTrack(instrument, false);
    track->SetName("InstPreviewTrack");
    auto* phrase = new PhraseInstance(&definition);
    if (!track->InsertPhrase(phrase, 0))
        delete phrase;
    return song;
}

Song* CreatePhrasePreviewSong(const PhraseDef* definition, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves)
{
    // The definition's length is read straight away, so it must not be null.
    return repeatedPhraseSong(definition->length, tempo, chord, scale, instrument, repeats, absoluteChords,
        octaves, "PhPreviewTrack", [definition]() { return new PhraseInstance(definition); });
}

Song* CreateNoteListPreviewSong(const PhraseNoteList* notes, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves)
{
    return repeatedPhraseSong(notes->len, tempo, chord, scale, instrument, repeats, absoluteChords, octaves,
        "PhPreviewTrack", [notes]() {
            // Made without a definition, the instance is filled through its own GetPhraseDef,
            // which has to return one even then. Length and notes are both set from the list for
            // every repetition.
            auto* phrase = new PhraseInstance(nullptr);
            phrase->GetPhraseDef()->length = notes->len;
            phrase->GetPhraseDef()->notes = *notes;
            return phrase;
        });
}

Song* CreatePhraseInstancePreviewSong(PhraseInstance* instance, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords, int32 octaves)
{
    // Only copies go on the track; the instance passed in is neither inserted nor deleted, in
    // contrast to CreatePhraseLinePreviewSong.
    return repeatedPhraseSong(instance->GetLength(), tempo, chord, scale, instrument, repeats, absoluteChords,
        octaves, "PhIPreviewTrack", [instance]() { return new PhraseInstance(*instance, false); });
}

// Takes over the instance: it ends up on the track or is deleted, so the caller must not delete it
// or count on it afterwards.
Song* CreatePhraseLinePreviewSong(PhraseInstance* instance, float tempo, const BasicChord* chord,
    const Scale* scale, const Instrument* instrument, int32 repeats, bool absoluteChords,
    ChordProgression* progression, bool progressionTrack, bool, const Instrument* progressionInstrument, int32)
{
    const int32 length = lengthOrBar(instance->GetLength());
    RootSettings settings;
    settings.tempo = tempoOrDefault(tempo);
    settings.scale = scale;
    settings.length = repeats * length;
    Song* song = NewPreviewSong("phrase", settings);
    SongFragment* root = song->GetRootFragment();
    // The chord sits three levels down, root to Part to Line to chd, and the progression is later
    // assigned to the Line level.
    auto* part = new SongFragment;
    part->SetName("Part");
    root->AddChild(part);
    auto* line = new SongFragment;
    line->SetName("Line");
    part->AddChild(line);
    auto* chordFragment = new SongFragment;
    chordFragment->SetName("chd");
    // Set only after the song was created, so NewPreviewSong does not see the chord; it goes into
    // the chd fragment instead.
    settings.chord = chord;
    PreviewChord(settings, chordFragment->chord);
    chordFragment->length = repeats * length;
    chordFragment->tempo = -1.0f;
    line->AddChild(chordFragment);
    // The line's length is not set in this function, yet AssignToSong reads it below, so the
    // layout pass has to come first.
    song->UpdateLayout(nullptr);

    if (progression != nullptr) {
        Signature signature;
        line->GetTimeSignature(signature);
        // UpdateStarts runs only when no progression track is wanted, as && stops at the first
        // false. Its result is then compared with the phrase's resized length, and a difference
        // forces the assignment.
        const bool forced = !progressionTrack && progression->UpdateStarts() != instance->resizedLength;
        // Twice the numerator of the line's time signature: 8 for 4/4, 6 for 3/4.
        progression->AssignToSong(line, line->length, 1, 2 * int32(signature.numerator), forced);
    }

    Track* track = AddPreviewTrack(song, instrument, "PhIRPreviewTrack");
    if (absoluteChords)
        PlayAbsoluteChords(track);
    // Starts at 1 because slot 0 is kept for the original. The copies come first, since a refused
    // original is deleted below and could no longer be copied.
    for (int32 i = 1; i < repeats; ++i) {
        auto* copy = new PhraseInstance(*instance, false);
        if (!track->InsertPhrase(copy, i * length))
            delete copy;
    }
    if (!track->InsertPhrase(instance, 0))
        delete instance;

    if (progressionTrack && progression != nullptr) {
        // Falls back from the progression's instrument to the phrase's, then to the database
        // default if there is an engine. If none of them exists, AddTrack receives null.
        const Instrument* chosen = progressionInstrument != nullptr ? progressionInstrument : instrument;
        if (chosen == nullptr && InstrumentDB::Engine() != nullptr)
            chosen = InstrumentDB::Engine()->GetDefaultInstrument();
        Track* chords = song->AddTrack(chosen, true);
        chords->sharedInstrument = true;
        chords->SetName("ProgPreviewTrack");
        // Called last, so the host meets the track with its name and shared flag already set.
        TrackCreatedHook(song, chords, kPreviewTrackHookFlag);
    }
    return song;
}
