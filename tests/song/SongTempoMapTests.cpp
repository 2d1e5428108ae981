// Song: the tempo map: ticks to samples and back at constant and linearly changing tempos,
// before and after the map, tempos that stand for the default, the whole 32-bit tick range,
// the rate factor, tempo and signature at a tick, bars and beats, and the map rebuilt from
// the song's tree.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "music/song/RendererSampleRate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/song/SongTrees.h"

namespace {

// One stretch of the map in ticks. The tests list them in ascending order, each starting where the
// one before ends.
struct Segment {
    int32 start, length;
    float tempo;
    // 0 means a constant tempo; another value makes the tempo change evenly from the start tempo
    // to this one over the segment.
    float endTempo = 0;
    Signature signature{4, 4};
};

// Builds the map by hand instead of from the song's tree, so a test can use tempos and signatures
// the tree might not produce. It replaces what an earlier call has set.
void setMap(Song& song, const std::vector<Segment>& segments, int32 rate)
{
    song.tempoMap.MakeEmpty();
    for (const Segment& s : segments) {
        auto* segment = new TempoSegment;
        segment->start = s.start;
        segment->length = s.length;
        segment->startTempo = s.tempo;
        segment->endTempo = s.endTempo;
        segment->signature = s.signature;
        song.tempoMap.Add(segment);
    }
    // Has to follow the last segment added: it derives the sample starts, lengths and rates from
    // the ticks and tempos set above.
    song.ComputeTempoMapSamples(nullptr, rate);
}

TEST(SongTempoMap, ConstantTempoAt48kHz)
{
    Song song;
    setMap(song, {{0, 4096, 120}}, 48000);
    // A beat is 256 ticks and lasts half a second at 120 BPM, so a tick is 24000 / 256 = 93.75
    // samples. Tick 4095 falls on 383906.25 and the fraction is dropped.
    const std::pair<int32, int64> ticksToSamples[] = {{0, 0}, {256, 24000}, {1024, 96000}, {4095, 383906}};
    for (const auto& [tick, sample] : ticksToSamples)
        EXPECT_EQ(song.TickToSample(tick), sample) << "tick " << tick;
    // 23999 * 256 / 60 / 48000 * 120 + 0.5 = 256.49
    const std::pair<int64, int32> samplesToTicks[] = {{0, 0}, {24000, 256}, {23999, 256}, {12000, 128}, {11999, 128},
        {95999, 1024}};
    // Unlike the way to samples, the way back rounds to the nearest tick: 11999 / 93.75 is 127.99
    // and gives 128.
    for (const auto& [sample, tick] : samplesToTicks)
        EXPECT_EQ(song.SampleToTick(sample), tick) << "sample " << sample;
    EXPECT_FALSE(song.SampleInTickRange(24000, 0, 256)) << "the upper tick's own sample is outside";
    // The range is compared in samples. Sample 23999 rounds to tick 256, so a comparison in ticks
    // would wrongly put it outside.
    EXPECT_TRUE(song.SampleInTickRange(23999, 0, 256));
    EXPECT_TRUE(song.SampleInTickRange(0, 0, 256));
    EXPECT_EQ(song.GetTempoMapSampleRate(), 48000);
    EXPECT_EQ(song.BeatsToSample(1.0), 24000);
    EXPECT_EQ(song.BeatsToSample(4.0), 96000);
    EXPECT_EQ(song.GetTempoAt(100), 120.0f);

    // With a rate of one million a sample is a microsecond, and the half second of one beat
    // becomes 500000.
    setMap(song, {{0, 4096, 120}}, 1000000);
    EXPECT_EQ(song.TickToSample(256), 500000) << "microseconds";
    EXPECT_EQ(song.SampleToTick(500000), 256);
}

TEST(SongTempoMap, ExtrapolatesBeforeAndAfterTheMap)
{
    Song song;
    // From tick 1024 at 120 BPM, then a rise from 100 to 140 BPM.
    setMap(song, {{1024, 1024, 120}, {2048, 1024, 100, 140}}, 48000);
    // The map starts at tick 1024, yet sample 0 stays at tick 0: the gap is filled at the first
    // segment's 120 BPM, 1024 * 93.75 = 96000.
    EXPECT_EQ(song.tempoMap.ItemAt(0)->startSample, 96000);
    EXPECT_EQ(song.tempoMap.ItemAt(1)->startSample, 192000);
    EXPECT_EQ(song.tempoMap.ItemAt(1)->sampleLength, 96000) << "at the mean of its two tempos";
    // Backwards at the first segment's tempo.
    EXPECT_EQ(song.TickToSample(0), 0);
    // Ticks before 0 give negative samples and are not cut off at 0.
    EXPECT_EQ(song.TickToSample(-256), -24000);
    // Forwards from the end at the last segment's final tempo: 256 ticks at 140 BPM.
    EXPECT_EQ(song.TickToSample(3072), 288000);
    // One beat at 140 BPM is 48000 * 60 / 140 = 20571.4 samples, added to the end of the map.
    EXPECT_EQ(song.TickToSample(3072 + 256), 288000 + 20571);
    EXPECT_EQ(song.SampleToTick(288000 + 20571), 3072 + 256);
    EXPECT_EQ(song.SampleToTick(288000), 3072);
    // A sample before the map is tick 0.
    EXPECT_EQ(song.SampleToTick(1000), 0);
    // -1 marks that no segment holds the sample, so the next lookup starts without a guess.
    EXPECT_EQ(song.lastSegment, -1);
    EXPECT_EQ(song.GetTempoAt(0), 120.0f);
    EXPECT_EQ(song.GetTempoAt(5000), 140.0f);
    EXPECT_EQ(song.BeatsToSample(0.0), 0);
    // 13 beats are 3328 ticks, which is one beat behind the end of the map at 3072.
    EXPECT_EQ(song.BeatsToSample(13.0), 288000 + 20571);
}

TEST(SongTempoMap, LinearChangeReadsWholeBeatsPerMinute)
{
    Song song;
    setMap(song, {{0, 1024, 100, 140}}, 48000);
    EXPECT_EQ(song.GetTempoAt(512), 120.0f);
    EXPECT_EQ(song.GetTempoAt(0), 100.0f);
    // The exact value is 100 + 40 * 1023 / 1024 = 139.96, and the fraction is cut off, not rounded
    // up to 140.
    EXPECT_EQ(song.GetTempoAt(1023), 139.0f);
    float previous = 0;
    for (int32 tick = 0; tick < 1024; ++tick) {
        const float tempo = song.GetTempoAt(tick);
        ASSERT_EQ(tempo, std::floor(tempo)) << tick;
        // Cutting to whole numbers makes the tempo climb in steps, but it may never fall back
        // while the tempo rises.
        ASSERT_GE(tempo, previous) << tick;
        previous = tempo;
    }
}

// A rise between two constant stretches: both ends meet the neighbours, its length is that
// of its mean tempo, and each of its ticks comes back from its sample.
TEST(SongTempoMap, LinearChangeIsContinuousAndInvertible)
{
    Song song;
    setMap(song, {{0, 1024, 120}, {1024, 1024, 100, 140}, {2048, 1024, 140}}, 48000);
    const TempoSegment& rise = *song.tempoMap.ItemAt(1);
    // Four beats at the mean of 100 and 140, which is 120 BPM, last two seconds.
    EXPECT_EQ(rise.sampleLength, 96000);
    // The shared tick must give the same sample from both sides. A rounding gap here would make a
    // note on the boundary jump or sound twice.
    EXPECT_EQ(song.TickToSample(1024), song.tempoMap.ItemAt(0)->startSample + song.tempoMap.ItemAt(0)->sampleLength);
    EXPECT_EQ(song.TickToSample(1024), rise.startSample);
    EXPECT_EQ(song.TickToSample(2048), rise.startSample + rise.sampleLength);
    EXPECT_EQ(song.TickToSample(2048), song.tempoMap.ItemAt(2)->startSample);
    int64 previous = song.TickToSample(1023);
    for (int32 tick = 1024; tick < 2048; ++tick) {
        const int64 sample = song.TickToSample(tick);
        // Even at the fastest point, 140 BPM, ticks are about 80 samples apart, so no two ticks
        // may fall on the same sample.
        ASSERT_GT(sample, previous) << tick;
        ASSERT_EQ(song.SampleToTick(sample), tick) << tick;
        previous = sample;
    }
    // Inside a changing tempo the tick is rounded down, so the last sample still belongs to 2047.
    // In a constant segment the sample just before a tick rounds up to it, as 95999 does to 1024.
    EXPECT_EQ(song.SampleToTick(rise.startSample + rise.sampleLength - 1), 2047);
    EXPECT_EQ(song.BeatsToSample(4.0), song.TickToSample(1024));
    // Beat 6 is tick 1536, in the middle of the rise, so beats must go through the same curve as
    // ticks.
    EXPECT_EQ(song.BeatsToSample(6.0), song.TickToSample(1536));
    EXPECT_EQ(song.BeatsToSample(8.0), song.TickToSample(2048));
}

TEST(SongTempoMap, TempoMarksAndUnusableTemposCountAsTheDefault)
{
    // Negative values, zero, not-a-number and both infinities are all replaced by 120 BPM before
    // anything is divided by them.
    const float tempos[] = {-2.0f, 0.0f, -7.5f, std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const float tempo : tempos) {
        Song song;
        setMap(song, {{0, 4096, tempo}}, 48000);
        EXPECT_EQ(song.GetTempoAt(100), 120.0f) << tempo;
        EXPECT_EQ(song.GetTempoAt(-100), 120.0f) << tempo;
        EXPECT_EQ(song.TickToSample(256), 24000) << tempo;
        // Tick 8192 lies behind the map's end at 4096, so the replacement has to hold for the
        // extrapolation too: 8192 * 93.75 = 768000.
        EXPECT_EQ(song.TickToSample(8192), 768000) << tempo;
        EXPECT_EQ(song.SampleToTick(24000), 256) << tempo;
    }
    // A tempo so slow that its samples leave 64 bits: they saturate instead.
    Song song;
    // Tiny but positive and finite, so this tempo is used as it stands and is not replaced by the
    // default.
    setMap(song, {{0, 4096, 1e-30f}, {4096, 1024, 120}}, 48000);
    EXPECT_EQ(song.tempoMap.First()->sampleLength, std::numeric_limits<int64>::max());
    EXPECT_EQ(song.tempoMap.Last()->startSample, std::numeric_limits<int64>::max());
    EXPECT_EQ(song.TickToSample(256), std::numeric_limits<int64>::max());
    // A single tick is far longer than five billion samples here, so the sample is still in tick
    // 0.
    EXPECT_EQ(song.SampleToTick(5000000000LL), 0);
    // The second segment already starts at the largest value, and adding its own samples must stay
    // there and not wrap round to a negative number.
    EXPECT_EQ(song.TickToSample(5000), std::numeric_limits<int64>::max());
}

TEST(SongTempoMap, TheWholeTickRangeConverts)
{
    Song song;
    setMap(song, {{0, 4096, 120}}, 48000);
    // 0x7FFFFFFF * 15 overflows 32 bits; the samples are exact: 0x7FFFFFFF * 93.75.
    EXPECT_EQ(song.TickToSample(0x7FFFFFFF), 201326591906LL);
    // The fraction is dropped towards zero, so the result mirrors the positive one: both lose
    // 0.25.
    EXPECT_EQ(song.TickToSample(-0x7FFFFFFF), -201326591906LL);
    // The first tick whose product with 15 leaves 32 bits: 143165577 * 15 = 2147483655. The exact
    // sample ends in .75, so the expected value also shows that the fraction is cut and not
    // rounded.
    EXPECT_EQ(song.TickToSample(143165577), 13421772843LL);
    EXPECT_EQ(song.SampleToTick(201326591906LL), 0x7FFFFFFF);
    // Samples too large for a tick stop at the largest 32-bit tick, while those far before the map
    // give 0, like any sample before it.
    EXPECT_EQ(song.SampleToTick(std::numeric_limits<int64>::max()), 0x7FFFFFFF);
    EXPECT_EQ(song.SampleToTick(std::numeric_limits<int64>::min()), 0);
    EXPECT_EQ(song.BeatsToSample(1e300), std::numeric_limits<int64>::max());
    // Not-a-number has no place in the map and is turned into 0 before the conversion to an
    // integer, which would be undefined in C++.
    EXPECT_EQ(song.BeatsToSample(std::nan("")), 0);

    // A negative factor multiplies, so the rate becomes 48 million and the quarter sample dropped
    // above shows up as the final 250. The field is set directly, so the samples have to be
    // computed anew.
    song.rateFactor = -1000;
    song.ComputeTempoMapSamples(nullptr, 48000);
    EXPECT_EQ(song.TickToSample(0x7FFFFFFF), 201326591906250LL);
    // The smallest 32-bit value has no positive counterpart in 32 bits, so negating it there would
    // overflow. The rate has to stop at the largest value instead.
    song.rateFactor = std::numeric_limits<int32>::min();
    song.ComputeTempoMapSamples(nullptr, 48000);
    EXPECT_EQ(song.tempoMap.First()->rate, std::numeric_limits<int32>::max());
    EXPECT_GT(song.TickToSample(0x7FFFFFFF), 0);
    EXPECT_GT(song.TickToSample(-0x7FFFFFFF), std::numeric_limits<int64>::min());
}

TEST(SongTempoMap, RateFactorDividesOrMultiplies)
{
    // A positive factor divides the rate and a negative one multiplies it by its size, so 3 gives
    // 16000 and -2 gives 96000. 1 and -1 leave it alone, and 0 gives a rate of 0 without dividing
    // by it.
    const std::pair<int32, int32> cases[] = {{1, 48000}, {2, 24000}, {3, 16000}, {0, 0}, {-1, 48000}, {-2, 96000}};
    for (const auto& [factor, rate] : cases) {
        Song song;
        song.SetRateFactor(factor);
        EXPECT_EQ(song.GetRateFactor(), factor);
        // Setting the factor marks the map as changed; the segments get their new rate when the
        // samples are computed.
        EXPECT_TRUE(song.tempoMapChanged);
        setMap(song, {{0, 1024, 120}, {1024, 1024, 90}}, 48000);
        EXPECT_EQ(song.GetTempoMapSampleRate(), rate) << factor;
        EXPECT_EQ(song.tempoMap.Last()->rate, rate) << factor;
    }
}

TEST(SongTempoMap, SampleToTickAgreesWhateverSegmentItTriedFirst)
{
    Song song;
    setMap(song, {{0, 1024, 120}, {1024, 512, 90}, {1536, 2048, 150}, {3584, 256, 60}}, 48000);
    const int64 end = song.TickToSample(3840);
    std::vector<int64> samples;
    // Starts before the map and runs past its end, so lookups without a matching segment take part
    // as well.
    for (int64 sample = -5000; sample < end + 50000; sample += 3331)
        samples.push_back(sample);
    // Forwards, backwards and jumping, each against a lookup that starts without a guess.
    std::vector<int64> order = samples;
    order.insert(order.end(), samples.rbegin(), samples.rend());
    // Steps of seven wrapped at the end make the lookup leap over segments, where the remembered
    // one is of no help.
    for (size_t i = 0; i < samples.size(); i += 2)
        order.push_back(samples[(i * 7) % samples.size()]);
    for (const int64 sample : order) {
        const int32 guessed = song.SampleToTick(sample);
        const int32 cached = song.lastSegment;
        // Forgets the remembered segment, so the second lookup has to search from scratch. Both
        // must agree on the tick and on the segment they leave behind.
        song.lastSegment = -1;
        ASSERT_EQ(guessed, song.SampleToTick(sample)) << sample;
        ASSERT_EQ(cached, song.lastSegment) << sample;
        song.lastSegment = cached;
    }
    // A wrong guess on purpose: segment 1 ends at tick 1536, and tick 2000 lies in segment 2. The
    // lookup has to notice this and store the right index.
    song.lastSegment = 1;
    EXPECT_EQ(song.SampleToTick(song.TickToSample(2000)), 2000);
    EXPECT_EQ(song.lastSegment, 2);
}

TEST(SongTempoMap, SignatureAndBarsAcrossAChangeTo3_4)
{
    Song song;
    // The change comes after one and a half bars of 1024 ticks. From there on a bar has 768 ticks.
    setMap(song, {{0, 1536, 120, 0, {4, 4}}, {1536, 2560, 120, 0, {3, 4}}}, 48000);
    struct Case {
        int32 tick;
        int32 bar, beat;
        Signature signature;
        int32 signatureStart;
    };
    // For 5000, 3464 ticks lie behind the change: four bars of 768 and 392 more, so bar 2 + 4 = 6
    // and beat 1. Before 0 a begun beat is not counted downwards: -300 is 1.17 beats back and
    // reads as one, which is beat 3 of bar -1, and -10 still reads as bar 0, beat 0.
    const Case cases[] = {
        {0, 0, 0, {4, 4}, 0},
        {1024, 1, 0, {4, 4}, 0},
        {1280, 1, 1, {4, 4}, 0},
        // The half bar before the change counts as a whole one.
        {1536, 2, 0, {3, 4}, 1536},
        {1536 + 768, 3, 0, {3, 4}, 1536},
        {1536 + 1000, 3, 0, {3, 4}, 1536},
        {5000, 6, 1, {3, 4}, 1536},
        {-300, -1, 3, {4, 4}, 0},
        {-10, 0, 0, {4, 4}, 0},
        {-1024, -1, 0, {4, 4}, 0},
    };
    for (const Case& c : cases) {
        // Preset to values no case expects, so an output the call leaves unwritten is noticed.
        int32 bar = 99, beat = 99, start = 99;
        Signature signature{0, 0};
        song.TickToBarBeat(c.tick, &bar, &beat, &signature, &start);
        EXPECT_EQ(bar, c.bar) << c.tick;
        EXPECT_EQ(beat, c.beat) << c.tick;
        EXPECT_EQ(signature, c.signature) << c.tick;
        EXPECT_EQ(start, c.signatureStart) << c.tick;
        EXPECT_EQ(song.GetSignatureStart(c.tick), c.signatureStart) << c.tick;
        EXPECT_EQ(song.GetSignatureAt(c.tick), c.signature) << c.tick;
    }

    // An empty map counts in the root's signature from 0.
    Song empty;
    empty.GetRootFragment()->timeSignature = Signature{6, 8};
    int32 bar = 0, beat = 0;
    // In 6/8 a beat has 128 ticks and a bar 768, so 256 ticks into the second bar is beat 2.
    // Outputs the caller does not want may be null.
    empty.TickToBarBeat(768 + 256, &bar, &beat, nullptr, nullptr);
    EXPECT_EQ(bar, 1);
    EXPECT_EQ(beat, 2);
    // Differs from the bar count above: with no segments this gives 4/4 and not the root's 6/8.
    EXPECT_EQ(empty.GetSignatureAt(0), (Signature{4, 4}));
    EXPECT_EQ(empty.GetSignatureStart(500), 0);
    EXPECT_EQ(empty.TickToSample(500), 0);
    EXPECT_EQ(empty.SampleToTick(500), 0);
    EXPECT_EQ(empty.GetTempoAt(500), 0.0f);
    EXPECT_EQ(empty.BeatsToSample(2.0), 0);

    // The unset pattern reads as 4/4; a numerator of 0 divides nothing by zero.
    Song unset;
    setMap(unset, {{0, 1024, 120, 0, {0, int8(0xFF)}}, {1024, 1024, 120, 0, {0, 4}}}, 48000);
    EXPECT_EQ(unset.GetSignatureAt(100), (Signature{4, 4}));
    // One tick before the map, one in each segment and one behind the end, as each of them finds
    // its signature in another way.
    for (const int32 tick : {-500, 300, 1500, 9000}) {
        Signature signature;
        unset.TickToBarBeat(tick, &bar, &beat, &signature, nullptr);
        EXPECT_EQ(signature, (Signature{4, 4})) << tick;
    }
    setMap(unset, {{0, 1024, 120, 0, {6, 8}}}, 48000);
    // A beat in 6/8 comes out as 48000 samples, twice the 24000 it has in 4/4 at the same tempo.
    EXPECT_EQ(unset.BeatsToSample(1.0), 48000) << "beats of an eighth-note signature";
}

TEST(SongTempoMap, RendererRateWhileTheMapIsEmpty)
{
    Song song;
    // Without segments there is no stored rate, so the renderer's is used. This relies on no
    // earlier test having left another rate set.
    EXPECT_EQ(song.GetTempoMapSampleRate(), 48000);
    SetRendererSampleRate(44100);
    EXPECT_EQ(song.GetTempoMapSampleRate(), 44100);
    // The renderer's rate is shared by the whole process, so it is put back for the tests that run
    // after this one.
    SetRendererSampleRate(kDefaultRendererSampleRate);
}

TEST(SongTempoMap, RebuiltFromTheTree)
{
    // Tempo and signature set on parts, lines and chords of two parts of two lines of two
    // 512-tick chords.
    struct Case {
        const char* what;
        // 0 means that the fragment sets no tempo and takes over the one above it.
        float partTempo, lineTempo, chordTempo;
        std::vector<std::string> segments;
    };
    // Neighbours with the same tempo and signature are merged, so eight chords that inherit give
    // one segment. In the last case the chord's 140 wins over the 100 of its line for 1024 to
    // 1536, and the line's tempo returns for the chord after it.
    const Case cases[] = {
        {"everything inherits", 0, 0, 0, {"0+4096@120"}},
        {"the first part at 90: only its segment", 90, 0, 0, {"0+2048@90", "2048+2048@120"}},
        {"a line and a chord of their own", 0, 100, 140, {"0+1024@120", "1024+512@140", "1536+512@100", "2048+2048@120"}},
    };
    for (const Case& c : cases) {
        Song song;
        BuildSong(song, {{{512, 512}, {512, 512}}, {{512, 512}, {512, 512}}});
        SongFragment* root = song.GetRootFragment();
        root->ChildAt(0)->tempo = c.partTempo;
        // The second line of the first part, ticks 1024 to 2048; the next statement takes its
        // first chord.
        root->ChildAt(0)->ChildAt(1)->tempo = c.lineTempo;
        root->ChildAt(0)->ChildAt(1)->ChildAt(0)->tempo = c.chordTempo;
        // Setting a tempo on a fragment does not change the map by itself; this update rebuilds it
        // from the tree.
        song.UpdateTree();
        std::vector<std::string> segments;
        for (const TempoSegment* segment : song.tempoMap)
            segments.push_back(std::to_string(segment->start) + "+" + std::to_string(segment->length) + "@"
                + std::to_string(int(segment->startTempo)));
        EXPECT_EQ(segments, c.segments) << c.what;
        EXPECT_EQ(song.tempoMap.First()->rate, 1000000) << c.what << ": no track needs samples";
    }
    Song song;
    BuildSong(song, {{{512, 512}}, {{1024}}});
    // The tempo stays the same, so the signature alone has to be enough to start a new segment.
    song.GetRootFragment()->ChildAt(1)->timeSignature = Signature{3, 4};
    song.UpdateTree();
    ASSERT_EQ(song.tempoMap.Count(), 2);
    EXPECT_EQ(song.tempoMap.Last()->signature, (Signature{3, 4}));
    // A segment points to the fragment its values come from: the second part for its own
    // signature, the root for what is inherited.
    EXPECT_EQ(song.tempoMap.Last()->source, song.GetRootFragment()->ChildAt(1));
    EXPECT_EQ(song.tempoMap.First()->source, song.GetRootFragment());
}

TEST(SongTempoMap, RebuildCountsInSamplesOnlyForTracksThatNeedThem)
{
    struct Case {
        const char* what;
        int32 trackKind, trackId, instrumentKind;
        int32 rate;
    };
    // An audio track or a soundfont instrument makes the map count in samples; otherwise it counts
    // in microseconds. The folder and the metronome carry a soundfont instrument as well, but
    // neither of them counts.
    const Case cases[] = {
        {"an audio track", Track::kKindAudio, 0, Instrument::kKindMIDI, 48000},
        {"a soundfont instrument", Track::kKindInstrument, 0, Instrument::kKindSoundfont, 48000},
        {"a MIDI instrument", Track::kKindInstrument, 0, Instrument::kKindMIDI, 1000000},
        {"a folder", Track::kKindFolder, 0, Instrument::kKindSoundfont, 1000000},
        {"the metronome", Track::kKindInstrument, Track::kMetronomeId, Instrument::kKindSoundfont, 1000000},
    };
    for (const Case& c : cases) {
        Song song;
        song.AppendPart(1024, nullptr);
        auto* track = new Track(c.trackKind, c.trackId, nullptr, nullptr, false);
        // Set before the rebuild, which looks at the instruments of the tracks to choose the rate.
        track->GetInstrument()->kind = c.instrumentKind;
        song.AppendTrack(track);
        song.RebuildTempoMap();
        ASSERT_EQ(song.tempoMap.Count(), 1) << c.what;
        EXPECT_EQ(song.tempoMap.First()->rate, c.rate) << c.what;
        if (c.rate == 48000) {
            EXPECT_EQ(song.tempoMap.First()->sampleLength, 96000) << c.what << ": a 4/4 bar at 120 BPM";
        }
    }
    // A song whose lock is bound to another thread keeps its map.
    Song song;
    song.AppendPart(1024, nullptr);
    // Appending the part has already built a map, so there is a segment to compare with.
    const TempoSegment* kept = song.tempoMap.First();
    // The tree now asks for 60 BPM, so a rebuild that went ahead would be visible in the start
    // tempo.
    song.GetRootFragment()->ChildAt(0)->tempo = 60.0f;
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    song.RebuildTempoMap();
    song.lock.SetBoundThread(0);
    // The same object with its old tempo: the rebuild gave up before it touched the map, although
    // the tree had changed.
    EXPECT_EQ(song.tempoMap.First(), kept);
    EXPECT_EQ(song.tempoMap.First()->startTempo, 120.0f);
}

} // namespace
