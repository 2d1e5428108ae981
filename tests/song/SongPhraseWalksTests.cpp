// Song-wide walks over tracks and phrases: solo, automatic-regeneration counters, stored
// track values and heights, steps between tracks of one kind, resolving ghost-track and
// routing references after reading (damaged rings too), and the clock-based id.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/song/TrackPhraseFixtures.h"

TEST(SongPhraseWalks, SoloAndRegenerationWords)
{
    Song song;
    ShapeSong(song, 4096);
    Track* first = AddPlainTrack(song);
    Track* second = AddPlainTrack(song);
    EXPECT_FALSE(song.HasSoloTrack());
    second->solo.store(true);
    EXPECT_TRUE(song.HasSoloTrack());

    PhraseInstance* counting = PutPhrase(*first, 0, 512);
    PhraseInstance* other = PutPhrase(*second, 0, 512);
    // The word is read by bytes. Byte 1 is 0x45 and goes to the top byte, giving 0x45004581. The
    // other phrase has 0 in byte 1, so its top byte 0x12 is overwritten with 0 and 0x00340080
    // remains.
    counting->autoRegeneration = 0x00004581;
    other->autoRegeneration = 0x12340000 | 0x80;
    song.CopyPhraseFlagByte();
    EXPECT_EQ(counting->autoRegeneration, 0x45004581u) << "byte 1 copied into byte 3";
    EXPECT_EQ(other->autoRegeneration, 0x00340080u);
    // Switching off clears bit 0x80 and leaves the other bits alone: 0x81 in the low byte becomes
    // 0x01, and 0x80 becomes 0.
    song.DisableAutoRegeneration();
    EXPECT_EQ(counting->autoRegeneration, 0x45004501u);
    EXPECT_EQ(other->autoRegeneration, 0x00340000u);
    EXPECT_FALSE(song.StepAutoRegeneration(true)) << "nothing has it on";

    // Every second loop end: the first only counts, the second regenerates.
    PhraseInstance* generated = PutPhrase(*first, 1024, 512, PhraseDefFlags::Generator);
    generated->def.generator = std::make_unique<PhraseController>();
    // Byte 2 holds 1 here, and the running count is kept in the top byte. The first step raises
    // that count from 0 to 1 and returns false, the second returns true.
    generated->autoRegeneration = PhraseInstance::AutoRegeneration::Enabled | 0x00010000;
    EXPECT_FALSE(song.StepAutoRegeneration(true));
    EXPECT_EQ(generated->autoRegeneration >> 24, 1u);
    EXPECT_TRUE(song.StepAutoRegeneration(true));
}

TEST(SongPhraseWalks, StoredValuesAndHeights)
{
    Song song;
    Track* track = AddPlainTrack(song);
    track->editorViewZoom = 3.5f;
    track->editorViewSetting1 = 7;
    track->editorViewSetting2 = 9;
    song.ResetTrackValues();
    EXPECT_FLOAT_EQ(track->editorViewZoom, -1.0f);
    EXPECT_EQ(track->editorViewSetting1, -1);
    // This setting is not part of the reset and keeps its 9, while the zoom and the first setting
    // go to -1.
    EXPECT_EQ(track->editorViewSetting2, 9);

    track->height = 40;
    // The flag gives the direction: true copies the height into savedHeight, false copies it back.
    // The 10 set in between is therefore lost and 40 returns.
    song.StoreTrackHeights(true);
    EXPECT_EQ(track->savedHeight, 40);
    track->height = 10;
    song.StoreTrackHeights(false);
    EXPECT_EQ(track->height, 40);
}

