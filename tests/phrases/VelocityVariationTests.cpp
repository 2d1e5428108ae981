// The velocity variations: "Velocity", "Velocity Generator" with its graph, "Velocity Range"
// and "Accents 4ths/8ths/16ths", on a placed phrase and over a track's phrases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/variations/VelocityVariations.h"
#include "music/song/SongFragment.h"

namespace {

// Each test makes a controller from its definition function, runs it on notes with known levels
// and reads the notes back. Applied straight to a phrase, these variations write the note's level;
// applied over a range of a track, they leave the level alone and write expr, a fraction of 127.
// ApplyInRange sets RangeMode on the controller and does not clear it, so a test that uses one
// controller both ways must apply it to the phrase first. levelsOf gathers the levels in event
// order for comparison with a plain list.
std::vector<uint8> levelsOf(const PhraseNoteList& notes)
{
    std::vector<uint8> levels;
    for (const PhraseNoteEvent& event : notes.events)
        levels.push_back(event.level);
    return levels;
}

} // namespace

TEST(VelocityVariation, OnAPhraseTheLevelOnATrackTheExpression)
{
    auto velocity = Defined(InitializeVelocity);
    auto phrase = PhraseWith({NoteAt(0, 64), NoteAt(256, 64)}, 1024);
    // Both fields start at values the variation must replace: the level falls from 255 to 100 and
    // expr rises from 0.2 to 1, so an old expr does not scale the new level.
    phrase->workingNotes.events[0].level = 255;
    phrase->workingNotes.events[0].expr = 0.2f;
    velocity->Apply(phrase.get(), nullptr);
    EXPECT_EQ(levelsOf(phrase->workingNotes), (std::vector<uint8>{100, 100}));
    EXPECT_EQ(phrase->workingNotes.events[0].expr, 1.0f);

    VariationSong song;
    PhraseInstance* placed = song.Place(0, 1024, {NoteAt(0, 64)});
    placed->workingNotes.events[0].level = 255;
    // 300 is above the largest level, so it is cut to 127 and expr becomes 127/127 = 1. The later
    // value of 100 is within range and gives 100/127, about 0.79.
    velocity->SetParamValue(0, 300);
    song.ApplyInRange(*velocity, 0, 1024);
    EXPECT_EQ(placed->workingNotes.events[0].level, 255) << "the level stays on a track";
    EXPECT_FLOAT_EQ(placed->workingNotes.events[0].expr, 1.0f) << "kept within 127";
    velocity->SetParamValue(0, 100);
    song.ApplyInRange(*velocity, 0, 1024);
    EXPECT_FLOAT_EQ(placed->workingNotes.events[0].expr, 100.0f / 127.0f);
}

TEST(VelocityGenerator, TheGraphAndLevelsFollowTheSine)
{
    auto generator = Defined(InitializeVelocityGenerator);
    std::vector<PhraseNoteEvent> notes;
    for (int32 start = 0; start < 1024; start += 128)
        notes.push_back(NoteAt(start, 64));
    auto phrase = PhraseWith(notes, 1024);
    generator->Apply(phrase.get(), nullptr);
    const ParamCurve& graph = generator->params[1].curve;
    // A point every 32 ticks with both ends included: 1024 / 32 + 1 = 33.
    ASSERT_EQ(graph.CountPoints(), 33);
    for (int32 i = 0; i < graph.CountPoints(); i++) {
        // A beat has 256 ticks. The sine runs from -1 to 1 and is moved to 0 to 1 by adding 1 and
        // halving, so the graph starts at 0.5 for tick 0.
        const double beats = i * 32 / 256.0;
        EXPECT_EQ(graph.points[i].position, i * 32);
        EXPECT_NEAR(graph.points[i].value, (std::sin(0.628 * beats) + 1) / 2, 1e-5) << i;
    }
    for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
        // The notes follow the same formula as the graph, scaled to 127. At tick 256 that is
        // (sin(0.628) + 1) / 2 * 127, about 100.8; the tolerance of 1 allows for the level being a
        // whole number.
        const double expected = (std::sin(0.628 * event.start / 256.0) + 1) / 2 * 127;
        EXPECT_NEAR(event.level, expected, 1.0) << event.start;
        EXPECT_EQ(event.expr, 1.0f);
    }
    EXPECT_EQ(generator->params[1].displayValues[2], 4.0f) << "the phrase's beats";
    EXPECT_EQ(generator->params[0].flags & 0x10000000, 0u) << "drawn once";

    // Drawing clears the mark in the first parameter's flags. An emptied curve therefore stays
    // empty on the next Apply, which shows that the mark, not a missing curve, causes drawing.
    generator->params[1].curve.Clear();
    generator->Apply(phrase.get(), nullptr);
    EXPECT_EQ(generator->params[1].curve.CountPoints(), 0) << "not drawn again without the mark";
}

