// Track: rendering the dirty range against the song's chords: which phrases a range renders,
// the rebuild callback, audio tracks, a refused lock, chord-relative notes across fragments,
// the next phrase's note handed to a generator, automatic regeneration, and the upkeep calls.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "core/PThread.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// The root counts semitones up from C, so 0, 5 and 7 give the C, F and G of the song below.
BasicChord triad(int32 root)
{
    BasicChord chord;
    chord.SetTriad(root, false);
    return chord;
}

// One line of C, F and G over 512 ticks each, in C major.
class RenderSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds one line of three fragments, so ChordOf with a last index of 0, 1 and 2 reaches
        // the chords at ticks 0, 512 and 1024. The chords are set before UpdateTree, and the track
        // is added once the tree is up to date.
        BuildSong(song, {{{512, 512, 512}}});
        SongFragment* root = song.GetRootFragment();
        root->scale.SetMajorOrMinor(0, false);
        root->chord = triad(0);
        ChordOf(song, 0, 0, 1)->chord = triad(5);
        ChordOf(song, 0, 0, 2)->chord = triad(7);
        song.UpdateTree();
        track = AddPlainTrack(song);
    }

    // Pitch classes of the rendered notes, in order.
    static std::vector<int32> pitchClasses(const PhraseInstance& phrase)
    {
        // Taking each pitch modulo 12 drops the octave, so a test can name the chord root it
        // expects without fixing the register the voicing picks.
        std::vector<int32> classes;
        for (const PhraseNoteEvent& event : phrase.workingNotes.events)
            classes.push_back(event.note_rendered % 12);
        return classes;
    }

    // Declared before the song, so it is constructed first and destroyed last, and the chord types
    // are there for the song's whole life.
    TestChordTypes chordTypes;
    Song song;
    // Null until SetUp has added the track to the song. The fixture never deletes it.
    Track* track = nullptr;
};

} // namespace

// The range 100 to 300 is widened to whole quarter notes of 256 ticks, giving 0 to 512. The phrase
// from -256 to 0 still counts because it ends right where that range starts, while the one
// starting at 512 does not. The phrase at 256 is rendered although it holds only 44 ticks of the
// range asked for.
TEST_F(RenderSong, ADirtyRangeRendersThePhrasesOfItsQuarterNotes)
{
    struct Case {
        int32 position;
        bool rendered;
    } cases[] = {{-512, false}, {-256, true}, {0, true}, {256, true}, {512, false}, {1024, false}};
    std::vector<PhraseInstance*> phrases;
    for (const Case& c : cases)
        phrases.push_back(ChordRootPhrase(*track, c.position, 256));
    // Clears what putting the phrases in may have marked, so that the range under test starts
    // afresh and does not merge with an older, wider one.
    track->dirty = false;
    track->InvalidateRange(100, 300, false);
    track->RenderDirty();
    EXPECT_FALSE(track->dirty);
    // A phrase that was passed over still has an empty working list, so the note count tells
    // whether it was rendered.
    for (size_t i = 0; i < phrases.size(); ++i)
        EXPECT_EQ(phrases[i]->workingNotes.CountEvents() > 0, cases[i].rendered) << "at " << cases[i].position;
}

namespace {

struct RebuildSeen {
    std::vector<std::pair<int32, int32>> ranges;
};

// The data pointer comes back as it was handed to SetRebuildCallback, so it must point to a
// RebuildSeen that is still alive.
void recordRebuild(int32 from, int32 to, Track*, void* data)
{
    static_cast<RebuildSeen*>(data)->ranges.emplace_back(from, to);
}

} // namespace

TEST_F(RenderSong, TheRebuildCallbackHearsOfFullRebuildsOnly)
{
    // The callback is set on the class and not on one track, so it would outlive this test. It is
    // taken off again before the ASSERT below, which can leave the function early while this local
    // goes out of scope.
    RebuildSeen seen;
    Track::SetRebuildCallback(recordRebuild, &seen);
    track->dirty = false;
    track->InvalidateRange(0, 1000, false);
    // Asks for a full rebuild, but 100 to 200 lies inside the dirty 0 to 1000, so the request is
    // dropped and the render that follows stays silent.
    track->InvalidateRange(100, 200, true);
    EXPECT_FALSE(track->fullRebuild) << "a range inside the dirty one changes nothing";
    track->RenderDirty();
    EXPECT_TRUE(seen.ranges.empty());
    // The render has cleared the dirty state, so this range starts a new one and its full flag
    // counts. The callback gets the widened range: 300 goes down to 256 and 700 up to 768.
    track->InvalidateRange(300, 700, true);
    track->RenderDirty();
    Track::SetRebuildCallback(nullptr, nullptr);
    ASSERT_EQ(seen.ranges.size(), 1u);
    EXPECT_EQ(seen.ranges[0], std::make_pair(256, 768));
}

