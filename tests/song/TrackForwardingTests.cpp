// Track: note forwarding: folding notes by octaves, the tests of the forwarding kinds, each
// note forwarded once, the forwarded phrase of a target, rules aimed at their own track or at
// missing tracks, and the forwarded notes leaving with their track.
#include <gtest/gtest.h>

#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Rules on a source track are checked by rendering it and reading what arrives on other tracks.
// The fixture builds a song with three tracks; a test puts a phrase on the source, adds rules and
// calls render(). Forwarded notes are then read from the phrase named "Forwarded" on the target,
// folded notes from the working notes of the source's own phrase. Rules name their target by track
// id, so the ids are set before rendering.
struct Note {
    int32 start;
    int32 note;
};

class ForwardingSong : public ::testing::Test {
protected:
    void SetUp() override { shape(Signature{4, 4}); }

    void shape(Signature signature)
    {
        ShapeSong(song, 4096, signature);
        source = AddPlainTrack(song);
        source->id = 1;
        target = AddPlainTrack(song);
        target->id = 2;
        other = AddPlainTrack(song);
        other->id = 3;
    }

    // Note starts are relative to the phrase: a start of 256 in a phrase at 512 is tick 768 of the
    // song.
    PhraseInstance* notesAt(int32 position, const std::vector<Note>& notes)
    {
        PhraseInstance* phrase = PutPhrase(*source, position, 2048);
        phrase->def.length = 2048;
        for (const Note& n : notes) {
            PhraseNoteEvent event;
            event.Set(n.start, 64, n.note, 100);
            phrase->def.notes.AppendEvent(event);
        }
        phrase->def.notes.len = 2048;
        return phrase;
    }

    // Rules are appended, and the order of the calls matters because a note goes to the first rule
    // that matches it.
    void addRule(uint8 kind, int32 value1, int32 value2, int32 targetId)
    {
        RoutingRule rule;
        rule.kind = kind;
        rule.value1 = value1;
        rule.value2 = value2;
        rule.targetTrackId = targetId;
        source->routing.Add(rule);
    }

    // The invalidation comes first so that a repeated call renders the phrases again although
    // nothing on the track has changed.
    void render()
    {
        source->InvalidateAll(false);
        source->RenderDirty();
    }

    static PhraseInstance* forwardedIn(const Track& track)
    {
        for (PhraseInstance* phrase : track.phrases) {
            if (phrase->def.name.Equals("Forwarded"))
                return phrase;
        }
        return nullptr;
    }

    // The list is empty both when the track has no forwarded phrase and when that phrase holds no
    // notes, so a test expecting no notes has to check forwardedIn() as well.
    static std::vector<int32> forwardedNotes(const Track& track)
    {
        std::vector<int32> notes;
        if (PhraseInstance* phrase = forwardedIn(track)) {
            for (const PhraseNoteEvent& event : phrase->def.notes.events)
                notes.push_back(event.note_rendered);
        }
        return notes;
    }

    // Takes the first phrase of the source without a check, so a phrase must have been placed and
    // rendered before.
    std::vector<int32> renderedNotes() const
    {
        std::vector<int32> notes;
        for (const PhraseNoteEvent& event : source->phrases.ItemAt(0)->workingNotes.events)
            notes.push_back(event.note_rendered);
        return notes;
    }

    Song song;
    Track* source = nullptr;
    Track* target = nullptr;
    Track* other = nullptr;
};

} // namespace

TEST_F(ForwardingSong, FoldingByOctaves)
{
    // Kind 1 raises notes below the value by octaves and kind 2 lowers notes above it; the value
    // itself stays. With 48, 40 becomes 52 and 36 becomes 48. With 72, 85 needs two steps, to 73
    // and then 61.
    struct Case {
        uint8 kind;
        int32 value;
        std::vector<int32> notes;
        std::vector<int32> folded;
    } cases[] = {
        {1, 48, {40, 36, 48}, {52, 48, 48}},
        {2, 72, {85, 84, 73}, {61, 72, 61}},
    };
    for (const Case& c : cases) {
        // renderedNotes() reads phrase 0, which would still be the previous case's phrase if the
        // track were not emptied.
        source->phrases.MakeEmpty();
        source->routing = TArray<RoutingRule>();
        std::vector<Note> notes;
        for (size_t i = 0; i < c.notes.size(); ++i)
            notes.push_back({int32(i) * 256, c.notes[i]});
        notesAt(0, notes);
        // No track has the id -1: folding changes the notes on the source itself and needs no
        // target.
        addRule(c.kind, c.value, 0, -1);
        render();
        EXPECT_EQ(renderedNotes(), c.folded) << "kind " << int(c.kind);
    }
}

