// NoteList rhythm mapping: fitting notes to a rhythm, matching onsets, applying a rhythm note
// by note, and the cluster mapping with its length rules.
#include <gtest/gtest.h>

#include <vector>

#include "NoteListTestHelpers.h"

namespace {

std::vector<int32> values(const TArray<int32>& array)
{
    return std::vector<int32>(array.begin(), array.end());
}

} // namespace

TEST(NoteListMapping, FitNotesToRhythm)
{
    struct Case {
        const char* name;
        NoteList notes;
        NoteList rhythm;
        int32 mode;
        NoteTimes expected;
    };
    const NoteList twoOnsets = MakeNoteList(1024, {{0, 512, 60}, {512, 512, 62}});
    const NoteList twoBeats = MakeNoteList(1024, {{0, 128, 0}, {256, 128, 0}});
    const NoteList fourBeats = MakeNoteList(1024, {{0, 128, 0}, {256, 128, 0}, {512, 128, 0}, {768, 128, 0}});
    Case cases[] = {
        {"same counts, scaled", twoOnsets, twoBeats, 0, {{0, 128, 60}, {256, 128, 62}}},
        {"same counts, clipped", twoOnsets, twoBeats, 1, {{0, 128, 60}, {256, 128, 62}}},
        {"same counts, lengths kept", twoOnsets, twoBeats, 2, {{0, 512, 60}, {256, 512, 62}}},
        {"more onsets than beats: the matched ones",
            MakeNoteList(1024, {{0, 256, 60}, {256, 256, 61}, {512, 256, 62}, {768, 256, 63}}),
            MakeNoteList(1024, {{0, 128, 0}, {512, 128, 0}}), 0, {{0, 128, 60}, {512, 128, 62}}},
        {"fewer onsets than beats: stretched, then the rests cut in", twoOnsets, fourBeats, 0,
            {{0, 128, 60}, {512, 128, 62}, {256, 128, 60}, {768, 128, 62}}},
        {"an empty rhythm", twoOnsets, NoteList(1024), 0, {}},
        {"no notes", NoteList(1024), twoBeats, 0, {}},
    };
    for (Case& c : cases) {
        const NoteList fitted = c.notes.FitNotesToRhythm(c.rhythm, c.mode);
        EXPECT_EQ(Times(fitted), c.expected) << c.name;
        EXPECT_EQ(fitted.length, c.notes.length) << c.name;
    }
}

TEST(NoteListMapping, MapTimeRange)
{
    struct Case {
        const char* name;
        int32 sourceStart;
        int32 sourceLength;
        int32 targetStart;
        int32 targetLength;
        int32 mode;
        NoteTimes expected;
    };
    const Case cases[] = {
        {"halved", 512, 512, 256, 256, 0, {{256, 128, 60}, {512, 128, 61}}},
        {"clipped to the target", 512, 512, 256, 256, 1, {{256, 256, 60}, {512, 0, 61}}},
        {"lengths kept", 512, 512, 256, 256, 2, {{256, 256, 60}, {512, 256, 61}}},
        {"a source span of no length: the target's start, scaled ends at its end", 512, 0, 256, 100, 0,
            {{256, 100, 60}, {256, 100, 61}}},
        {"a source span of no length keeps lengths in mode 2", 512, 0, 256, 100, 2,
            {{256, 256, 60}, {256, 256, 61}}},
        {"saturating", 0, 1, 0, INT32_MAX, 0, {{INT32_MAX, 0, 60}, {INT32_MAX, 0, 61}}},
    };
    for (const Case& c : cases) {
        NoteList list = MakeNoteList(2048, {{512, 256, 60}, {1024, 256, 61}});
        NoteList::MapTimeRange(list.notes, c.sourceStart, c.sourceLength, c.targetStart, c.targetLength, c.mode);
        EXPECT_EQ(Times(list), c.expected) << c.name;
    }
}

