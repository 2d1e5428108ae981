// The bar-and-beat ruler: the beats its walk yields (places, labels, bar lines and ticks)
// across zooms, signatures, negative ticks and the song form, the range highlight's ends,
// and the painter's pixels.
#include "ui/values/BarBeatRuler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw/ColorBlend.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/values/FakeSong.h"

namespace {

const PRect kWide(0, 0, 100000, 24);

bool nearColor(uint32 a, uint32 b, int32 tolerance)
{
    for (int32 shift = 0; shift < 32; shift += 8) {
        if (std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

struct Walked {
    std::vector<BarBeatMark> marks;
    std::vector<std::string> labels() const
    {
        std::vector<std::string> texts;
        for (const BarBeatMark& mark : marks) {
            if (!mark.label.IsEmpty())
                texts.emplace_back(mark.label.String());
        }
        return texts;
    }
    std::string kinds() const
    {
        std::string text;
        for (const BarBeatMark& mark : marks)
            text += mark.kind == BarBeatMark::kBar ? '|' : (mark.kind == BarBeatMark::kBeat ? '.' : ' ');
        return text;
    }
};

BarBeatRulerView view(int32 first, int32 span, float zoom, int32 labelMode = 2, int32 barsOnly = 0)
{
    BarBeatRulerView v;
    v.rect = kWide;
    v.first = first;
    v.span = span;
    v.zoom = zoom;
    v.labelMode = labelMode;
    v.barsOnly = barsOnly;
    return v;
}

Walked walk(const BarBeatRulerView& v, Signature signature, int32 barOrigin = 0, PRect clip = kWide)
{
    Walked walked;
    WalkBarBeatRuler(v, signature, barOrigin, clip,
        [&walked](const BarBeatMark& mark) { walked.marks.push_back(mark); });
    return walked;
}

TEST(BarBeatRuler, LabelsAndLinesByZoomIn4_4)
{
    struct Case {
        float zoom;
        int32 span;
        std::vector<std::string> labels;
        std::string kinds; // of the first 9 beats
    };
    const std::vector<Case> cases = {
        {64, 9 * 256, {"1.1", "1.2", "1.3", "1.4", "2.1", "2.2", "2.3", "2.4", "3.1"}, "|...|...|"},
        {16, 9 * 256, {"1", "2", "3"}, "|...|...|"},
        {8, 9 * 256, {"1", "2", "3"}, "|...|...|"},
        {4, 24 * 256, {"1", "3", "5"}, "|...|...|"},
        {2, 132 * 256, {"1", "17", "33"}, "|   |   |"},
        {1, 132 * 256, {"1", "17", "33"}, "|   |   |"},
        {0.9f, 132 * 256, {}, "|   |   |"},
    };
    for (const Case& c : cases) {
        const Walked walked = walk(view(0, c.span, c.zoom), Signature{4, 4});
        EXPECT_EQ(walked.labels(), c.labels) << "zoom " << c.zoom;
        EXPECT_EQ(walked.kinds().substr(0, 9), c.kinds) << "zoom " << c.zoom;
        ASSERT_EQ(int32(walked.marks.size()), c.span / 256);
        for (size_t i = 0; i < walked.marks.size(); i++) {
            EXPECT_EQ(walked.marks[i].tick, int32(i) * 256);
            EXPECT_EQ(walked.marks[i].x, int32(std::floor(float(i) * c.zoom + 0.5f))) << c.zoom;
        }
    }
}

TEST(BarBeatRuler, BarsOnlyAndLabelPlaces)
{
    // Bars only at the widest spacing: bar starts with the bar number alone.
    EXPECT_EQ(walk(view(0, 9 * 256, 64, 3, 1), Signature{4, 4}).labels(),
        (std::vector<std::string>{"1", "2", "3"}));
    // Label modes 3 and 4 label as 2 does.
    EXPECT_EQ(walk(view(0, 5 * 256, 64, 4), Signature{4, 4}).labels(),
        (std::vector<std::string>{"1.1", "1.2", "1.3", "1.4", "2.1"}));
    // The label sits at the beat's whole-pixel place, offset and scroll included.
    BarBeatRulerView shifted = view(0, 4 * 256, 25.3f);
    shifted.rect = PRect(10, 0, 1000, 24);
    shifted.offset = 6;
    shifted.scroll = 3.4f;
    const Walked walked = walk(shifted, Signature{4, 4});
    ASSERT_EQ(walked.marks.size(), 4u);
    EXPECT_EQ(walked.marks[0].x, 19);
    EXPECT_EQ(walked.marks[1].x, 45);
    EXPECT_EQ(walked.marks[3].x, 95);
}

TEST(BarBeatRuler, SignaturesAndNegativeTicks)
{
    // 6/8: eighth-note beats of 128 ticks, 32 pixels apart at zoom 64.
    const Walked sixEight = walk(view(0, 7 * 128, 64), Signature{6, 8});
    EXPECT_EQ(sixEight.labels(),
        (std::vector<std::string>{"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "2.1"}));
    EXPECT_EQ(sixEight.kinds(), "|.....|");
    EXPECT_EQ(sixEight.marks[1].x, 32);
    EXPECT_EQ(sixEight.marks[1].tick, 128);

    // Before tick 0 bars count down through 0 with beats still 1 to 4.
    const Walked negative = walk(view(-512, 8 * 256 + 512, 64), Signature{4, 4});
    EXPECT_EQ(negative.labels(),
        (std::vector<std::string>{"0.3", "0.4", "1.1", "1.2", "1.3", "1.4", "2.1", "2.2", "2.3", "2.4"}));
    EXPECT_EQ(negative.kinds(), "..|...|...");
    EXPECT_EQ(negative.marks[0].tick, -512);
    const Walked farBack = walk(view(-6 * 256, 256, 64), Signature{4, 4});
    EXPECT_EQ(farBack.labels(), (std::vector<std::string>{"-1.3"}));

    // A numerator above 16 and a denominator of 3 count 256 ticks a beat; 3 keeps the zoom
    // as pixels per beat.
    const Walked odd = walk(view(0, 18 * 256, 16), Signature{17, 3});
    ASSERT_EQ(odd.marks.size(), 18u);
    EXPECT_EQ(odd.marks[17].tick, 17 * 256);
    EXPECT_EQ(odd.marks[17].x, 17 * 16);
    EXPECT_EQ(odd.labels(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(odd.kinds(), "|................|");
    const Walked big = walk(view(0, 4 * 256, 64), Signature{17, 4});
    EXPECT_EQ(big.marks[1].tick, 256);

    // Bars are counted from the bar origin.
    EXPECT_EQ(walk(view(0, 8 * 256, 64), Signature{4, 4}, 256).kinds(), ".|...|..");

    // A numerator below 1 has no beats at all; so has a zoom that is no positive number.
    EXPECT_TRUE(walk(view(0, 8 * 256, 64), Signature{0, 4}).marks.empty());
    EXPECT_TRUE(walk(view(0, 8 * 256, 64), Signature{-3, 4}).marks.empty());
    EXPECT_TRUE(walk(view(0, 8 * 256, 0), Signature{4, 4}).marks.empty());
    EXPECT_TRUE(walk(view(0, 8 * 256, NAN), Signature{4, 4}).marks.empty());
}

TEST(BarBeatRuler, BeatNumberLabels)
{
    struct Case {
        float zoom;
        std::vector<int32> labelled; // beat indices from 90 to 120
    };
    auto every = [](int32 from, int32 to, std::function<bool(int32)> keep) {
        std::vector<int32> beats;
        for (int32 b = from; b <= to; b++) {
            if (keep(b))
                beats.push_back(b);
        }
        return beats;
    };
    const std::vector<Case> cases = {
        {30, every(90, 120, [](int32) { return true; })},
        {20, every(90, 120, [](int32 b) { return b < 99 || b % 2 != 0; })},
        {12, every(90, 120, [](int32 b) { return b % 2 == 0; })},
        {10, every(90, 120, [](int32 b) { return b % 2 == 0 && (b < 99 || b % 4 == 0); })},
        {6, every(90, 120, [](int32 b) { return b % 4 == 0; })},
        {3, every(90, 120, [](int32 b) { return b % 8 == 0; })},
        {1.5f, every(90, 120, [](int32 b) { return b % 20 == 0; })},
        {0.5f, {}},
    };
    for (const Case& c : cases) {
        const Walked walked = walk(view(90 * 256, 31 * 256, c.zoom, 0), Signature{4, 4});
        std::vector<int32> labelled;
        for (const BarBeatMark& mark : walked.marks) {
            if (mark.label.IsEmpty())
                continue;
            const int32 beat = mark.tick / 256;
            labelled.push_back(beat);
            EXPECT_EQ(std::string(mark.label.String()), std::to_string(beat + 1));
        }
        EXPECT_EQ(labelled, c.labelled) << "zoom " << c.zoom;
    }
}

TEST(BarBeatRuler, BeatsFarLeftOfTheClipAreSkipped)
{
    // Clip from x 200: beats at x 128 and before lie more than 64 pixels left of it.
    const Walked walked = walk(view(0, 16 * 256, 64), Signature{4, 4}, 0, PRect(200, 0, 520, 24));
    ASSERT_FALSE(walked.marks.empty());
    EXPECT_EQ(walked.marks.front().x, 192);
    EXPECT_EQ(walked.marks.front().label, PString("1.4"));
    EXPECT_EQ(walked.marks.back().x, 512);
    // A clip above the ruler's top visits nothing.
    EXPECT_TRUE(walk(view(0, 16 * 256, 64), Signature{4, 4}, 0, PRect(0, -50, 500, 0)).marks.empty());
}

TEST(BarBeatRuler, RangeHighlightEnds)
{
    struct Case {
        int32 start, end;
        bool songForm;
        PRect expected; // invalid: not drawn
    };
    // first 1024, span 2048, zoom 32, rect from x 10 with scroll 5 and offset 6 (X0 21),
    // 400 wide: the view ends at x 415.
    const std::vector<Case> cases = {
        {1280, 1792, false, PRect(21 + 32, 0, 21 + 96, 12)},
        {1280, 1792, true, PRect(53, 0, 10 + 5 + 6 + 96, 12)},
        {0, 1280, false, PRect(21, 0, 53, 12)},
        {0, 1024, false, PRect(21, 0, 21, 12)},
        {0, 1000, false, PRect()},
        {0, 4000, false, PRect(21, 0, 415, 12)},
        {1280, 3072, false, PRect(53, 0, 415, 12)},
        {1280, 900000, false, PRect(53, 0, 415, 12)},
        {3072, 3500, false, PRect()},
        {1500, 1500, false, PRect()},
        {1600, 1500, false, PRect()},
    };
    for (const Case& c : cases) {
        BarBeatRulerView v = view(1024, 2048, 32);
        v.rect = PRect(10, 0, 410, 24);
        v.scroll = 5;
        v.offset = 6;
        v.showRange = true;
        v.rangeStart = c.start;
        v.rangeEnd = c.end;
        EXPECT_EQ(BarBeatRangeHighlight(v, c.songForm), c.expected) << c.start << ".." << c.end;
        v.showRange = false;
        EXPECT_FALSE(BarBeatRangeHighlight(v, c.songForm).IsValid());
    }

    // The song form ends a range inside the view 6 pixels from the left edge, whatever the
    // offset.
    BarBeatRulerView v = view(1024, 2048, 32);
    v.rect = PRect(10, 0, 410, 24);
    v.offset = 20;
    v.showRange = true;
    v.rangeStart = 1280;
    v.rangeEnd = 1792;
    EXPECT_EQ(BarBeatRangeHighlight(v, false), PRect(10 + 20 + 32, 0, 10 + 20 + 96, 12));
    EXPECT_EQ(BarBeatRangeHighlight(v, true), PRect(10 + 20 + 32, 0, 10 + 6 + 96, 12));

    // Beats in the drawn range are marked; without a drawn range none is.
    v.offset = 0;
    std::vector<bool> inside;
    WalkBarBeatRuler(v, Signature{4, 4}, 0, kWide,
        [&inside](const BarBeatMark& mark) { inside.push_back(mark.insideRange); });
    EXPECT_EQ(inside, (std::vector<bool>{false, true, true, false, false, false, false, false}));
    v.rangeStart = 9000;
    v.rangeEnd = 9500;
    inside.clear();
    WalkBarBeatRuler(v, Signature{4, 4}, 0, kWide,
        [&inside](const BarBeatMark& mark) { inside.push_back(mark.insideRange); });
    EXPECT_EQ(inside, std::vector<bool>(8, false));
}

Walked walkSong(const BarBeatRulerView& v, PRect clip = kWide)
{
    Walked walked;
    WalkSongBarBeatRuler(v, FakeSongTickToBarBeat, clip, [&walked](const BarBeatMark& mark) { walked.marks.push_back(mark); });
    return walked;
}

TEST(BarBeatRuler, SongFormFollowsTheSignatureChange)
{
    const Walked walked = walkSong(view(0, 2048 + 2 * 768, 64));
    EXPECT_EQ(walked.labels(), (std::vector<std::string>{"1.1", "1.2", "1.3", "1.4", "2.1", "2.2",
        "2.3", "2.4", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "4.1", "4.2", "4.3", "4.4",
        "4.5", "4.6"}));
    EXPECT_EQ(walked.kinds(), "|...|...|.....|.....");
    ASSERT_EQ(walked.marks.size(), 20u);
    // 64 pixels per quarter, then 32 per eighth.
    EXPECT_EQ(walked.marks[7].x, 7 * 64);
    EXPECT_EQ(walked.marks[8].x, 8 * 64);
    EXPECT_EQ(walked.marks[9].x, 8 * 64 + 32);
    EXPECT_EQ(walked.marks[9].tick, 2048 + 128);
    EXPECT_EQ(walked.marks[19].tick, 2048 + 11 * 128);

    // At zoom 16 bars only: quarters of 16 pixels, eighths of 8 (still above 5).
    EXPECT_EQ(walkSong(view(0, 2048 + 2 * 768, 16)).labels(),
        (std::vector<std::string>{"1", "2", "3", "4"}));
    // Beat numbers count ticks per beat of the signature in force.
    const Walked numbers = walkSong(view(1792, 512, 64, 0));
    EXPECT_EQ(numbers.labels(), (std::vector<std::string>{"8", "17", "18"}));
    // The span ends the walk; a partial last beat is not visited.
    EXPECT_EQ(walkSong(view(0, 2048 + 100, 64)).marks.size(), 8u);
    // Range marks use the beat's tick.
    BarBeatRulerView ranged = view(0, 3072, 64);
    ranged.showRange = true;
    ranged.rangeStart = 2048;
    ranged.rangeEnd = 2304;
    std::vector<int32> insideTicks;
    for (const BarBeatMark& mark : walkSong(ranged).marks) {
        if (mark.insideRange)
            insideTicks.push_back(mark.tick);
    }
    EXPECT_EQ(insideTicks, (std::vector<int32>{2048, 2176}));
    // A song reporting a numerator of 0 ends the walk there.
    Walked stopped;
    WalkSongBarBeatRuler(view(0, 4096, 64),
        [](int32 tick) {
            BarBeatPosition position = FakeSongTickToBarBeat(tick);
            if (tick >= 1024)
                position.signature.numerator = 0;
            return position;
        },
        kWide, [&stopped](const BarBeatMark& mark) { stopped.marks.push_back(mark); });
    EXPECT_EQ(stopped.marks.size(), 4u);
}

// Token values for one test, put back afterwards.
class RulerTokens {
public:
    explicit RulerTokens(std::vector<std::pair<uint32, uint32>> values)
    {
        UIColorManager* colors = UIColorManager::Get();
        for (const auto& [id, value] : values) {
            fSaved.emplace_back(id, storedValue(id));
            colors->SetColor(id, value);
        }
    }
    ~RulerTokens()
    {
        for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it)
            UIColorManager::Get()->SetColor(it->first, it->second);
    }
    RulerTokens(const RulerTokens&) = delete;
    RulerTokens& operator=(const RulerTokens&) = delete;

private:
    // The value as stored, so that a link stays a link.
    static uint32 storedValue(uint32 id)
    {
        UIColorManager* colors = UIColorManager::Get();
        for (int32 i = 0; i < colors->CountTokens(); ++i) {
            if (colors->ItemAt(i)->id == id)
                return colors->ItemAt(i)->value;
        }
        ADD_FAILURE() << "no token " << std::hex << id;
        return 0;
    }

    std::vector<std::pair<uint32, uint32>> fSaved;
};

TEST(BarBeatRuler, PainterDrawsBackgroundHighlightLinesAndLabels)
{
    LoadTestFonts();
    constexpr uint32 background = 0xFF101010, range = 0xFF2040A0, rangeLabel = 0xFFFFFF00,
                     line = 0xFF808080, normalText = 0xFFFFFFFF;
    static_assert(normalText != rangeLabel);
    RulerTokens tokens({{0xF00000, background}, {0xF70000, range}, {0xFA0000, rangeLabel},
        {0xFF0000, line}, {0xF30000, normalText}});

    PBitmap bitmap(PRect(0, 0, 300, 40), 4);
    PBitmap::FillRect(bitmap, bitmap.Bounds(), 0, 0xFF00FF00);
    RichText label("1", nullptr, 0xFF000000);
    // From x 10, 24 high, zoom 64 from tick 0; range over beats 2 and 3 (ticks 256..768).
    const PRect rect(10, 8, 290, 32);
    DrawBarBeatRuler(bitmap, rect, 0, 0, 0, 4 * 256 + 512, 64, true, 256, 768, &label, 2, 0,
        Signature{4, 4}, 0);

    // Outside the rectangle nothing changes.
    EXPECT_EQ(bitmap.GetPixel(5, 20), 0xFF00FF00u);
    EXPECT_EQ(bitmap.GetPixel(20, 4), 0xFF00FF00u);
    EXPECT_EQ(bitmap.GetPixel(295, 20), 0xFF00FF00u);
    // Background below the highlight; the highlight from x 74 to 202 over rows 8..19,
    // lighter at its top.
    EXPECT_EQ(bitmap.GetPixel(60, 25), background);
    EXPECT_TRUE(nearColor(bitmap.GetPixel(130, 19), range, 0x30));
    EXPECT_TRUE(nearColor(bitmap.GetPixel(130, 8), BlendColors(range, 0x43FFFFFF), 4));
    EXPECT_NE(bitmap.GetPixel(130, 8), bitmap.GetPixel(130, 19));
    EXPECT_EQ(bitmap.GetPixel(130, 20), background);
    EXPECT_EQ(bitmap.GetPixel(72, 10), background);
    EXPECT_EQ(bitmap.GetPixel(250, 10), background);
    // Bar line at x 10 from row 12 down; beat ticks at 74 and 138 on the last 6 rows.
    EXPECT_EQ(bitmap.GetPixel(10, 11), background);
    EXPECT_EQ(bitmap.GetPixel(10, 12), line);
    EXPECT_EQ(bitmap.GetPixel(10, 31), line);
    EXPECT_EQ(bitmap.GetPixel(202, 25), background);
    EXPECT_EQ(bitmap.GetPixel(202, 26), line);
    EXPECT_EQ(bitmap.GetPixel(202, 31), line);
    // The bar at beat 4 (x 266) is outside the range: one colour all down.
    EXPECT_EQ(bitmap.GetPixel(266, 14), line);

    // Label ink: normal text outside the range, the in-range colour inside it.
    auto inkIn = [&bitmap](int32 x0, int32 x1, auto isInk) {
        int32 count = 0;
        for (int32 y = 9; y < 24; y++) {
            for (int32 x = x0; x < x1; x++)
                count += isInk(bitmap.GetPixel(x, y)) ? 1 : 0;
        }
        return count;
    };
    auto channel = [](uint32 pixel, int32 shift) { return (pixel >> shift) & 0xFF; };
    auto white = [&](uint32 p) { return channel(p, 16) > 0xC0 && channel(p, 8) > 0xC0 && channel(p, 0) > 0xC0; };
    auto yellow = [&](uint32 p) { return channel(p, 16) > 0xC0 && channel(p, 8) > 0xC0 && channel(p, 0) < 0x80; };
    EXPECT_GT(inkIn(13, 40, white), 0) << "label 1.1";
    EXPECT_GT(inkIn(77, 110, yellow), 0) << "label 1.2 inside the range";
    EXPECT_EQ(inkIn(77, 110, white), 0);
    EXPECT_EQ(inkIn(13, 40, yellow), 0);
}

TEST(BarBeatRuler, PainterSplitsBarLinesInsideTheRange)
{
    constexpr uint32 background = 0xFF101010, line = 0xFF808080, rangeLine = 0xFFFF0000;
    RulerTokens tokens({{0xF00000, background}, {0xF70000, 0xFF000080}, {0xFF0000, line},
        {0xFA0000, rangeLine}});
    PBitmap bitmap(PRect(0, 0, 200, 24), 4);
    DrawBarBeatRuler(bitmap, PRect(0, 0, 200, 24), 0, 0, 0, 2048, 16, true, 0, 2048, nullptr, 2,
        0, Signature{4, 4}, 0);
    // Bar at x 64 inside the range: the upper part to row 13 in the in-range colour.
    EXPECT_EQ(bitmap.GetPixel(64, 4), rangeLine);
    EXPECT_EQ(bitmap.GetPixel(64, 12), rangeLine);
    EXPECT_EQ(bitmap.GetPixel(64, 13), line);
    EXPECT_EQ(bitmap.GetPixel(64, 23), line);
    // Numerator 0: the background only.
    PBitmap empty(PRect(0, 0, 200, 24), 4);
    DrawBarBeatRuler(empty, PRect(0, 0, 200, 24), 0, 0, 0, 2048, 16, false, 0, 0, nullptr, 2, 0,
        Signature{0, 4}, 0);
    for (int32 x = 0; x < 200; x++)
        ASSERT_EQ(empty.GetPixel(x, 20), background) << x;
}

} // namespace