TEST_F(ForwardingSong, TheTestsOfTheForwardingKinds)
{
    // The range includes both bounds, while below and above exclude their value. The mask 0x11 has
    // bits 0 and 4 set: 48 % 12 is 0 and 64 % 12 is 4, but 67 % 12 is 7 and is not forwarded.
    // Notes 10 ticks apart count as sounding together, notes 20 apart do not. In 4/4 the starts 0,
    // 512 and 1024 are strong and 256 is weak.
    struct Case {
        const char* what;
        uint8 kind;
        int32 value1;
        int32 value2;
        std::vector<Note> notes;
        std::vector<int32> forwarded;
    } cases[] = {
        {"a note range", 5, 60, 64, {{0, 60}, {256, 64}, {512, 65}}, {60, 64}},
        {"below", 3, 60, 0, {{0, 59}, {256, 60}}, {59}},
        {"above", 4, 60, 0, {{0, 60}, {256, 61}}, {61}},
        {"pitch classes C and E", 16, 0x11, 0, {{0, 48}, {256, 64}, {512, 67}}, {48, 64}},
        {"polyphonic, 10 ticks apart", 17, 0, 0, {{0, 60}, {10, 64}, {512, 67}}, {60, 64}},
        {"polyphonic, 20 ticks apart", 17, 0, 0, {{0, 60}, {20, 64}}, {}},
        {"monophonic", 18, 0, 0, {{0, 60}, {10, 64}, {512, 67}}, {67}},
        {"strong beats in 4/4", 19, 0, 0, {{0, 60}, {256, 62}, {512, 64}, {1024, 65}}, {60, 64, 65}},
        {"weak beats in 4/4", 20, 0, 0, {{0, 60}, {256, 62}, {512, 64}}, {62}},
        {"rendered chord notes of degree 0", 7, -1, 0, {{0, 60}}, {}},
        {"kind 8", 8, 0, 0, {{0, 60}}, {}},
    };
    for (const Case& c : cases) {
        source->phrases.MakeEmpty();
        source->routing = TArray<RoutingRule>();
        notesAt(0, c.notes);
        addRule(c.kind, c.value1, c.value2, 2);
        render();
        ASSERT_NE(forwardedIn(*target), nullptr) << c.what << ": the forwarded phrase is made";
        // The target is not emptied between cases, so a note left over from an earlier case would
        // show here, above all where no notes are expected.
        EXPECT_EQ(forwardedNotes(*target), c.forwarded) << c.what;
    }
    PhraseInstance* forwarded = forwardedIn(*target);
    // The forwarded phrase spans the whole song, 0 to 4096, although the source phrase covers just
    // 2048 ticks.
    EXPECT_EQ(forwarded->GetPosition(), 0);
    EXPECT_EQ(forwarded->GetLength(), 4096);
    EXPECT_EQ(forwarded->forwardTrackId, 1);
    EXPECT_EQ(target->CountPhrases(), 1) << "one forwarded phrase per source track";
}

