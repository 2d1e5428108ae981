// The bar-and-beat ruler of a song whose 4/4 turns into 3/4 in the middle of its second bar:
// the walk labels the bars as the song counts them, and the Song form paints exactly what the
// ruler paints for that counting. The painting is written beside the test for a person to
// look at.
#include "music/song/SongBarBeatRuler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PThread.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/draw/RichTextTestSupport.h"
#include "tests/support/BitmapPNG.h"
#include "tests/support/PicturePath.h"

namespace {

// 4/4 for a bar and a half, then 3/4 for four bars.
void buildSong(Song& song)
{
    song.AppendPart(1536, nullptr);
    SongFragment* line = song.AppendPart(3072, nullptr);
    line->parent->timeSignature = Signature{3, 4};
    song.MarkTempoMapChanged();
}

// The counting the song must give: the half bar before the change counts as a whole bar.
BarBeatPosition expectedCounting(int32 tick)
{
    BarBeatPosition position;
    if (tick < 1536) {
        position.signature = Signature{4, 4};
        position.bar = tick / 1024;
        position.beat = tick % 1024 / 256;
    } else {
        position.signature = Signature{3, 4};
        position.bar = 2 + (tick - 1536) / 768;
        position.beat = (tick - 1536) % 768 / 256;
        position.countingStart = 1536;
    }
    return position;
}

BarBeatPosition plain4_4(int32 tick)
{
    BarBeatPosition position;
    position.bar = tick / 1024;
    position.beat = tick % 1024 / 256;
    return position;
}

TEST(SongBarBeatRuler, BarsFollowTheSongsSignatureChange)
{
    Song song;
    buildSong(song);
    // Drawing brings the map up to date itself; the walk alone reads it as it stands.
    song.UpdateTree();
    BarBeatRulerView view;
    view.rect = PRect(0, 0, 100000, 24);
    view.first = 0;
    view.span = 1536 + 3072;
    view.zoom = 64;
    std::vector<std::string> labels;
    std::string kinds;
    WalkSongBarBeatRuler(view, SongTickToBarBeat(&song), view.rect, [&](const BarBeatMark& mark) {
        labels.emplace_back(mark.label.String());
        kinds += mark.kind == BarBeatMark::kBar ? '|' : '.';
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"1.1", "1.2", "1.3", "1.4", "2.1", "2.2", "3.1", "3.2", "3.3",
        "4.1", "4.2", "4.3", "5.1", "5.2", "5.3", "6.1", "6.2", "6.3"}));
    EXPECT_EQ(kinds, "|...|.|..|..|..|..");

    SharedFonts();
    const PRect rect(0, 0, 640, 24);
    PBitmap drawn(rect, 4);
    PBitmap expected(rect, 4);
    PBitmap wrong(rect, 4);
    RichText label("1", nullptr, 0xFF000000);
    DrawSongBarBeatRuler(drawn, rect, &song, 4, 0, 0, 4608, 32, false, 0, 0, &label, 2, 0);
    DrawSongBarBeatRuler(expected, rect, expectedCounting, 4, 0, 0, 4608, 32, false, 0, 0, &label, 2, 0);
    DrawSongBarBeatRuler(wrong, rect, plain4_4, 4, 0, 0, 4608, 32, false, 0, 0, &label, 2, 0);
    EXPECT_TRUE(SamePixels(drawn, expected));
    EXPECT_FALSE(SamePixels(drawn, wrong)) << "the labels after the change differ from a plain 4/4 count";
    EXPECT_TRUE(WriteBitmapPNG(drawn, testing_support::PicturePath("song_bar_beat_ruler.png").c_str()));
}

TEST(SongBarBeatRuler, NothingIsDrawnWhileTheSongRefusesTheLock)
{
    Song song;
    buildSong(song);
    const PRect rect(0, 0, 200, 24);
    PBitmap bitmap(rect, 4);
    PBitmap::FillRect(bitmap, rect, 0, 0xFF00FF00);
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    DrawSongBarBeatRuler(bitmap, rect, &song, 0, 0, 0, 1024, 32, false, 0, 0, nullptr, 2, 0);
    song.lock.SetBoundThread(0);
    EXPECT_EQ(bitmap.GetPixel(100, 12), 0xFF00FF00u);
    DrawSongBarBeatRuler(bitmap, rect, &song, 0, 0, 0, 1024, 32, false, 0, 0, nullptr, 2, 0);
    EXPECT_NE(bitmap.GetPixel(100, 12), 0xFF00FF00u);
}

} // namespace
