// Rendering controller curves for playback beside midicsv converting a MIDI file of the same
// events. Sixteen tracks (one a channel) each hold the curves of CC 1, 7, 11, 64 and pitch bend
// over ten minutes at 120 beats a minute, 200,000 points in all, and render them bar by bar
// into their MIDI event lists as the song player does, every value buffer resampled afresh. The
// peer converts a type-1 MIDI file of the very events rendered (written once by python3-mido)
// to CSV. Rounds alternate which side runs first; the counters give the median ratio.
// Run: build/release/bench/controller_curve_render_bench (python3-mido and midicsv from
// scripts/install-deps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/TFMIDIEventList.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int32 kChannels = 16;
constexpr int32 kTotalPoints = 200000;
constexpr int8 kControllers[] = {1, 7, 11, 64, MIDICCCurve::kPitchBend};
constexpr int32 kCurvesPerChannel = int32(sizeof(kControllers));
constexpr int32 kPointsPerCurve = kTotalPoints / (kChannels * kCurvesPerChannel);
// Ten minutes at 120 beats a minute, 256 ticks a beat.
constexpr int32 kSongTicks = 10 * 60 * 2 * 256;
constexpr int32 kBarTicks = 1024;
constexpr int kRounds = 9;

// Reads "channel tick status data1 data2" lines; writes one track a channel, 256 ticks a beat.
const char* const kWriteMidi = R"(
import sys, mido
tracks = [[] for _ in range(16)]
for line in sys.stdin:
    channel, tick, status, data1, data2 = (int(field) for field in line.split())
    if status == 0xE0:
        message = mido.Message('pitchwheel', channel=channel, pitch=(data2 << 7 | data1) - 8192)
    else:
        message = mido.Message('control_change', channel=channel, control=data1, value=data2)
    tracks[channel].append((tick, message))
midi = mido.MidiFile(type=1, ticks_per_beat=256)
for events in tracks:
    track = mido.MidiTrack()
    now = 0
    for tick, message in events:
        track.append(message.copy(time=tick - now))
        now = tick
    midi.tracks.append(track)
midi.save(sys.argv[1])
)";

// A controller moved by hand: a slow random walk, a pedal pressed and let go, a bend around
// its centre.
void fillCurve(MIDICCCurve& curve, std::mt19937& random)
{
    std::uniform_real_distribution<float> step(-0.03f, 0.03f);
    const bool pedal = curve.controller == 64;
    float value = curve.controller == MIDICCCurve::kPitchBend ? 0.5f : 0.6f;
    for (int32 i = 0; i < kPointsPerCurve; ++i) {
        const int32 position = int32(int64(i) * kSongTicks / kPointsPerCurve);
        if (pedal) {
            curve.InsertPoint(position, float(i % 2), 1.0f, MIDICCCurve::kShapeHold, false);
            continue;
        }
        value = std::clamp(value + step(random), 0.0f, 1.0f);
        curve.InsertPoint(position, value, 1.0f, MIDICCCurve::kShapePower, false);
    }
}

struct Fixture {
    Fixture()
    {
        std::mt19937 random(73);
        for (int32 channel = 0; channel < kChannels; ++channel) {
            sets.push_back(std::make_unique<MIDICCCurveSet>());
            lists.push_back(std::make_unique<TFMIDIEventList>());
            for (int8 controller : kControllers)
                fillCurve(*sets.back()->AddCurve(controller, 1, false, -1), random);
        }
        Prepare();
        RenderBars();
        std::string events;
        for (int32 channel = 0; channel < kChannels; ++channel) {
            for (const TFMIDIEvent& event : lists[channel]->events) {
                events += std::to_string(channel) + ' ' + std::to_string(event.tick) + ' ' + std::to_string(event.status)
                    + ' ' + std::to_string(event.data1) + ' ' + std::to_string(event.data2) + '\n';
                ++eventCount;
            }
        }
        int status = -1;
        testing_support::RunCommand({"/usr/bin/python3", "-c", kWriteMidi, midiPath}, &status, events);
        if (status != 0 || countConvertedEvents() != eventCount) {
            std::fprintf(stderr, "python3-mido did not write the %lld rendered events\n", (long long)eventCount);
            std::abort();
        }
        sync();
    }

    // Every buffer resampled afresh, the lists emptied (their storage kept, as a track's is).
    void Prepare()
    {
        for (int32 channel = 0; channel < kChannels; ++channel) {
            lists[channel]->Clear();
            for (MIDICCCurve* curve : *sets[channel])
                curve->InvalidateValues();
        }
    }

    // Bar by bar, each track's curves into its own list.
    void RenderBars()
    {
        for (int32 from = 0; from <= kSongTicks; from += kBarTicks) {
            for (int32 channel = 0; channel < kChannels; ++channel)
                sets[channel]->ResampleAll(0, from, from + kBarTicks - 1, *lists[channel]);
        }
    }

    // The controller and pitch-bend lines midicsv prints for the file.
    int64 countConvertedEvents() const
    {
        const std::string csv = testing_support::RunCommand({"midicsv", midiPath});
        int64 count = 0;
        for (size_t at = csv.find(", Control_c, "); at != std::string::npos; at = csv.find(", Control_c, ", at + 1))
            ++count;
        for (size_t at = csv.find(", Pitch_bend_c, "); at != std::string::npos; at = csv.find(", Pitch_bend_c, ", at + 1))
            ++count;
        return count;
    }

    std::vector<std::unique_ptr<MIDICCCurveSet>> sets;
    std::vector<std::unique_ptr<TFMIDIEventList>> lists;
    testing_support::TempFolder folder;
    std::string midiPath = folder / "curves.mid";
    int64 eventCount = 0;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_RenderCurvesBesideMidicsv(benchmark::State& state)
{
    Fixture& shared = fixture();
    const auto render = [&] {
        shared.RenderBars();
        return true;
    };
    const auto midicsv = [&] { return RunBesideTool({"midicsv", shared.midiPath}); };
    RunBeside(state, render, midicsv, [&] { shared.Prepare(); });
    state.counters["events"] = double(shared.eventCount);
    state.counters["points"] = double(kTotalPoints);
}
BENCHMARK(BM_RenderCurvesBesideMidicsv)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