// Such a track's RenderDirty puts the phrases in order of position and goes no further: no notes
// are rendered and the dirty flag is not cleared. The phrases are put in against their order in
// time, and needsSort is set by hand so that there is sorting to do.
TEST_F(RenderSong, AnAudioTrackOnlySortsAndStaysDirty)
{
    Track* audio = AddPlainTrack(song, Track::kKindAudio);
    ChordRootPhrase(*audio, 512, 256);
    PhraseInstance* early = ChordRootPhrase(*audio, 0, 256);
    audio->needsSort = true;
    audio->InvalidateAll(false);
    audio->RenderDirty();
    EXPECT_EQ(audio->phrases.ItemAt(0), early);
    EXPECT_TRUE(audio->dirty);
    EXPECT_EQ(early->workingNotes.CountEvents(), 0);
}

// A refused render must not clear the dirty flag, since the flag is what makes the next call do
// the work. Once the lock is no longer bound, the same call renders both roots of the 512-tick
// phrase without a new invalidation.
TEST_F(RenderSong, ARenderRefusedOnAnotherThreadLeavesTheTrackDirty)
{
    PhraseInstance* phrase = ChordRootPhrase(*track, 0, 512);
    track->InvalidateAll(false);
    // The player's thread holds the song.
    song.lock.SetBoundThread(CurrentThreadId() + 1000);
    track->RenderDirty();
    EXPECT_TRUE(track->dirty);
    EXPECT_EQ(phrase->workingNotes.CountEvents(), 0);
    // Binding to 0 frees the lock from the other thread, so the second RenderDirty gets it.
    song.lock.SetBoundThread(0);
    track->RenderDirty();
    EXPECT_FALSE(track->dirty);
    EXPECT_EQ(phrase->workingNotes.CountEvents(), 2);
}

// The phrase crosses all three fragments and has a root every 256 ticks, six in all. Two fall in
// each fragment: 0 and 256 sound C, 512 and 768 sound F, 1024 and 1280 sound G. The roots rise in
// pitch, so the track's lowest and highest notes are the first and the last event.
TEST_F(RenderSong, AChordPhraseSoundsEachPartInItsOwnChord)
{
    PhraseInstance* phrase = ChordRootPhrase(*track, 0, 1536);
    track->InvalidateAll(false);
    track->RenderDirty();
    EXPECT_EQ(pitchClasses(*phrase), (std::vector<int32>{0, 0, 5, 5, 7, 7}));
    EXPECT_EQ(track->lowestNote, phrase->workingNotes.events[0].note_rendered);
    EXPECT_EQ(track->highestNote, phrase->workingNotes.events[5].note_rendered);

    // The editor's quick render of the notes it edits (the base notes) sounds the same.
    track->RenderPhrases(0, 1536, false);
    // The quick render writes its pitches into baseNotes, so they are read from there and not from
    // workingNotes, which still hold the result of RenderDirty.
    std::vector<int32> baseClasses;
    for (const PhraseNoteEvent& event : phrase->baseNotes.events)
        baseClasses.push_back(event.note_rendered % 12);
    EXPECT_EQ(baseClasses, (std::vector<int32>{0, 0, 5, 5, 7, 7}));
    EXPECT_FALSE(track->dirty) << "the quick render leaves the dirty state as it is";
}

// The phrase covers -256 to 0, where no fragment lies. Its single root takes the C of the fragment
// at 0 and is not left unrendered.
TEST_F(RenderSong, APhraseBeforeTheSongRendersAgainstItsFirstChord)
{
    PhraseInstance* phrase = ChordRootPhrase(*track, -256, 256);
    track->InvalidateAll(false);
    track->RenderDirty();
    EXPECT_EQ(pitchClasses(*phrase), (std::vector<int32>{0}));
}

