// Track: the morph pass of a deferred Phrase Morpher. Where it starts, its notes are kept below
// the pitch that its neighbours' highest notes give there; its own transposition and the
// track's dirty state are left as they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "music/generators/bodies/PhraseCombiners.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// A morph kept below the pitch its neighbours give.
constexpr uint32 kMorphsBelowLimit = 0x10000;
constexpr uint32 kDeferredMorpher
    = TrackPhraseFlags::PhraseMorpher | kMorphsBelowLimit | PhraseDefFlags::RenderDeferred;
constexpr int32 kOwnAmount = 2;
constexpr int32 kOwnMode = 3;

BasicChord triad(int32 root)
{
    BasicChord chord;
    chord.SetTriad(root, false);
    return chord;
}

// Absolute notes, one every 512 ticks.
PhraseInstance* notePhrase(Track& track, int32 position, int32 length, const std::vector<int32>& notes, uint32 flags)
{
    PhraseInstance* phrase = PutPhrase(track, position, length, flags);
    phrase->def.length = length;
    for (size_t i = 0; i < notes.size(); ++i) {
        PhraseNoteEvent event;
        event.Set(int32(i) * 512, 128, notes[i], 100);
        phrase->def.notes.AppendEvent(event);
    }
    phrase->def.notes.len = length;
    return phrase;
}

std::vector<int32> renderedNotes(const PhraseInstance& phrase)
{
    std::vector<int32> notes;
    for (const PhraseNoteEvent& event : phrase.workingNotes.events)
        notes.push_back(event.note_rendered);
    return notes;
}

} // namespace

TEST(TrackRenderMorph, AMorpherIsRenderedBelowThePitchItsNeighboursGive)
{
    // C, F, G and C over 512 ticks each, in C major. The morpher lies over F and G, between a
    // phrase whose highest note is 60 and one whose highest note is 72, starting a third of the
    // way from the one to the other: its limit is 64. Its own transposition (2) puts its notes
    // 2 above what it holds; the search, from no transposition, lowers it by semitones.
    struct Case {
        const char* what;
        std::vector<int32> notes;
        uint32 flags;
        bool absoluteChords;
        bool withTarget;
        std::vector<int32> rendered;
        // Otherwise its first option's curve is laid out by hand with both points.
        bool byInitializer = false;
        // The chord fragments: C, F, G and C, or (when false) C, F over the whole morpher and C.
        bool fourFragments = true;
    } cases[] = {
        {"above the limit in its first fragment", {70, 67}, kDeferredMorpher, false, true, {64, 61}},
        {"at the limit", {62, 67}, kDeferredMorpher, false, true, {64, 69}},
        {"above the limit only after its first fragment", {60, 80}, kDeferredMorpher, false, true, {62, 82}},
        {"rendered with the others", {70, 67}, kDeferredMorpher & ~PhraseDefFlags::RenderDeferred, false, true,
            {72, 69}},
        {"without the morph flag", {70, 67}, kDeferredMorpher & ~kMorphsBelowLimit, false, true, {72, 69}},
        {"on a track of absolute chords", {70, 67}, kDeferredMorpher, true, true, {72, 69}},
        {"without a phrase to morph to", {70, 67}, kDeferredMorpher, false, false, {72, 69}},
        {"made by its initializer", {70, 67}, kDeferredMorpher, false, true, {64, 61}, true},
        {"inside one fragment", {70, 67}, kDeferredMorpher, false, true, {64, 61}, false, false},
    };
    for (const Case& c : cases) {
        TestChordTypes chordTypes;
        Song song;
        const std::vector<int32> lengths = c.fourFragments ? std::vector<int32>{512, 512, 512, 512}
                                                           : std::vector<int32>{512, 1024, 512};
        const std::vector<int32> roots = c.fourFragments ? std::vector<int32>{0, 5, 7, 0} : std::vector<int32>{0, 5, 0};
        BuildSong(song, {{lengths}});
        SongFragment* root = song.GetRootFragment();
        root->scale.SetMajorOrMinor(0, false);
        for (int32 i = 0; i < int32(roots.size()); ++i)
            ChordOf(song, 0, 0, i)->chord = triad(roots[i]);
        song.UpdateTree();
        Track* track = AddPlainTrack(song);
        if (c.absoluteChords) {
            track->voicingSource = 0;
            track->voicingMode = 1;
        }
        notePhrase(*track, 0, 512, {60}, 0);
        PhraseInstance* morpher = notePhrase(*track, 512, 1024, c.notes, c.flags);
        morpher->def.generator = std::make_unique<PhraseController>();
        if (c.byInitializer) {
            InitializePhraseMorpher(&morpher->def);
        } else {
            PhraseController::Param* option = morpher->def.generator->AddParam(-1);
            option->curve.InsertPoint(0, 0.0f, 1, 0, false);
            option->curve.InsertPoint(1024, 1.0f, 1, 0, false);
        }
        if (c.withTarget)
            notePhrase(*track, 1536, 512, {72}, 0);
        track->ValidatePhrases();
        morpher->SetTranspose(kOwnAmount, kOwnMode, false);
        track->dirty = false;
        track->InvalidateRange(0, 2048, true);

        track->RenderDirty();
        EXPECT_EQ(renderedNotes(*morpher), c.rendered) << c.what;
        EXPECT_EQ(morpher->GetTransposeAmount(), kOwnAmount) << c.what;
        EXPECT_EQ(morpher->GetTransposeMode(), kOwnMode) << c.what;
        EXPECT_FALSE(track->dirty) << c.what;
        EXPECT_TRUE(track->fullRebuild) << c.what << ": as the invalidation left it";
        EXPECT_EQ(track->dirtyFrom, 0) << c.what;
        EXPECT_EQ(track->dirtyTo, 2048) << c.what;

        // Nothing of the pass carries over into the next render.
        track->InvalidateAll(false);
        track->RenderDirty();
        EXPECT_EQ(renderedNotes(*morpher), c.rendered) << c.what << ", rendered again";
    }
}
