// Phrases and envelope points following the song's lines through edits of its tree: a line
// moved later, shortened or removed, and a phrase lying before the song.
#include <gtest/gtest.h>

#include <vector>

#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

std::vector<int32> PointPositions(PhraseController& controller)
{
    std::vector<int32> positions;
    for (int32 i = 0; i < controller.CountParamCurvePoints(0); ++i)
        positions.push_back(controller.GetParamCurvePoint(0, i)->position);
    return positions;
}

SongFragment* LineOf(Song& song, int part, int line)
{
    return song.GetRootFragment()->ChildAt(part)->ChildAt(line);
}

// One part of two lines of two bars; phrases at the second line's start and 1536 into it, one
// before the song and one inside the first line; envelope points on both lines.
struct LineSong {
    Song song;
    Track* track = nullptr;
    PhraseInstance* atLineStart = nullptr;
    PhraseInstance* lateInLine = nullptr;
    PhraseInstance* beforeSong = nullptr;
    PhraseInstance* firstLine = nullptr;

    LineSong()
    {
        BuildSong(song, {{{2048}, {2048}}});
        song.UpdateTree();
        track = AddPlainTrack(song);
        beforeSong = PutPhrase(*track, -512, 512);
        firstLine = PutPhrase(*track, 512, 512);
        atLineStart = PutPhrase(*track, 2048, 512);
        lateInLine = PutPhrase(*track, 3584, 256);
        track->SetEnvelopeEnabled(true);
        for (int32 position : {0, 2048, 3000, 3600})
            track->envelope.SetParamCurveValue(0, position, 60.0f);
        song.envelope.SetParamCurveValue(0, 2560, 40.0f);
    }

    // The tree edit bracketed as the song brackets it.
    template <typename Edit>
    void Change(Edit&& edit)
    {
        track->AnchorToLines();
        edit();
        song.MarkTreeChanged();
        song.UpdateTree();
        track->FollowLines();
    }
};

} // namespace

TEST(TrackStructure, AMovedLineCarriesItsPhrasesAndPoints)
{
    LineSong s;
    s.Change([&] {
        auto* inserted = new SongFragment;
        SongFragment* part = s.song.GetRootFragment()->ChildAt(0);
        part->InsertChildBefore(inserted, LineOf(s.song, 0, 1));
        auto* chord = new SongFragment;
        chord->length = 2048;
        inserted->AddChild(chord);
    });
    EXPECT_EQ(PositionsOf(*s.track), (std::vector<int32>{-512, 512, 4096, 5632}));
    EXPECT_EQ(s.atLineStart->GetPosition(), LineOf(s.song, 0, 2)->position);
    EXPECT_EQ(PointPositions(s.track->envelope), (std::vector<int32>{0, 4096, 5048, 5648}));
    EXPECT_EQ(PointPositions(s.song.envelope), (std::vector<int32>{0, 4608}));
}

TEST(TrackStructure, AShortenedLineDropsWhatStartsPastItsEnd)
{
    LineSong s;
    PhraseInstance* reachingPast = PutPhrase(*s.track, 2560, 2048);
    s.track->SortPhrases(false);
    s.Change([&] { LineOf(s.song, 0, 1)->ChildAt(0)->length = 1024; });
    EXPECT_FALSE(s.track->HasPhrase(s.lateInLine));
    EXPECT_TRUE(s.track->HasPhrase(s.atLineStart));
    EXPECT_TRUE(s.track->HasPhrase(reachingPast));
    EXPECT_EQ(PositionsOf(*s.track), (std::vector<int32>{-512, 512, 2048, 2560}));
    EXPECT_EQ(PointPositions(s.track->envelope), (std::vector<int32>{0, 2048, 3000}));
}

// The line is deleted with its chord: the anchors that named it are never followed.
TEST(TrackStructure, ARemovedLineTakesItsPhrasesAndPointsAlong)
{
    LineSong s;
    s.Change([&] {
        SongFragment* part = s.song.GetRootFragment()->ChildAt(0);
        part->RemoveChild(part->ChildAt(1));
    });
    EXPECT_EQ(PositionsOf(*s.track), (std::vector<int32>{-512, 512}));
    EXPECT_EQ(PointPositions(s.track->envelope), (std::vector<int32>{0}));
    EXPECT_EQ(PointPositions(s.song.envelope), (std::vector<int32>{0}));
}

TEST(TrackStructure, APhraseBeforeTheSongAnchorsToTheFirstLine)
{
    LineSong s;
    s.track->AnchorToLines();
    EXPECT_EQ(s.beforeSong->anchorLine, LineOf(s.song, 0, 0));
    EXPECT_EQ(s.beforeSong->anchorOffset, -512);
    PhraseInstance* pastEnd = PutPhrase(*s.track, 5000, 256);
    s.track->AnchorToLines();
    EXPECT_EQ(pastEnd->anchorLine, LineOf(s.song, 0, 1));
    EXPECT_EQ(pastEnd->anchorOffset, 5000 - 2048);
    // Growing the first line moves the phrase before the song with it.
    s.Change([&] { LineOf(s.song, 0, 0)->ChildAt(0)->length = 3072; });
    EXPECT_EQ(s.beforeSong->GetPosition(), -512);
    EXPECT_EQ(s.atLineStart->GetPosition(), 3072);
}