TEST(ForwardingStrongBeats, OnlyTheBarStartInThreeFour)
{
    Song song;
    ShapeSong(song, 4096, Signature{3, 4});
    song.MarkTreeChanged();
    song.UpdateTree();
    // Tick 1000 lies in the second bar, 768 to 1535, so this confirms that 3/4 holds beyond the
    // first bar before the beats are judged by it.
    ASSERT_EQ(song.GetSignatureAt(1000).numerator, 3);
    Track* source = AddPlainTrack(song);
    source->id = 1;
    Track* target = AddPlainTrack(song);
    target->id = 2;
    PhraseInstance* phrase = PutPhrase(*source, 0, 2048);
    phrase->def.length = 2048;
    // A bar of 3/4 has 768 ticks, so 0 and 768 open bars. The start 512, strong in 4/4, is an
    // inner beat here and its note 64 must not arrive.
    for (const Note& n : std::vector<Note>{{0, 60}, {256, 62}, {512, 64}, {768, 65}}) {
        PhraseNoteEvent event;
        event.Set(n.start, 64, n.note, 100);
        phrase->def.notes.AppendEvent(event);
    }
    phrase->def.notes.len = 2048;
    RoutingRule rule;
    rule.kind = 19;
    rule.targetTrackId = 2;
    source->routing.Add(rule);
    source->InvalidateAll(false);
    source->RenderDirty();
    ASSERT_EQ(target->CountPhrases(), 1);
    std::vector<int32> notes;
    for (const PhraseNoteEvent& event : target->GetPhrase(0)->def.notes.events)
        notes.push_back(event.note_rendered);
    EXPECT_EQ(notes, (std::vector<int32>{60, 65}));
}

TEST_F(ForwardingSong, ANoteGoesToTheFirstMatchingRuleOnly)
{
    notesAt(512, {{0, 60}, {256, 72}});
    // Note 60 matches both rules and goes to track 2 because the rule below 70 was added first; 72
    // fails that rule and falls through to the full range of track 3.
    addRule(3, 70, 0, 2);
    addRule(5, 0, 127, 3);
    render();
    EXPECT_EQ(forwardedNotes(*target), (std::vector<int32>{60}));
    EXPECT_EQ(forwardedNotes(*other), (std::vector<int32>{72}));
    EXPECT_EQ(forwardedIn(*target)->def.notes.events[0].start, 512) << "starts made absolute";

    render();
    EXPECT_EQ(forwardedNotes(*target), (std::vector<int32>{60})) << "every render refills the phrase";
}

TEST_F(ForwardingSong, ARuleAimedAtItsOwnTrackForwardsNothing)
{
    notesAt(0, {{0, 60}});
    addRule(5, 0, 127, 1);
    render();
    // The second render would meet a forwarded phrase that the first had left on the source.
    render();
    EXPECT_EQ(source->CountPhrases(), 1);
    EXPECT_EQ(forwardedIn(*source), nullptr);
}

TEST_F(ForwardingSong, TargetsSkipFoldingRulesAndMissingTracks)
{
    // The rules yield, in order: nothing for the folding rule even though it names track 2, other,
    // nothing for the unknown id 99, target, other. The list follows rule order and keeps
    // duplicates.
    addRule(1, 48, 0, 2);
    addRule(5, 0, 127, 3);
    addRule(4, 0, 0, 99);
    addRule(19, 0, 0, 2);
    addRule(3, 0, 0, 3);
    TList<Track*> targets;
    source->GetRoutingTargets(targets);
    ASSERT_EQ(targets.Count(), 3);
    EXPECT_EQ(targets.ItemAt(0), other);
    EXPECT_EQ(targets.ItemAt(1), target);
    EXPECT_EQ(targets.ItemAt(2), other);
}

TEST_F(ForwardingSong, ForwardedPhrasesCollapseAndLeaveWithTheirTrack)
{
    notesAt(0, {{0, 60}});
    addRule(5, 0, 127, 2);
    render();
    ASSERT_EQ(target->CountPhrases(), 1);
    // The reset leaves the phrase on the target with length 0; it is gone after the two cleanup
    // calls that follow.
    target->ResetForwardedPhrasesFrom(source);
    EXPECT_EQ(forwardedIn(*target)->GetLength(), 0);
    target->CollapseEmptyForwardedPhrases();
    target->DeleteInvalidRoutingPhrases();
    EXPECT_EQ(target->CountPhrases(), 0);

    render();
    ASSERT_EQ(target->CountPhrases(), 1);
    // 1 is the id given to the source. The caller owns the detached track and deletes it, so
    // source must not be used after this line.
    delete song.DetachTrack(1);
    EXPECT_EQ(target->CountPhrases(), 0) << "the notes the track forwarded leave with it";
}