TEST(VelocityGenerator, OnATrackOverTheSongsLength)
{
    struct Case {
        const char* what;
        int32 songLength;
        int32 points;
        float beats;
    };
    // On a track the graph spans the song, not the phrase of 1024 ticks: 8192 / 32 + 1 = 257
    // points and 8192 / 256 = 32 beats. A song of no length still gets its point at tick 0, and
    // the beats are 0.
    for (const Case& c : std::vector<Case>{{"a song of 8192 ticks", 8192, 257, 32.0f}, {"a song of no length", 0, 1, 0.0f}}) {
        VariationSong song(c.songLength);
        ASSERT_EQ(song.song.GetRootFragment()->length, c.songLength) << c.what;
        PhraseInstance* placed = song.Place(0, 1024, {NoteAt(0, 64), NoteAt(512, 64)});
        auto generator = Defined(InitializeVelocityGenerator);
        generator->SetParamValue(0, 4);
        song.ApplyInRange(*generator, 0, 1024);
        const ParamCurve& graph = generator->params[1].curve;
        EXPECT_EQ(graph.CountPoints(), c.points) << c.what;
        for (int32 i = 0; i < graph.CountPoints(); i++) {
            // A ramp divides by the length, so a length of 0 could put infinities or NaN into the
            // curve if it were not handled apart.
            EXPECT_TRUE(std::isfinite(graph.points[i].value)) << c.what;
        }
        EXPECT_EQ(generator->params[1].displayValues[2], c.beats) << c.what;
        for (const PhraseNoteEvent& event : placed->workingNotes.events) {
            // The ramp runs from -1 to 1 over the song and is then moved to 0 to 1, so the note at
            // 512 gets 512 / 8192 = 0.0625. Without a length the wave is 0, whose place in 0 to 1
            // is 0.5. The phrase stands at position 0, so a note's start is also its tick in the
            // song.
            const double ramp = c.songLength > 0 ? (2.0 * event.start / c.songLength - 1 + 1) / 2 : 0.5;
            EXPECT_NEAR(event.expr, ramp, 1e-5) << c.what << " at " << event.start;
            EXPECT_EQ(event.level, 100) << c.what;
        }
    }
}

namespace {

// A place in the bar and the levels allowed there: minimum is included and minimum + range is not.
// The downbeat's 100 and 27 allow 100 to 126.
struct BeatClassCase {
    const char* what;
    int32 inBar;
    int32 minimum;
    int32 range;
};

// Events at the same place of many bars, and the levels they got.
std::vector<uint8> levelsAcrossBars(PhraseController& range, int32 inBar, int32 bar, HarmonyContext& harmony)
{
    // One note per bar gives 64 separate draws for the same beat class. The phrase is built anew
    // on each call, so a second run starts from the same notes.
    std::vector<PhraseNoteEvent> notes;
    for (int32 b = 0; b < 64; b++)
        notes.push_back(NoteAt(b * bar + inBar, 16));
    auto phrase = PhraseWith(notes, 64 * bar);
    range.Apply(phrase.get(), &harmony);
    return levelsOf(phrase->workingNotes);
}

} // namespace

TEST(VelocityRange, LevelsStayWithinTheirBeatClass)
{
    struct Meter {
        int8 numerator;
        int32 bar;
        std::vector<BeatClassCase> cases;
    };
    // Ticks within the bar decide the class: in four beats 512 is on-beat and 256 off-beat, while
    // in three beats both 256 and 512 are off-beat. A note slightly early counts for the place it
    // leads to, so 1004 in a bar of 1024 is treated as the next downbeat.
    const std::vector<Meter> meters = {
        {4, 1024,
            {{"downbeat", 0, 100, 27}, {"on-beat", 512, 80, 30}, {"off-beat", 256, 60, 30}, {"an eighth", 128, 50, 30},
                {"a sixteenth", 64, 50, 30}, {"20 ticks before the next bar", 1004, 100, 27}}},
        {3, 768, {{"downbeat", 0, 100, 27}, {"beat 2 is off", 256, 60, 30}, {"beat 3 is off, never on", 512, 60, 30}}},
    };
    for (const Meter& meter : meters) {
        HarmonyContext harmony;
        harmony.SetDefaults();
        harmony.TimeSignature.numerator = meter.numerator;
        for (const BeatClassCase& c : meter.cases) {
            auto range = Defined(InitializeVelocityRange);
            const std::vector<uint8> levels = levelsAcrossBars(*range, c.inBar, meter.bar, harmony);
            // Staying within bounds is not enough, as a constant level would pass too; at least
            // one of the 64 levels must differ from the first.
            bool varied = false;
            for (uint8 level : levels) {
                EXPECT_GE(level, c.minimum) << int(meter.numerator) << ": " << c.what;
                EXPECT_LT(level, c.minimum + c.range) << int(meter.numerator) << ": " << c.what;
                varied = varied || level != levels[0];
            }
            EXPECT_TRUE(varied) << c.what;
            // The same controller is applied a second time on purpose: its random sequence must
            // start over on each Apply, or rendering a phrase again would change its levels.
            EXPECT_EQ(levelsAcrossBars(*range, c.inBar, meter.bar, harmony), levels) << c.what << ": the same seed";
        }
    }
}

