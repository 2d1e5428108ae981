// Preview songs of a chord progression: its chords one after another at 512 ticks each, with a
// bass line or on the selected tracks of a song, and the progression of the library in the
// scale its group and name suggest.
#include <cstring>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/databases/Record2.h"
#include "music/instruments/Instrument.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/preview/PreviewSongParts.h"
#include "music/song/track/Track.h"

using namespace preview;

namespace {

// Turns a chord progression into a playable song: one child fragment per chord under the root, and
// tracks that hold one phrase per chord at the same positions. CreatePreviewSongForScale chooses a
// scale from the library group and the progression's name, then hands over to CreatePreviewSong,
// whose mode decides which tracks are made. The chord and bass phrases there are local templates,
// refilled between placements, so a placed instance must not depend on them afterwards.
constexpr int32 kChordTicks = 512;
constexpr int32 kStrumStep = 10;
constexpr int32 kHighestChordNote = 68;
constexpr int16 kScaleBassBase = 36;

struct NamedScale {
    const char* name;
    int16 notes[7];
};
constexpr NamedScale kMajor = {"Major", {0, 2, 4, 5, 7, 9, 11}};
constexpr NamedScale kMinor = {"Minor", {0, 2, 3, 5, 7, 8, 10}};
constexpr NamedScale kMelodicMinor = {"Melodic Minor", {0, 2, 3, 5, 7, 9, 11}};
constexpr NamedScale kHarmonicMinor = {"Harmonic Minor", {0, 2, 3, 5, 7, 8, 11}};

const NamedScale& scaleForProgression(const ChordProgression& progression, const char* group)
{
    // Only the first chord is asked: when it is null or not scaleRelative, the answer is major
    // whatever the name says.
    const BasicChord* first = progression.GetChord(0);
    if (first == nullptr || !first->scaleRelative)
        return kMajor;
    const char* name = progression.GetName();
    // The group is tested before the name, so a "(harmonic)" progression in a group containing
    // "Major" still gets major. The matches are case-sensitive.
    if (group != nullptr && std::strstr(group, "Major") != nullptr)
        return kMajor;
    if (std::strstr(name, "(natural)") != nullptr)
        return kMinor;
    if (std::strstr(name, "(harmonic)") != nullptr)
        return kHarmonicMinor;
    if (std::strstr(name, "(melodic)") != nullptr)
        return kMelodicMinor;
    return kMajor;
}

// The lowest note at or above bassBase less its pitch class that has the chord's bass.
int32 bassNoteFor(const BasicChord& chord, const Scale& scale, int16 bassBase)
{
    const int32 bass = PitchClassOf(chord.GetBassNote(&scale));
    const int32 base = PitchClassOf(bassBase);
    // The result lies between bassBase and bassBase + 11. From 40, pitch class 4, a bass of class
    // 7 gives 40 - 4 + 7 = 43; class 2 would land below the base at 38, so 12 is added and the
    // note is 50.
    return bassBase - base + bass + (bass < base ? 12 : 0);
}

void placeAt(Track* track, const PhraseDef& definition, int32 position)
{
    auto* phrase = new PhraseInstance(&definition);
    // The track takes the phrase only when the insertion succeeds; a refused one still belongs to
    // this function and would leak.
    if (!track->InsertPhrase(phrase, position))
        delete phrase;
}

void setBassNote(PhraseDef& bass, int32 note)
{
    // The same definition serves each chord in turn, so without clearing it the bass notes of
    // earlier chords would pile up.
    bass.notes.Clear();
    bass.notes.AddEvent(PreviewNote(0, kChordTicks, kAbsoluteNote, note));
}

} // namespace

Song* ChordProgression::CreatePreviewSongForScale(ChordProgression* progression, const Instrument* instrument,
    bool strum)
{
    if (progression == nullptr)
        return nullptr;
    const ChordProgressionDB* library = GetChordProgressionDB();
    if (library == nullptr)
        return nullptr;
    Record2* record = library->FindRecordByObject(progression);
    // The name is the fallback for a progression that is not itself the library's object, such as
    // a copy of one.
    if (record == nullptr)
        record = library->FindRecord(progression->GetName());
    if (record == nullptr)
        return nullptr;
    const NamedScale& named = scaleForProgression(*progression, library->GetRecordGroup(record));
    Scale scale(named.name, 7, named.notes);
    return progression->CreatePreviewSong(nullptr, instrument, nullptr, 1, kScaleBassBase, strum, true, &scale);
}