TEST(NoteListMapping, MatchOnsets)
{
    struct Case {
        std::vector<int32> shorter;
        std::vector<int32> longer;
        std::vector<int32> matching;
        int32 cost;
    };
    const Case cases[] = {
        {{0, 512}, {0, 256, 512, 768}, {0, 2}, 0},
        {{0, 700}, {0, 256, 512, 768}, {0, 3}, 68},
        {{0, 256, 512}, {0, 256, 512}, {0, 1, 2}, 0},
        {{300}, {0, 256, 512}, {0}, 300},
        {{}, {0, 256}, {}, 0},
        // The middle one is matched within what the outer pair leaves.
        {{0, 250, 260, 1024}, {0, 256, 512, 768, 1024}, {0, 1, 2, 4}, 258},
    };
    for (const Case& c : cases) {
        TArray<int32> shorter;
        TArray<int32> longer;
        for (int32 value : c.shorter)
            shorter.Add(value);
        for (int32 value : c.longer)
            longer.Add(value);
        TArray<int32> matching;
        NoteList::MatchOnsets(shorter, longer, matching);
        EXPECT_EQ(values(matching), c.matching) << c.shorter.size() << " into " << c.longer.size();
        EXPECT_EQ(NoteList::MatchCost(matching, longer, shorter), c.cost);
    }
}

TEST(NoteListMapping, ApplyRhythm)
{
    const NoteList notes = MakeNoteList(1024, {{0, 256, 60}, {0, 256, 64}, {256, 256, 62}, {512, 256, 65}});
    const NoteList rhythm = MakeNoteList(1024, {{0, 100, 0}, {300, 500, 0}});
    EXPECT_EQ(Times(notes.ApplyRhythm(rhythm, false)),
        (NoteTimes{{0, 100, 60}, {0, 100, 64}, {300, 500, 62}, {512, 256, NoteList::kNoNote}}));
    EXPECT_EQ(Times(notes.ApplyRhythm(rhythm, true)),
        (NoteTimes{{0, 100, 60}, {0, 100, 64}, {300, 256, 62}, {512, 256, NoteList::kNoNote}}));
    EXPECT_EQ(Times(notes.ApplyRhythm(NoteList(1024), false)),
        (NoteTimes{{0, 256, NoteList::kNoNote}, {0, 256, NoteList::kNoNote}, {256, 256, NoteList::kNoNote},
            {512, 256, NoteList::kNoNote}}));
}