TEST(SongPhraseWalks, StepsBetweenTracksOfAKind)
{
    Song song;
    Track* a = AddPlainTrack(song);
    // Percussion tracks sit between the plain ones, so a plain difference of list indexes would
    // give wrong counts: a and c are four places apart but two steps.
    Track* drums = AddPlainTrack(song, Track::kKindPercussion);
    Track* b = AddPlainTrack(song);
    AddPlainTrack(song, Track::kKindPercussion);
    Track* c = AddPlainTrack(song);
    // Never added to the song, so it has no place to count from: the step count is 0 and the
    // lookup gives null.
    Track stranger(Track::kKindInstrument, 99, nullptr, nullptr, false);
    struct Steps {
        const Track* to;
        const Track* from;
        int32 expected;
    };
    // The sign follows the direction of the walk. In the mixed pairs the target's kind is the one
    // counted: from drums to c the walk meets b and c, hence 2, where counting percussion would
    // give 1.
    const std::vector<Steps> steps = {{c, a, 2}, {a, c, -2}, {b, a, 1}, {a, a, 0}, {a, &stranger, 0},
        {drums, a, 1}, {c, drums, 2}};
    for (const Steps& s : steps)
        EXPECT_EQ(song.CountTrackStepsOfKind(s.to, s.from), s.expected);
    struct Offset {
        Track* from;
        int32 offset;
        Track* expected;
    };
    // An offset beyond the last or first track of the kind stops at that track, so b plus 3 gives
    // c and b minus 4 gives a.
    const std::vector<Offset> offsets = {{b, 3, c}, {b, 1, c}, {b, -1, a}, {b, -4, a}, {a, 0, a},
        {&stranger, 1, nullptr}};
    for (const Offset& o : offsets)
        EXPECT_EQ(song.FindTrackOfKindByOffset(o.from, o.offset), o.expected) << o.offset;
}

TEST(SongPhraseWalks, ResolvingGhostTrackReferences)
{
    struct Case {
        const char* what;
        // Each track's stored source id; ids are 1, 2, 3.
        std::vector<int32> sourceIds;
        // The index each track ends mirroring, -1 for none.
        std::vector<int32> expected;
    };
    // A ring loses the one link that would close it. With 2, 3, 1 the first track links to the
    // second and the second to the third, but the third stays unlinked because its source already
    // leads back to it.
    const std::vector<Case> cases = {
        {"a plain ghost", {-1, 1, -1}, {-1, 0, -1}},
        {"a missing source", {-1, 42, -1}, {-1, -1, -1}},
        {"a track naming itself", {1, -1, -1}, {-1, -1, -1}},
        {"two naming each other", {2, 1, -1}, {1, -1, -1}},
        {"three in a ring", {2, 3, 1}, {1, 2, -1}},
    };
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 4096);
        std::vector<Track*> tracks;
        for (size_t i = 0; i < c.sourceIds.size(); ++i) {
            tracks.push_back(AddPlainTrack(song));
            tracks.back()->ghostOfId = c.sourceIds[i];
        }
        // The result is 3 even where no link is made, so it matches the number of tracks and says
        // nothing about how many references were found.
        EXPECT_EQ(song.ResolveTrackReferences(), 3) << c.what;
        for (size_t i = 0; i < tracks.size(); ++i) {
            // A track without a source has a null ghostOf, which the list reports as -1, the same
            // value the table uses for none.
            const int32 mirrored = song.tracks.IndexOf(tracks[i]->ghostOf);
            EXPECT_EQ(mirrored, c.expected[i]) << c.what << " track " << i;
            EXPECT_EQ(tracks[i]->needsSort, c.expected[i] >= 0) << c.what << ": validated only when linked";
        }
        // Every walk along the links ends.
        song.MarkGhostsForSort(tracks[0]);
    }
}

TEST(SongPhraseWalks, RoutingTargetsAreFoundById)
{
    Song song;
    Track* source = AddPlainTrack(song);
    Track* target = AddPlainTrack(song);
    RoutingRule known;
    // The rule is given just the id; the pointer to the target is filled in by the resolving step.
    known.targetTrackId = target->GetId();
    RoutingRule missing;
    missing.targetTrackId = 77;
    source->routing.Add(known);
    source->routing.Add(missing);
    song.ResolveTrackReferences();
    EXPECT_EQ(source->routing[0].targetTrack, target);
    EXPECT_EQ(source->routing[1].targetTrack, nullptr);
}

TEST(SongPhraseWalks, EmptyTextAndTimeBasedIds)
{
    // Starts with text in it, so an empty result shows that the call itself cleared the string.
    PString text("something");
    EXPECT_TRUE(EmptyText(nullptr, text).IsEmpty());
    const uint64 first = MakeTimeBasedId();
    const uint64 second = MakeTimeBasedId();
    // The two calls follow each other directly, so the ids have to rise even when the clock has
    // not moved on between them.
    EXPECT_GT(second, first);
    EXPECT_GT(first >> 32, 1600000000u) << "calendar seconds above";
}