// Mode 1 puts the chords on one new track and mode 2 adds a bass track; mode 3 makes one chord
// track per selected track of source, and mode 4 also lays the bass on each of those. With
// chordNotes off, modes 1 and 2 write resolved pitches instead of chord note indexes.
Song* ChordProgression::CreatePreviewSong(Song* source, const Instrument* instrument,
    const Instrument* bassInstrument, int32 mode, int16 bassBase, bool strum, bool chordNotes, const Scale* scale)
{
    if (mode == 0 || (mode == 3 && (source == nullptr || source->GetSelectedTrack(0) == nullptr)))
        mode = 1;
    RootSettings settings;
    settings.scale = scale;
    settings.length = kChordTicks * CountChords();
    Song* song = NewPreviewSong("progression", settings);
    SongFragment* root = song->GetRootFragment();
    for (int32 i = 0; i < CountChords(); ++i) {
        auto* fragment = new SongFragment;
        RootSettings chordSettings;
        chordSettings.chord = GetChord(i);
        chordSettings.chordInOctave = true;
        PreviewChord(chordSettings, fragment->chord);
        fragment->length = kChordTicks;
        fragment->position = kChordTicks * i;
        fragment->scale.SetName("");
        root->AddChild(fragment);
    }
    // Set once more after the children are added, so the root covers exactly the chords: four of
    // them give 2048 ticks.
    root->length = kChordTicks * CountChords();
    // Read from the root and not from the parameter, which may be null; the root then holds major.
    const Scale& songScale = root->scale;

    PhraseDef chordPhrase;
    chordPhrase.length = kChordTicks;
    chordPhrase.notes.len = kChordTicks;
    // The note bytes are indexes into the chord, 0 to 5, not pitches. Strummed, the notes start at
    // ticks 0, 10, 20, 30, 40 and 50, each still 512 long.
    for (int32 i = 0; i < 6; ++i)
        chordPhrase.notes.AddEvent(PreviewNote(strum ? kStrumStep * i : 0, kChordTicks, kChordNoteNoWrap, i));
    PhraseDef bassPhrase;
    bassPhrase.length = kChordTicks;
    bassPhrase.notes.len = kChordTicks;
    bassPhrase.notes.AddEvent(PreviewNote(0, kChordTicks, kBassNote, 0));

    const auto addBassLine = [&](Track* track) {
        for (int32 j = 0; j < CountChords(); ++j) {
            setBassNote(bassPhrase, bassNoteFor(*GetChord(j), songScale, bassBase));
            placeAt(track, bassPhrase, kChordTicks * j);
        }
    };

    if (mode == 1 || mode == 2) {
        Track* track = AddPreviewTrack(song, instrument, "ProgPreviewTrack");
        if (strum)
            PlayAbsoluteChords(track);
        for (int32 i = 0; i < CountChords(); ++i) {
            if (!chordNotes) {
                BasicChord chord(*GetChord(i));
                chordPhrase.notes.Clear();
                for (int32 j = 0; j < chord.noteCount; ++j) {
                    int32 note = chord.GetNoteAt(j, &songScale);
                    // Lowered by one octave at most: 67 stays, 68 becomes 56 and 80 becomes 68.
                    if (note >= kHighestChordNote)
                        note -= 12;
                    chordPhrase.notes.AddEvent(PreviewNote(strum ? kStrumStep * j : 0, kChordTicks, kAbsoluteNote, note));
                }
            }
            placeAt(track, chordPhrase, kChordTicks * i);
        }
        if (mode == 2)
            addBassLine(AddPreviewTrack(song, bassInstrument, "BassPreview"));
    } else if (mode == 3 || mode == 4) {
        for (int32 n = 0; source != nullptr && source->GetSelectedTrack(n) != nullptr; ++n) {
            Track* selected = source->GetSelectedTrack(n);
            Track* track = song->AddTrack(selected->GetInstrument(), true);
            // Track's constructor clears this flag when the instrument's sound source is not
            // loaded; here it is set in either case.
            track->sharedInstrument = true;
            track->SetName("ProgPreviewTrack3");
            if (strum)
                PlayAbsoluteChords(track);
            for (int32 i = 0; i < CountChords(); ++i)
                placeAt(track, chordPhrase, kChordTicks * i);
            if (mode == 4)
                addBassLine(track);
        }
    }
    return song;
}