namespace {

// Carries what the generator was told from recordNextNote out to the test. It is cleared before
// each case, so a generator that was not called leaves it empty and the comparison fails.
std::vector<int32> gNextTags;

// Stands in for a generator: it writes no notes and just copies the four look-ahead tags, in the
// order note, flags, index, steps that the expected lists below use.
void recordNextNote(PhraseController*, PhraseApplyTarget, HarmonyContext* harmony)
{
    gNextTags = {harmony->GetTagInt(HarmonyContext::kNextNote), harmony->GetTagInt(HarmonyContext::kNextFlags),
        harmony->GetTagInt(HarmonyContext::kNextIndex), harmony->GetTagInt(HarmonyContext::kNextSteps)};
}

} // namespace

TEST_F(RenderSong, TheLookAheadTellsTheGeneratorTheNextPhrasesFirstNote)
{
    // NeedsSuccessor is what asks for the look-ahead, and NeedsRegeneration makes the render call
    // the generator at all.
    const uint32 flags = PhraseDefFlags::Generator | PhraseDefFlags::NeedsSuccessor | PhraseDefFlags::NeedsRegeneration;
    PhraseInstance* generated = PutPhrase(*track, 0, 512, flags);
    auto* generator = new PhraseController;
    generator->apply = recordNextNote;
    // The definition takes ownership of the generator here, so the raw pointer must not be deleted
    // by the test.
    generated->def.generator.reset(generator);

    // An absolute note has its pitch as its index, which is why 67 appears twice in the first
    // case. With no note to report, the tags read 60 with no flags, index 0 and no steps.
    struct Case {
        const char* what;
        bool withNote;
        std::vector<int32> tags;
    } cases[] = {
        {"the next phrase's first note", true, {67, int32(NOTE_ABSOLUTE | NOTE_HAS_SOURCE), 67, 0}},
        {"a next phrase without notes", false, {60, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PhraseInstance* next = PutPhrase(*track, 512, 512);
        if (c.withNote) {
            PhraseNoteEvent event;
            event.Set(0, 128, 67, 100);
            next->def.notes.AppendEvent(event);
            next->def.notes.len = 512;
        }
        gNextTags.clear();
        // Set again for each case, so that the generator also runs in the second one, after a
        // render has already dealt with the first request.
        generated->def.flags |= PhraseDefFlags::NeedsRegeneration;
        track->InvalidateAll(false);
        track->RenderDirty();
        EXPECT_EQ(gNextTags, c.tags) << c.what;
        // The next case puts its own phrase at 512, so this one has to go first or there would be
        // two candidates for the successor.
        track->RemovePhrase(next, true, false);
    }
}

namespace {

// Writes a chord root at every beat of the phrase.
void generateChordRoots(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    PhraseNoteList& notes = phrase->def.notes;
    // Empties the list before filling it, so that a repeated regeneration replaces the notes and
    // does not add to them. A length of 512 gives notes at 0 and 256.
    notes.Reset(phrase->GetLength());
    for (int32 tick = 0; tick < phrase->GetLength(); tick += 256) {
        PhraseNoteEvent event;
        event.Init(tick, 128, 0, 0, 0, 0);
        notes.AppendEvent(event);
    }
}

} // namespace

// No RenderDirty is called here: StepAutoRegeneration has to generate the notes and also render
// them. Clearing dirty beforehand means a track still dirty afterwards was left so by the step
// itself. The phrase lies over the F fragment, hence two notes of class 5.
TEST_F(RenderSong, AutomaticRegenerationLeavesTheTrackRendered)
{
    PhraseInstance* phrase = PutPhrase(*track, 512, 512, PhraseDefFlags::Generator);
    auto* generator = new PhraseController;
    generator->apply = generateChordRoots;
    phrase->def.generator.reset(generator);
    phrase->autoRegeneration = PhraseInstance::AutoRegeneration::Enabled | PhraseInstance::AutoRegeneration::KeepShape;
    track->dirty = false;
    ASSERT_TRUE(phrase->StepAutoRegeneration(true));
    EXPECT_FALSE(track->dirty);
    EXPECT_EQ(pitchClasses(*phrase), (std::vector<int32>{5, 5}));
}

// The 0x100 bit is taken off before the name is looked up: 0x10D is 0x100 plus 13 and gets the
// name of 13, and 0x108 is reported as 8. The known numbers have a gap at 8, and 0 and 21 lie just
// outside them.
TEST(TrackRenderUpkeep, RoutingConditionNames)
{
    struct Case {
        int32 kind;
        const char* name;
    } cases[] = {
        {1, "For notes below ... transpose up"},
        {7, "Forward rendered chord notes to track"},
        {20, "Forward notes on weak beats to track"},
        {0x10D, "Forward notes below velocity ... to track"},
        {8, "Unknown condition 8"},
        {0x108, "Unknown condition 8"},
        {0, "Unknown condition 0"},
        {21, "Unknown condition 21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Track::GetRoutingConditionName(c.kind).String()), c.name) << c.kind;
}

TEST_F(RenderSong, FreezingKeepsOnlyTheExpressionVariation)
{
    ChordRootPhrase(*track, 0, 512);
    // Starts from an empty list, so that the count of one after freezing speaks for the three
    // controllers added here alone.
    track->controllers.MakeEmpty();
    for (const char* name : {"Expression", "Transpose", "Staccato-Legato"}) {
        auto* controller = new PhraseController;
        controller->name = name;
        controller->flags |= PhraseControllerFlags::Bypassed;
        track->controllers.Add(controller);
    }
    track->FreezeAllPhrases(false);
    ASSERT_EQ(track->controllers.Count(), 1);
    EXPECT_EQ(std::string(track->controllers.ItemAt(0)->name.String()), "Expression");
    EXPECT_TRUE(track->controllersChanged);
    EXPECT_TRUE(track->fullRebuild);
}

// The phrase has two marked notes and the call returns 1, so the result is not a count of notes.
TEST_F(RenderSong, ForwardedMarksAreCleared)
{
    PhraseInstance* phrase = ChordRootPhrase(*track, 0, 512);
    track->InvalidateAll(false);
    track->RenderDirty();
    for (PhraseNoteEvent& event : phrase->workingNotes.events)
        event.flags |= 0x1000000;
    EXPECT_EQ(track->ClearForwardedMarks(), 1);
    for (const PhraseNoteEvent& event : phrase->workingNotes.events)
        EXPECT_EQ(event.flags & 0x1000000, 0u);
}

namespace {

// Gives a phrase with a single absolute note at its start, so its rendered pitch moves when the
// phrase is transposed and not because of the chord beneath it.
PhraseInstance* absoluteNotePhrase(Track& track, int32 position, int32 length, int32 note)
{
    PhraseInstance* phrase = PutPhrase(track, position, length);
    phrase->def.length = length;
    PhraseNoteEvent event;
    event.Set(0, 64, note, 100);
    phrase->def.notes.AppendEvent(event);
    phrase->def.notes.len = length;
    return phrase;
}

} // namespace

// The follower starts on 60 at tick 1024. With 48 and 80 the distances are 12 and 20, so it moves
// down towards the earlier phrase. With 44 and 72 they are 16 and 12, so it moves up. With 48 and
// 72 both are 12, and the later phrase wins because its index is closer to the follower's.
TEST_F(RenderSong, AutoTranspositionFollowsTheNearestOfThePhrasesEndingWhereItStarts)
{
    struct Case {
        const char* what;
        int32 earlierNote;
        int32 laterNote;
        bool goesUp;
    } cases[] = {
        {"the earlier one is nearer", 48, 80, false},
        {"the later one is nearer", 44, 72, true},
        {"a tie goes to the nearest index", 48, 72, true},
    };
    for (const Case& c : cases) {
        // Removes the phrases of the case before, which would otherwise end at 1024 too and take
        // part in the choice.
        track->phrases.MakeEmpty();
        // Both end at 1024; a third ends elsewhere.
        absoluteNotePhrase(*track, 0, 256, 100);
        absoluteNotePhrase(*track, 512, 512, c.earlierNote);
        absoluteNotePhrase(*track, 768, 256, c.laterNote);
        PhraseInstance* follower = absoluteNotePhrase(*track, 1024, 256, 60);
        follower->autoTransposeMode = 2;
        track->InvalidateAll(false);
        track->RenderDirty();
        const int32 note = follower->workingNotes.events[0].note_rendered;
        EXPECT_EQ(note > 60, c.goesUp) << c.what << ": " << note;
        // The check above also holds for an unmoved 60 when the follower should go down, so this
        // one makes sure that it moved.
        EXPECT_NE(note, 60) << c.what;
    }
}

namespace {

// The intervals are counted from the root, which is set on its own afterwards. The two kinds
// differ in the third alone: 0, 3, 7, 10 when minor and 0, 4, 7, 10 otherwise.
BasicChord seventh(int32 root, bool minor)
{
    BasicChord chord;
    chord.SetNotes(minor ? "m7" : "7", 0, minor ? 3 : 4, 7, 10, 255, 255, 255);
    chord.root = int16(root);
    return chord;
}

// Chord notes with steps and semitones at every beat.
void generateChordFigures(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    PhraseNoteList& notes = phrase->def.notes;
    notes.Reset(phrase->GetLength());
    // One row per beat, wrapping after six. Over 1536 ticks each row is used once, two to a
    // fragment. The row with index 3, a fourth chord note, lands at tick 1024, where the test has
    // a seventh chord.
    const int32 figures[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 1, 0, 0}, {0, 0, 1, 1}, {3, 0, 0, 0}, {1, -1, 0, 0}};
    int32 i = 0;
    for (int32 tick = 0; tick < phrase->GetLength(); tick += 256, ++i) {
        const int32* figure = figures[i % 6];
        PhraseNoteEvent event;
        event.Init(tick, 128, figure[0], figure[1], figure[2], figure[3]);
        notes.AppendEvent(event);
    }
}

// Keeps tick and pitch alone, so two renders compare equal even if their velocities or note
// lengths differ.
std::vector<std::pair<int32, int32>> noteOns(const TFMIDIEventList& list)
{
    std::vector<std::pair<int32, int32>> ons;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        if (list.EventAt(i)->status == 0x90)
            ons.emplace_back(list.EventAt(i)->tick, list.EventAt(i)->data1);
    }
    return ons;
}

} // namespace

TEST_F(RenderSong, FrozenWithReexpressionTheNotesSoundTheSame)
{
    ChordOf(song, 0, 0, 1)->chord = seventh(9, true);
    ChordOf(song, 0, 0, 2)->chord = seventh(7, false);
    // SetUp has already updated the tree with the triads, so the new chords are announced as a
    // change before it is updated again.
    song.MarkTreeChanged();
    song.UpdateTree();
    PhraseInstance* phrase = PutPhrase(*track, 0, 1536, PhraseDefFlags::Generator | PhraseDefFlags::NeedsRegeneration);
    auto* generator = new PhraseController;
    generator->apply = generateChordFigures;
    phrase->def.generator.reset(generator);
    TFMIDIEventList list;
    track->InvalidateAll(false);
    // Brings the dirty phrase up to date by itself, generator included, so no RenderDirty is
    // needed before it.
    track->RenderMIDIEvents(0, 1536, &list, false);
    const auto generated = noteOns(list);
    // Stops here if notes are missing, since two empty lists would agree below and prove nothing.
    ASSERT_EQ(generated.size(), 6u);

    track->FreezeAllPhrases(true);
    ASSERT_FALSE(phrase->def.IsGenerator());
    // The same list is filled again and must hold this render's notes alone, or there would be
    // twelve. They now come from the phrase's stored notes, as it is no longer a generator.
    track->RenderMIDIEvents(0, 1536, &list, false);
    EXPECT_EQ(noteOns(list), generated);
}

namespace {

// Every field of the rendered notes, their classes against the harmony too, with the list's
// length.
std::vector<uint8> renderedRecord(const PhraseInstance& phrase)
{
    PBuffer buffer;
    // The length goes in first, so lists with the same events but different lengths do not compare
    // equal.
    buffer.AddInt32(phrase.workingNotes.len);
    for (const PhraseNoteEvent& event : phrase.workingNotes.events) {
        event.Write(buffer);
        for (const uint8 value : {event.note_class, event.class_index, event.interval_degree, event.interval_accidental})
            buffer.AddUInt8(value);
    }
    // Copies just the bytes written so far, up to the buffer's position, because the buffer ends
    // with this function.
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// A variation applied before the spans render: each note one tick longer.
void lengthenEveryNote(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    // Does nothing for a target without an instance. It changes the working notes and leaves the
    // definition's own notes alone.
    if (PhraseInstance* phrase = target.Instance()) {
        for (PhraseNoteEvent& event : phrase->workingNotes.events)
            event.length += 1;
    }
}

// How the phrase of renderOverFragments stands.
struct SpanPhrase {
    // With a variation that lengthens every note before the spans render.
    bool lengthened = false;
    // Voiced with doublings of its chord notes an octave up and down.
    bool doubled = false;
    // Handed to the phrase's transposeAmount; 0 leaves the pitches where they are.
    int32 transposition = 0;
};

// A song of one line whose chord fragments all hold C major in C major, with one track
// holding the phrase; the phrase rendered.
std::vector<uint8> renderOverFragments(const std::vector<int32>& fragments, const PhraseNoteList& notes,
    const SpanPhrase& how)
{
    // Song, track and phrase are built anew on each call and are gone when it returns, so nothing
    // carries over between the two renders compared. The result is plain bytes for that reason,
    // not a pointer to the phrase.
    TestChordTypes chordTypes;
    Song song;
    BuildSong(song, {{fragments}});
    SongFragment* root = song.GetRootFragment();
    root->scale.SetMajorOrMinor(0, false);
    root->chord = triad(0);
    for (int32 i = 0; i < int32(fragments.size()); ++i)
        ChordOf(song, 0, 0, i)->chord = triad(0);
    song.UpdateTree();
    Track* track = AddPlainTrack(song);
    // The phrase is as long as its note list, so the fragments passed in must add up to notes.len
    // for it to lie wholly within the song.
    PhraseInstance* phrase = PutPhrase(*track, 0, notes.len);
    phrase->def.length = notes.len;
    phrase->def.notes = notes;
    if (how.doubled) {
        phrase->voicingSource = 0;
        phrase->voicingKind = 2;
        phrase->voicingText = "Doubled@0,1,-1;0;0,2";
    }
    phrase->transposeAmount = how.transposition;
    if (how.lengthened) {
        auto* variation = new PhraseController;
        variation->apply = lengthenEveryNote;
        phrase->variations.Add(variation);
    }
    track->InvalidateAll(false);
    track->RenderDirty();
    return renderedRecord(*phrase);
}

} // namespace

// A phrase inside one fragment renders its notes on without keeping them aside (and without
// rendering them twice when nothing changed them); over three fragments of the same chord
// each span starts again from them. Random phrases of chord notes, scale degrees and
// absolute notes, with ties, deleted events and lists out of start order, come out alike
// both ways, classes included; so do they with a variation that changes the notes before
// the spans render (which the one fragment then keeps aside too), with doublings of the
// voicing and transposed.
TEST(TrackRenderSpans, OneFragmentRendersAsSpansOfTheSameChordDo)
{
    // The fixed seed makes the rounds the same on each run, so the round number in a failure
    // message leads back to the same notes.
    std::mt19937 random(31);
    for (int32 round = 0; round < 300; ++round) {
        PhraseNoteList notes(1536);
        // Draws 0 to 39 events, so empty lists are tried too.
        for (int32 i = int32(random() % 40); i > 0; --i) {
            const int32 start = int32(random() % 1536);
            // Lengths of 1 to 700 let a note cross one or two fragment borders, or run past the
            // phrase's end: a start of 1500 with length 700 reaches 2200.
            const int32 length = 1 + int32(random() % 700);
            PhraseNoteEvent event;
            switch (random() % 4) {
            case 0:
                event.Init(start, length, int32(random() % 5) - 1, int32(random() % 3) - 1, 0, int32(random() % 3) - 1);
                break;
            case 1:
                event.Init(start, length, int32(random() % 9), int32(random() % 3) - 1, int32(random() % 3) - 1);
                break;
            case 2:
                event.Set(start, length, 30 + int32(random() % 70), 1 + int32(random() % 127));
                break;
            default:
                event.Set(start, length, 60, 90);
                // Assigns and does not add the flag, so the flags that Set gave the event are
                // replaced.
                event.flags = NOTE_DELETED;
                break;
            }
            notes.AppendEvent(event);
        }
        // About a third of the lists stay in the random order in which they were drawn.
        if (random() % 3 != 0)
            notes.SortEvents();
        SpanPhrase how;
        // The periods 2, 3 and 5 share no factor, so each combination of the three settings comes
        // up within 30 rounds. Round 7 is the first with all of them: 7 % 2 is 1, 7 % 3 is 1 and 7
        // % 5 is 2.
        how.lengthened = round % 2 == 1;
        how.doubled = round % 3 == 1;
        // Gives -4 to 4, with 0 possible. The number is drawn in these rounds alone, so changing
        // the condition also changes the notes of the rounds that follow.
        how.transposition = round % 5 == 2 ? int32(random() % 9) - 4 : 0;
        const std::vector<uint8> spans = renderOverFragments({512, 512, 512}, notes, how);
        const std::vector<uint8> whole = renderOverFragments({1536}, notes, how);
        ASSERT_EQ(whole, spans) << "round " << round;
    }
}
