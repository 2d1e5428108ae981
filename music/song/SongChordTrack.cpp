// Song: a track that plays the song's chords with the chord generator, and a phrase definition
// described against the chords found in its own notes, worked out in a scratch song.
#include <memory>

#include "core/TList.h"
#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/PhraseLookups.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Finds or builds a track by name and fills a range of it with generator phrases, one for a leaf
// of the song tree or for the rest of its line, under the song's lock. Instrument and controllers
// are settled only when the track is new; a later call with the same name replaces the phrases in
// the range. The second job stands apart: it builds a throwaway song of one part, line and chord,
// lets a track in it analyse a phrase, and copies the result out before that song is destroyed.
constexpr const char* kChordTrackInstrumentFile = "RAZedaz.av2";
constexpr const char* kChordTrackInstrument = "Piano";
constexpr const char* kChordGenerator = "Chord Generator";
constexpr const char* kGeneratorGroup = "Generators";
// Chord notes with scale steps, and scale degrees.
constexpr int32 kChordNoteKind = 3;
constexpr int32 kScaleDegreeKind = 0;
constexpr int32 kPianoProgram = 0;

// A copy of the library's variation with its first slots set; null when the library lacks it.
PhraseController* variationCopy(const char* name, std::initializer_list<float> values)
{
    const PhraseController* definition = FindVariationDefinition(name);
    if (definition == nullptr)
        return nullptr;
    // Values go in by position, so {1.0f, 1.0f} sets parameters 0 and 1 of the copy and leaves the
    // library's definition alone. The caller owns the copy until it is inserted in a track.
    auto* copy = new PhraseController(*definition);
    int32 index = 0;
    for (float value : values)
        copy->SetParamValue(index++, value);
    return copy;
}

// The instrument is the caller's, else the named one from the library, else the library's default;
// without a library it stays null. A variation the library lacks is skipped, and the track is
// appended all the same.
Track* newChordTrack(Song* song, const char* trackName, int32 transpose, const Instrument* instrument)
{
    if (instrument == nullptr) {
        const InstrumentDB* library = InstrumentDB::Engine();
        if (library != nullptr)
            instrument = library->FindInstrument(kChordTrackInstrumentFile, kChordTrackInstrument);
        if (instrument == nullptr && library != nullptr)
            instrument = library->GetDefaultInstrument();
    }
    auto* track = new Track(Track::kKindInstrument, 0, instrument, song, false);
    track->SetName(trackName);
    if (PhraseController* join = variationCopy("Join Notes", {1.0f, 1.0f})) {
        track->InsertController(join, -1);
        track->InvalidateAll(true);
    }
    if (PhraseController* shift = variationCopy("Transpose", {float(transpose)})) {
        track->InsertController(shift, -1);
        track->InvalidateAll(true);
    }
    song->AppendTrack(track);
    return track;
}

// The end of the line that holds the leaf (the leaf's own end when it hangs under no line).
int32 lineEndOf(const SongFragment* leaf)
{
    // The climb starts at the leaf itself. A line at 4096 with length 2048 gives 6144 for each
    // leaf under it.
    for (const SongFragment* node = leaf; node != nullptr; node = node->parent) {
        if (node->depth == SongFragment::kLineDepth)
            return node->position + node->length;
    }
    return leaf->position + leaf->length;
}

} // namespace

// Returns the track's id, or 0 when the lock is not obtained. transpose and instrument count only
// when no track has the name yet: a track that is found keeps its own.
int32 Song::AddChordTrack(const char* trackName, int32 transpose, int32 start, int32 end, bool toLineEnd,
    bool phraseFlag, const Instrument* instrument)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    const char* wanted = trackName != nullptr ? trackName : "";
    Track* track = nullptr;
    for (Track* candidate : tracks) {
        if (candidate->GetChannelName()->Equals(wanted)) {
            track = candidate;
            break;
        }
    }
    if (track != nullptr)
        track->RemovePhrasesInRange(start, end, true);
    else
        track = newChordTrack(this, wanted, transpose, instrument);

    TList<SongFragment*> leaves;
    CollectLeaves(leaves, nullptr);
    PhraseDef generator;
    LoadLibraryPhrase(kChordGenerator, kGeneratorGroup, &generator);
    int32 placedUpTo = 0;
    for (SongFragment* leaf : leaves) {
        // Stopping here relies on the leaves coming in order of position.
        if (leaf->position >= end)
            break;
        // A leaf that only reaches over start is kept, and its phrase begins at the leaf's own
        // position. The second test serves toLineEnd: in a line from 0 to 4096 with four chords of
        // 1024, the first phrase is 4096 long, so the chords at 1024, 2048 and 3072 are skipped.
        if (leaf->position + leaf->length <= start || leaf->position < placedUpTo)
            continue;
        const int32 length = toLineEnd ? lineEndOf(leaf) - leaf->position : leaf->length;
        auto* phrase = new PhraseInstance(&generator);
        if (phraseFlag)
            phrase->muted = 1;
        phrase->SetLength(length);
        // A refused phrase still belongs to this method. placedUpTo does not move, so with
        // toLineEnd the next chord of the line gets its own try.
        if (!track->InsertPhrase(phrase, leaf->position)) {
            delete phrase;
            continue;
        }
        placedUpTo = leaf->position + length;
    }
    return track->GetId();
}

void Song::RenderPhraseDefInScratchSong(const PhraseDef* source, PhraseDef* target, bool asChordNotes)
{
    // Each early return leaves target as it was. A length of zero would also give the scratch
    // chord no length, and the layout prunes parts without length.
    if (source == nullptr || target == nullptr || source->length <= 0)
        return;
    auto scratch = std::make_unique<Song>();
    scratch->SetName("tmp");
    scratch->filePath = "";
    SongFragment* root = scratch->GetRootFragment();
    auto* part = new SongFragment;
    root->AddChild(part);
    auto* line = new SongFragment;
    part->AddChild(line);
    auto* chord = new SongFragment;
    chord->chord.SetMajorTriad();
    chord->length = source->length;
    chord->tempo = -1.0f;
    line->AddChild(chord);
    root->tempo = SongFragment::kDefaultTempo;
    root->timeSignature = Signature{4, 4};
    root->scale.SetMajor();
    root->scale.GetTonicChord(root->chord);
    scratch->MarkTreeChanged();
    scratch->UpdateTree();

    const InstrumentDB* library = InstrumentDB::Engine();
    Instrument piano;
    const Instrument* instrument = library != nullptr ? library->FindGeneralMIDIProgram(kPianoProgram) : nullptr;
    if (instrument == nullptr) {
        // Filled in locally when the library is absent or has no such program, so the track gets
        // an instrument either way.
        InstrumentDB::SetGeneralMIDIProgram(kPianoProgram, &piano);
        instrument = &piano;
    }
    Track* track = scratch->AddTrack(instrument, false);
    if (track == nullptr)
        return;
    auto* phrase = new PhraseInstance(source);
    if (!track->InsertPhrase(phrase, 0)) {
        delete phrase;
        return;
    }
    auto* chords = dynamic_cast<ChordDB*>(GetChordTypeLibrary());
    track->DetectChordsIntoSong(asChordNotes ? kChordNoteKind : kScaleDegreeKind, phrase, 0, chords);
    // The copy has to be made here: the phrase goes away with the scratch song on return.
    target->CopyFrom(*phrase->GetPhraseDef(), false);
}