TEST(NoteListMapping, MapRhythmToNotes2)
{
    const NoteList notes = MakeNoteList(1024, {{512, 512, 63}, {0, 128, 60}, {256, 256, 62}, {0, 300, 61}});
    const NoteList rhythm = MakeNoteList(1024, {{0, 64, 0}, {128, 8, 0}, {256, 64, 0}});
    struct Case {
        NoteList::MapOption option;
        NoteTimes expected;
    };
    const Case cases[] = {
        // A note ending in cluster n - 1 ends proportionally inside rhythm note n - 1; one ending
        // beyond the clusters with a rhythm note keeps its length and no minimum.
        {NoteList::kMapScale, {{0, 32, 60}, {0, 129, 61}, {128, 256, 62}, {256, 512, 63}}},
        {NoteList::kMapClip, {{0, 64, 60}, {0, 64, 61}, {128, 16, 62}, {256, 64, 63}}},
        {NoteList::kMapKeep, {{0, 128, 60}, {0, 300, 61}, {128, 256, 62}, {256, 512, 63}}},
        {NoteList::kMapTake, {{0, 64, 60}, {0, 64, 61}, {128, 16, 62}, {256, 64, 63}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Times(notes.MapRhythmToNotes2(rhythm, c.option, 8)), c.expected) << int32(c.option);

    // Clusters beyond the rhythm keep their notes.
    const NoteList oneBeat = MakeNoteList(1024, {{0, 32, 0}});
    EXPECT_EQ(Times(notes.MapRhythmToNotes2(oneBeat, NoteList::kMapTake, 8)),
        (NoteTimes{{0, 32, 60}, {0, 32, 61}, {256, 256, 62}, {512, 512, 63}}));
    EXPECT_EQ(Times(notes.MapRhythmToNotes2(NoteList(1024), NoteList::kMapTake, 8)),
        (NoteTimes{{0, 128, 60}, {0, 300, 61}, {256, 256, 62}, {512, 512, 63}}));
}

// The per-note step never leaves a mapped note under 16 ticks, except in the scaling rule for a
// note that ends past the clusters that have a rhythm note: it keeps its length.
TEST(NoteListMapping, MappedNotesLastAtLeastSixteenTicks)
{
    // Clusters at 0, 256 and 512 of tiny notes; two rhythm notes of 8 ticks.
    const NoteList notes = MakeNoteList(1024, {{0, 4, 60}, {0, 2, 61}, {256, 4, 62}, {512, 3, 63}});
    const NoteList rhythm = MakeNoteList(1024, {{0, 8, 0}, {128, 8, 0}});
    struct Case {
        NoteList::MapOption option;
        NoteTimes expected;
    };
    const Case cases[] = {
        // Note 62 ends after cluster 1 begins, in cluster 1, past the last cluster with a
        // rhythm note to scale it into: it keeps its 4 ticks. The third cluster has no rhythm
        // note and stays as it was.
        {NoteList::kMapScale, {{0, 16, 60}, {0, 16, 61}, {128, 4, 62}, {512, 3, 63}}},
        {NoteList::kMapClip, {{0, 16, 60}, {0, 16, 61}, {128, 16, 62}, {512, 3, 63}}},
        {NoteList::kMapKeep, {{0, 16, 60}, {0, 16, 61}, {128, 16, 62}, {512, 3, 63}}},
        {NoteList::kMapTake, {{0, 16, 60}, {0, 16, 61}, {128, 16, 62}, {512, 3, 63}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Times(notes.MapRhythmToNotes2(rhythm, c.option, 8)), c.expected) << int32(c.option);

    // The step alone, on one note of the first cluster.
    NoteList one = notes;
    TObjectList<NoteList::event_info*> clusters;
    one.GetEventInfos(clusters, 8, 0, true);
    one.MapRhythmNoteStep(0, 1, rhythm, clusters, NoteList::kMapTake);
    EXPECT_EQ(one.notes[0].pos, 128);
    EXPECT_EQ(one.notes[0].len, 16);
}

// An onset that lasts no ticks (notes at the list's end) leaves nothing to divide by: its notes
// go to the start of the target span, and the scaling rule ends them at its end.
TEST(NoteListMapping, OnsetsOfNoTicksMapToTheSpansStart)
{
    const NoteList rhythm = MakeNoteList(1024, {{100, 50, 0}, {300, 50, 0}, {600, 50, 0}});
    struct Case {
        const char* name;
        bool span;
        int32 mode;
        NoteTimes expected;
    };
    const std::vector<Case> cases = {
        {"onto a rhythm note, scaled", false, NoteList::kMapScale, {{300, 50, 60}, {300, 50, 64}}},
        {"onto a rhythm note, clipped", false, NoteList::kMapClip, {{300, 50, 60}, {300, 8, 64}}},
        {"onto a rhythm note, kept", false, 2, {{300, 64, 60}, {300, 8, 64}}},
        {"onto a span up to the cut, scaled", true, NoteList::kMapScale, {{100, 250, 60}, {100, 250, 64}}},
        {"onto a span up to the cut, kept", true, 2, {{100, 64, 60}, {100, 8, 64}}},
    };
    for (const Case& c : cases) {
        NoteList notes = MakeNoteList(512, {{0, 64, 50}, {512, 64, 60}, {512, 8, 64}});
        NoteList out(1024);
        TArray<int32> cuts;
        cuts.Add(0);
        cuts.Add(2);
        if (c.span)
            notes.MapOnsetGroupToRhythmSpan(1, rhythm, 0, cuts, c.mode, out);
        else
            notes.MapOnsetGroupToRhythmNote(1, rhythm, 1, c.mode, out);
        EXPECT_EQ(Times(out), c.expected) << c.name;
    }
}