TEST(VelocityRange, OnATrackTheExpression)
{
    VariationSong song;
    PhraseInstance* placed = song.Place(1024, 1024, {NoteAt(0, 64), NoteAt(128, 64)});
    auto range = Defined(InitializeVelocityRange);
    // With these two ranges at 0 the result is the bare minimum of the class, 100 for the downbeat
    // and 50 for the eighth, so exact values can be compared. The phrase starts at 1024, a bar
    // line, so its ticks 0 and 128 keep their places in the bar.
    range->SetParamValue(1, 0);
    range->SetParamValue(7, 0);
    HarmonyContext harmony;
    harmony.SetDefaults();
    song.ApplyInRange(*range, 0, 4096, &harmony);
    EXPECT_EQ(levelsOf(placed->workingNotes), (std::vector<uint8>{100, 100}));
    EXPECT_FLOAT_EQ(placed->workingNotes.events[0].expr, 100.0f / 127.0f) << "the bar's downbeat, no range";
    EXPECT_FLOAT_EQ(placed->workingNotes.events[1].expr, 50.0f / 127.0f) << "an eighth";
}

TEST(AccentsVariation, QuartersAgainstEighthsAndSmaller)
{
    auto accents = Defined(InitializeAccents);
    // The first amount is added on quarters and taken off eighths: 100 becomes 120 at tick 0 and
    // 80 at 128, while 64 is unchanged. Tick 250 is 6 short of 256 and still counts as a quarter.
    accents->SetParamValue(0, 20);
    auto phrase = PhraseWith({NoteAt(0, 16), NoteAt(128, 16), NoteAt(64, 16), NoteAt(250, 16)}, 1024);
    accents->Apply(phrase.get(), nullptr);
    EXPECT_EQ(levelsOf(phrase->workingNotes), (std::vector<uint8>{120, 80, 100, 120}));

    accents->SetParamValue(0, 0);
    // The second amount lifts eighths against the finer notes and the third is added to the finer
    // ones alone, so the note at 64 gets 100 - 10 - 30 = 60.
    accents->SetParamValue(1, 10);
    accents->SetParamValue(2, -30);
    auto finer = PhraseWith({NoteAt(0, 16), NoteAt(128, 16), NoteAt(64, 16)}, 1024);
    accents->Apply(finer.get(), nullptr);
    EXPECT_EQ(levelsOf(finer->workingNotes), (std::vector<uint8>{100, 110, 60}));

    VariationSong song;
    PhraseController* expression = song.track->controllers.ItemAt(0);
    ASSERT_EQ(expression->name, PString("Expression"));
    // Half of 127 is 63.5, cut to 63 before the accent's 20 is added.
    expression->SetParamValue(1, 50);
    PhraseInstance* placed = song.Place(0, 1024, {NoteAt(0, 16), NoteAt(256, 16)});
    placed->workingNotes.events[0].level = 255;
    accents->SetParamValue(0, 20);
    accents->SetParamValue(1, 0);
    accents->SetParamValue(2, 0);
    accents->Apply(placed, nullptr);
    EXPECT_EQ(placed->workingNotes.events[0].level, 63 + 20) << "a strong accent starts from the track's 50%";
    expression->SetParamValue(1, 100);
    // The direct Apply above has overwritten the level, so the marker value is put back before
    // checking that the range run leaves it alone.
    placed->workingNotes.events[0].level = 255;
    song.ApplyInRange(*accents, 0, 1024);
    EXPECT_EQ(placed->workingNotes.events[0].level, 255) << "the level stays on a track";
    EXPECT_FLOAT_EQ(placed->workingNotes.events[0].expr, 1.0f) << "127 + 20 kept at 127";
}

TEST(VelocityGenerator, ADamagedLengthDrawsABoundedGraph)
{
    auto generator = Defined(InitializeVelocityGenerator);
    auto phrase = PhraseWith({NoteAt(0, 64)}, 1024);
    // Without a bound this length would ask for about 67 million points. The expected count is
    // 8388608 / 32 + 1 = 262145.
    phrase->resizedLength = INT32_MAX;
    generator->Apply(phrase.get(), nullptr);
    EXPECT_EQ(generator->params[1].curve.CountPoints(), (0x7FFFFF + 1) / 32 + 1)
        << "a point every 32 ticks over the longest phrase a body generates";
    EXPECT_EQ(phrase->workingNotes.events[0].level, 63) << "the sine's middle at tick 0";
}
