// Controller curve rendering: the value buffer of each density, the MIDI data of each kind of
// controller, the mute handshake, fixed values, windows, long spans and the bounds on samples
// and probes.
#include "music/notes/MIDICCCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/TFMIDIEventList.h"
#include "tests/notes/CurveTestSupport.h"

namespace {

using curve_test::SetPoints;

// (tick, status, data1, data2) of every event in list order.
using Event = std::tuple<int32, uint8, uint8, uint8>;

// Flattens the list into tuples that compare and print as a whole. Length and attributes are left
// out, so a test that cares about them must read list.events itself.
std::vector<Event> eventsOf(const TFMIDIEventList& list)
{
    std::vector<Event> events;
    for (const TFMIDIEvent& event : list.events)
        events.emplace_back(event.tick, event.status, event.data1, event.data2);
    return events;
}

// Returns a copy, so what a test holds does not change when the curve is resampled later.
std::vector<MIDICCCurveValue> bufferOf(const MIDICCCurve& curve)
{
    return std::vector<MIDICCCurveValue>(curve.valueBuffer.begin(), curve.valueBuffer.end());
}

TEST(ControllerCurveRendering, AutomaticDensityStepsBySlope)
{
    MIDICCCurve curve(1);
    SetPoints(curve, {{0, 0.0f}, {256, 1.0f}});
    curve.Resample(0);
    const std::vector<MIDICCCurveValue> buffer = bufferOf(curve);
    ASSERT_GE(buffer.size(), 3u);
    for (size_t i = 0; i + 1 < buffer.size(); ++i) {
        // The ramp rises 4/256 = 0.015625 over the 4 ticks looked ahead, so the step is 0.04 /
        // 0.015625 = 2.56 ticks, rounded down to 2.
        EXPECT_EQ(buffer[i].position, int32(2 * i));
        EXPECT_NEAR(buffer[i].value, float(2 * i) / 256, 1e-6f);
    }
    EXPECT_EQ(buffer.back().position, 256);
    EXPECT_EQ(buffer.back().value, 1.0f);
    // 256 ticks in steps of 2 make 128 steps, plus the sample at the start.
    EXPECT_EQ(buffer.size(), 129u);

    // CC 1 is the high part of a 14-bit pair: each sample gives CC 1, then its low part CC 33.
    TFMIDIEventList list;
    curve.RenderEvents(0, 0, 1000, list);
    ASSERT_EQ(list.CountEvents(), int32(2 * buffer.size()));
    for (size_t i = 0; i < buffer.size(); ++i) {
        // The scaled value is cut, not rounded: 0.5 gives 8191, which splits into high part 63 and
        // low part 127.
        const int32 value14 = int32(16383 * buffer[i].value);
        EXPECT_EQ(eventsOf(list)[2 * i], Event(buffer[i].position, 0xB0, 1, uint8(value14 >> 7)));
        EXPECT_EQ(eventsOf(list)[2 * i + 1], Event(buffer[i].position, 0xB0, 33, uint8(value14 & 0x7F)));
        EXPECT_EQ(list.events[2 * i].attributes, 100);
        EXPECT_EQ(list.events[2 * i].length, 0);
    }

    // A 7-bit controller sends one event a sample, its value 127 times the sample's.
    MIDICCCurve reverb(91);
    SetPoints(reverb, {{0, 0.0f}, {256, 1.0f}});
    TFMIDIEventList reverbList;
    reverb.RenderEvents(0, 0, 1000, reverbList);
    ASSERT_EQ(reverbList.CountEvents(), int32(buffer.size()));
    for (size_t i = 0; i < buffer.size(); ++i)
        EXPECT_EQ(eventsOf(reverbList)[i], Event(buffer[i].position, 0xB0, 91, uint8(int32(127 * buffer[i].value))));
}

// Automatic sampling read probe by probe through the curve's own lookups, as the rule states it:
// what the resampler's quicker walk over points in order must give.
std::vector<MIDICCCurveValue> sampledProbeByProbe(const MIDICCCurve& curve)
{
    // Needs points whose positions never decrease. The loop must run at least once, because the
    // code after it reads the last sample.
    const TArray<MIDICCCurvePoint>& points = curve.points;
    const MIDICCCurvePoint& lastPoint = points[points.Count() - 1];
    // Density 17 halves the step and 18 quarters it, so both sample more finely than 16. The least
    // step of 2 ticks below is not scaled.
    const float scale = curve.density == 17 ? 0.5f : (curve.density == 18 ? 0.25f : 1.0f);
    std::vector<MIDICCCurveValue> samples;
    int32 position = points[0].position;
    while (position <= lastPoint.position) {
        bool reachesNext = false;
        int32 nextPosition = -1;
        int32 nextIndex = -1;
        const float value = curve.GetValueAndNext(position, reachesNext, nextPosition, nextIndex);
        samples.push_back({position, value});
        bool failed = false;
        const float ahead = reachesNext ? 0 : curve.GetValueInRange(position + 4, failed);
        // Three cases skip the stepping and go straight to the next point: the value there is
        // already reached, the look-ahead of 4 ticks failed, or the curve is level here and the
        // next point has the same value.
        if (!reachesNext && !failed && !(value == ahead && nextIndex >= 0 && value == points[nextIndex].value)) {
            // The change over 4 ticks divided into 0.04 gives the ticks in which the value moves
            // by 0.01. With no change at all the division gives infinity, which the test below
            // sends to the probing.
            float step = 0.04f / std::fabs(ahead - value);
            if (step > 64) {
                // A slope read over 4 ticks says little about a long stretch, so slow parts are
                // probed every 4 ticks up to 252. The step ends at the first probe more than 0.01
                // away or failed, and is 256 when none is.
                int32 offset = 0;
                for (; offset < 256; offset += 4) {
                    const float probed = curve.GetValueInRange(position + offset, failed);
                    if (failed || std::fabs(probed - value) > 0.01f)
                        break;
                }
                step = float(offset);
            }
            // A step of no number (a curve value that is none) advances by the least.
            const float advance = std::floor(step * scale);
            // The floor of 2 ticks keeps the walk moving: 2.56 ticks at density 18 become 0.64,
            // round down to 0 and are raised to 2.
            position += advance >= 2 ? int32(advance) : 2;
            continue;
        }
        // No next point means the walk is done. Otherwise it lands exactly on that point, so a
        // corner is not stepped over.
        if (nextPosition < 0)
            break;
        position = nextPosition;
    }
    // The samples must end on the last point's value. Where several points share the final
    // position the sample there may hold another one's value, so it is overwritten; a second
    // sample is added only at a later position.
    if (samples.back().value != lastPoint.value) {
        if (samples.back().position == lastPoint.position)
            samples.back().value = lastPoint.value;
        else
            samples.push_back({lastPoint.position, lastPoint.value});
    }
    return samples;
}

// Random curves of every shape, tensions 1, 2, 0.5, 0.03 and -2 (powers that only grow, and one
// that turns back), shared positions, long flat stretches, values that step by less and by more
// than the flat tolerance, at the three automatic densities.
TEST(ControllerCurveRendering, AutomaticSamplingFollowsTheRuleProbeByProbe)
{
    // The fixed seed makes a build draw the same curves every run, so the round number in a
    // failure message is enough to find the curve again.
    std::mt19937 random(5);
    const float tensions[] = {1.0f, 1.0f, 2.0f, 0.5f, 0.03f, -2.0f};
    const float values[] = {0.0f, 0.25f, 0.5f, 0.505f, 0.52f, 1.0f};
    for (int32 round = 0; round < 300; ++round) {
        MIDICCCurve curve(1);
        curve.density = uint8(16 + round % 3);
        int32 position = int32(random() % 100) - 50;
        const int32 count = 2 + int32(random() % 40);
        for (int32 i = 0; i < count; ++i) {
            const float value = random() % 3 == 0 ? float(random() % 1000) / 1000 : values[random() % 6];
            curve.InsertPoint(position, value, tensions[random() % 6], uint8(random() % 8), false);
            // One draw in five adds nothing, which puts the next point on the same position.
            // Positions never go down, as sampledProbeByProbe requires.
            position += random() % 5 == 0 ? 0 : int32(random() % 700);
        }
        curve.Resample(0);
        const std::vector<MIDICCCurveValue> expected = sampledProbeByProbe(curve);
        const std::vector<MIDICCCurveValue> got = bufferOf(curve);
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].position, expected[i].position) << "round " << round << ", sample " << i;
            // Values must match exactly, not nearly, since a small difference could change a later
            // step. NaN is unequal even to itself, so two NaN samples are accepted separately.
            ASSERT_TRUE(got[i].value == expected[i].value || (std::isnan(got[i].value) && std::isnan(expected[i].value)))
                << "round " << round << ", sample " << i;
        }
    }
}

TEST(ControllerCurveRendering, DensitiesFillTheValueBuffer)
{
    // Only positions are compared, and the text in what names the failing row. Rows that give no
    // shape use the power shape.
    struct Case {
        const char* what;
        uint8 density;
        int32 origin;
        curve_test::Points points;
        std::vector<int32> positions;
        uint8 shape = MIDICCCurve::kShapePower;
    };
    // Grid lines lie on absolute ticks, not on ticks counted from the curve's start. With origin 4
    // the multiples of 8 fall on curve positions 4, 12 and so on to 252; the first and last points
    // are added although they are off the grid.
    std::vector<int32> gridOfEight = {0};
    for (int32 position = 4; position < 256; position += 8)
        gridOfEight.push_back(position);
    gridOfEight.push_back(256);
    const std::vector<Case> cases = {
        {"a grid of 8 ticks off the grid", 3, 4, {{0, 0.0f}, {256, 1.0f}}, gridOfEight},
        {"a flat curve jumps to its last point", 16, 0, {{0, 0.5f}, {512, 0.5f}}, {0, 512}},
        {"a grid skips repeated values", 5, 0, {{0, 0.5f}, {128, 0.5f}, {128, 1.0f}, {200, 1.0f}}, {0, 128, 200}},
        {"individual events, duplicates included", 0x80, 0, {{0, 0.1f}, {10, 0.2f}, {10, 0.3f}}, {0, 10, 10}},
        {"a jump shape reaches its next value at once", 16, 0, {{0, 0.0f}, {100, 1.0f}, {300, 0.0f}}, {0, 100, 300},
            MIDICCCurve::kShapeJump},
        // Left by edits that move points without keeping their order.
        {"a first point after the last: automatic", 17, 0, {{500, 0.2f}, {100, 0.8f}}, {100}},
        {"a first point after the last: a grid", 2, 0, {{500, 0.2f}, {100, 0.8f}}, {100}},
    };
    for (const Case& c : cases) {
        MIDICCCurve curve(1);
        curve.density = c.density;
        SetPoints(curve, c.points);
        // The shape is written straight into the points, which must happen before Resample builds
        // the buffer from them.
        for (MIDICCCurvePoint& point : curve.points)
            point.shape = c.shape;
        curve.Resample(c.origin);
        std::vector<int32> positions;
        for (const MIDICCCurveValue& sample : curve.valueBuffer)
            positions.push_back(sample.position);
        EXPECT_EQ(positions, c.positions) << c.what;
    }
}

TEST(ControllerCurveRendering, TheBufferIsKeptUntilThePointsOrTheGridPhaseChange)
{
    MIDICCCurve curve(1);
    curve.density = 3;
    SetPoints(curve, {{0, 0.0f}, {256, 1.0f}});
    curve.Resample(4);
    const int32 firstCount = curve.valueBuffer.Count();
    // 42 is a marker no sampling of this curve could produce: if it is still there after Resample,
    // the buffer was kept, and if it is gone, the buffer was rebuilt.
    curve.valueBuffer[1].value = 42;
    // 260 and 4 leave the same remainder when divided by 8, so the grid lines fall on the same
    // curve positions and the samples stay valid.
    curve.Resample(4 + 256);
    EXPECT_EQ(curve.valueBuffer[1].value, 42.0f);
    // Now the phase is 0 and both end points lie on the grid: 33 samples instead of the 34 that
    // phase 4 gives.
    curve.Resample(8);
    EXPECT_NE(curve.valueBuffer.Count(), firstCount);

    curve.density = 16;
    // The density is changed after a resample, so the buffer has to be invalidated before the next
    // Resample can apply it.
    curve.InvalidateValues();
    curve.Resample(0);
    curve.valueBuffer[1].value = 42;
    // Automatic sampling does not depend on the grid, so another origin leaves the buffer as it
    // is.
    curve.Resample(77);
    EXPECT_EQ(curve.valueBuffer[1].value, 42.0f);
    // Here no call to InvalidateValues is needed: inserting a point makes the next Resample
    // rebuild.
    curve.InsertPoint(300, 0.5f, 1, 0, false);
    curve.Resample(77);
    EXPECT_NE(curve.valueBuffer[1].value, 42.0f);

    TArray<MIDICCCurveValue> absolute;
    // Positions come back with the given origin added: 0 becomes 1000, and the point at 300
    // becomes 1300.
    curve.GetResampledValues(1000, absolute);
    EXPECT_EQ(absolute[0].position, 1000);
    EXPECT_EQ(absolute[absolute.Count() - 1].position, 1300);

    // The samples become the points, joined with tension 1. The buffer described the former
    // points, so it is no longer valid.
    curve.ReplaceWithResampled();
    EXPECT_EQ(curve.CountPoints(), absolute.Count());
    EXPECT_EQ(curve.points[1].tension, 1.0f);
    EXPECT_FALSE(curve.bufferValid);
}

TEST(ControllerCurveRendering, ValuesBecomeMIDIDataByController)
{
    struct Case {
        const char* what;
        int8 controller;
        float value;
        std::vector<Event> events;
    };
    // A 14-bit controller scales by 16383 and a 7-bit one by 127, both cut down. Pitch bend sends
    // its low part first and maps 0.5 to the centre, 8192 (low 0, high 64), where CC 7 gets 8191
    // from the same value.
    const std::vector<Case> cases = {
        {"CC 7 and its low part", 7, 0.5f, {{0, 0xB0, 7, 63}, {0, 0xB0, 39, 127}}},
        {"pitch bend 1.0", MIDICCCurve::kPitchBend, 1.0f, {{0, 0xE0, 127, 127}}},
        {"pitch bend 0.5", MIDICCCurve::kPitchBend, 0.5f, {{0, 0xE0, 0, 64}}},
        {"pitch bend 0", MIDICCCurve::kPitchBend, 0.0f, {{0, 0xE0, 0, 0}}},
        {"channel aftertouch", MIDICCCurve::kChannelAftertouch, 0.5f, {{0, 0xD0, 0, 63}}},
        {"key pressure", MIDICCCurve::kKeyPressure, 1.0f, {{0, 0xA0, 0, 127}}},
        {"CC 64", 64, 1.0f, {{0, 0xB0, 64, 127}}},
        {"1.5 is sent as 1", 64, 1.5f, {{0, 0xB0, 64, 127}}},
        {"NaN is sent as 0", 64, std::numeric_limits<float>::quiet_NaN(), {{0, 0xB0, 64, 0}}},
        {"below 0 is sent as 0", 7, -0.5f, {{0, 0xB0, 7, 0}, {0, 0xB0, 39, 0}}},
        {"note-off velocity sends nothing", MIDICCCurve::kNoteOffVelocity, 1.0f, {}},
        {"automation sends nothing", -2, 1.0f, {}},
    };
    for (const Case& c : cases) {
        MIDICCCurve curve(c.controller);
        // The curve has no points; the flag makes it render fixedValue instead, as one sample at
        // its origin.
        curve.flags = MIDICCCurve::kFlagFixedValue;
        curve.fixedValue = c.value;
        TFMIDIEventList list;
        curve.RenderEvents(0, 0, 1000, list);
        EXPECT_EQ(eventsOf(list), c.events) << c.what;
    }

    // Stored values stay as they are: a parameter curve holds the option's own values.
    MIDICCCurve slot(MIDICCCurve::kParameterAutomation);
    slot.InsertPoint(0, 100.0f, 1, 0, false);
    EXPECT_EQ(slot.GetValueAt(50), 100.0f);
    PBuffer record;
    slot.Write(record);
    PBuffer bytes;
    // The write position of the record is the number of bytes written, so the reader sees just
    // this curve's data.
    bytes.SetView(record.Data(), record.Position());
    MIDICCCurve readBack(MIDICCCurve::kNone);
    ASSERT_EQ(readBack.Read(bytes), P_OK);
    EXPECT_EQ(readBack.GetValueAt(0), 100.0f);
}

TEST(ControllerCurveRendering, MutingSendsTheRestingValueOnce)
{
    struct Case {
        int8 controller;
        std::vector<Event> events;
    };
    // Resting values differ by controller: 127 for CC 11, 0 for CC 64, 100 for CC 7 and the centre
    // for pitch bend. A 14-bit controller also gets a low part of 0.
    for (const Case& c : std::vector<Case>{{11, {{960, 0xB0, 11, 127}, {960, 0xB0, 43, 0}}}, {64, {{960, 0xB0, 64, 0}}},
             {7, {{960, 0xB0, 7, 100}, {960, 0xB0, 39, 0}}}, {MIDICCCurve::kPitchBend, {{960, 0xE0, 0, 64}}}}) {
        MIDICCCurve curve(c.controller);
        SetPoints(curve, {{0, 0.3f}, {5000, 0.9f}});
        TFMIDIEventList list;
        // An event of the same controller already stands at the mute tick and must be replaced.
        // The arguments give data2 (5) before data1 (the controller).
        list.AddEvent(960, 0, 0xB0, 5, uint8(c.controller), 100, 0);
        curve.flags = MIDICCCurve::kFlagMuteRequested;
        curve.RenderEvents(0, 960, 2000, list);
        EXPECT_EQ(curve.flags, MIDICCCurve::kFlagMuted);
        std::vector<Event> expected = c.events;
        // For pitch bend the event placed above is a control change, not a bend, so rendering
        // leaves it in the list beside the new one.
        if (c.controller == MIDICCCurve::kPitchBend)
            expected.insert(expected.begin(), Event{960, 0xB0, uint8(c.controller), 5});
        EXPECT_EQ(eventsOf(list), expected) << int(c.controller);
        curve.RenderEvents(0, 2000, 3000, list);
        // Once muted, the curve neither adds events nor removes the resting value, even when a
        // window covers tick 960 again.
        curve.RenderEvents(0, 0, 3000, list);
        EXPECT_EQ(eventsOf(list), expected) << int(c.controller);
    }
}

TEST(ControllerCurveRendering, FixedValuesAndTheCurrentValueAtAWindowsStart)
{
    MIDICCCurve fixed(64);
    fixed.flags = MIDICCCurve::kFlagFixedValue;
    fixed.fixedValue = 1.0f;
    TFMIDIEventList list;
    // The window begins after the curve's origin, where the fixed value belongs, so nothing is
    // sent.
    fixed.RenderEvents(0, 500, 1000, list);
    EXPECT_TRUE(eventsOf(list).empty());
    // This flag asks for one event at the start of the next window and is cleared by that render,
    // so the window from 1000 adds nothing.
    fixed.flags |= MIDICCCurve::kFlagSendCurrent;
    fixed.RenderEvents(0, 500, 1000, list);
    EXPECT_EQ(eventsOf(list), (std::vector<Event>{{500, 0xB0, 64, 127}}));
    EXPECT_EQ(fixed.flags, MIDICCCurve::kFlagFixedValue);
    fixed.RenderEvents(0, 1000, 2000, list);
    EXPECT_EQ(list.CountEvents(), 1);

    // The current value sent at a window's start is the curve's value there (before its first
    // point: the first point's value).
    MIDICCCurve curve(91);
    SetPoints(curve, {{0, 0.25f}, {256, 1.0f}});
    TFMIDIEventList before;
    curve.flags = MIDICCCurve::kFlagSendCurrent;
    curve.RenderEvents(1000, 900, 950, before);
    // The window ends before the curve's origin at 1000, so the first point's 0.25 is used: 127 *
    // 0.25 = 31.75, cut to 31.
    EXPECT_EQ(eventsOf(before), (std::vector<Event>{{900, 0xB0, 91, 31}}));
}

TEST(ControllerCurveRendering, WindowsOutsideTheCurveAndRepeatedWindows)
{
    MIDICCCurve curve(91);
    SetPoints(curve, {{0, 0.0f}, {500, 1.0f}});
    TFMIDIEventList list;
    list.AddEvent(1500, 0, 0xB0, 9, 91, 100, 0);
    curve.RenderEvents(0, 1000, 2000, list);
    // The curve ends at 500, so a later window leaves the controller's existing event alone, and
    // the samples are not even built.
    EXPECT_EQ(eventsOf(list), (std::vector<Event>{{1500, 0xB0, 91, 9}}));
    EXPECT_FALSE(curve.bufferValid);

    TFMIDIEventList twice;
    curve.RenderEvents(0, 0, 400, twice);
    const std::vector<Event> once = eventsOf(twice);
    // Rendering a window again replaces the events of the first pass instead of adding to them.
    curve.RenderEvents(0, 0, 400, twice);
    EXPECT_EQ(eventsOf(twice), once);
    for (const Event& event : once)
        EXPECT_LE(std::get<0>(event), 400);

    // The same for a 14-bit controller, whose low parts must not pile up.
    MIDICCCurve modulation(1);
    SetPoints(modulation, {{0, 0.0f}, {500, 1.0f}});
    TFMIDIEventList pairs;
    modulation.RenderEvents(0, 0, 400, pairs);
    const std::vector<Event> firstPairs = eventsOf(pairs);
    modulation.RenderEvents(0, 0, 400, pairs);
    EXPECT_EQ(eventsOf(pairs), firstPairs);

    // Consecutive windows give what one window over their span gives.
    TFMIDIEventList whole;
    TFMIDIEventList windows;
    modulation.RenderEvents(100, 0, 700, whole);
    // Both ends of a window are inclusive, so each one ends at from + 63, a tick before the next
    // begins. The curve spans ticks 100 to 600 and is cut by several of these borders.
    for (int32 from = 0; from < 700; from += 64)
        modulation.RenderEvents(100, from, std::min(from + 63, 700), windows);
    EXPECT_EQ(eventsOf(windows), eventsOf(whole));
}

TEST(ControllerCurveRendering, LongSpansAreSampledWithAWiderStep)
{
    MIDICCCurve curve(1);
    curve.density = 0;
    SetPoints(curve, {{0, 0.0f}, {2000000000, 1.0f}});
    const int32 origin = 1 << 30;
    curve.Resample(origin);
    const int32 count = curve.valueBuffer.Count();
    EXPECT_LE(count, MIDICCCurve::kMaxResampledValues);
    EXPECT_GT(count, MIDICCCurve::kMaxResampledValues / 4);
    EXPECT_EQ(curve.valueBuffer[0].position, 0);
    EXPECT_EQ(curve.valueBuffer[count - 1].position, 2000000000);
    EXPECT_EQ(curve.valueBuffer[count - 1].value, 1.0f);
    // A wider power of two: the samples stay on absolute grid lines.
    const int32 step = curve.valueBuffer[1].position - curve.valueBuffer[0].position;
    EXPECT_GT(step, 1);
    EXPECT_EQ(step & (step - 1), 0);
    for (int32 i = 1; i + 1 < count; ++i) {
        ASSERT_EQ(curve.valueBuffer[i].position - curve.valueBuffer[i - 1].position, step) << i;
        // The sum is taken in 64 bits because 2^30 + 2,000,000,000 is beyond the range of int32.
        // The last sample is left out of the loop, as the end point need not lie on the grid.
        ASSERT_EQ((int64(origin) + curve.valueBuffer[i].position) % step, 0) << i;
    }

    curve.density = 16;
    curve.InvalidateValues();
    curve.Resample(origin);
    EXPECT_LE(curve.valueBuffer.Count(), MIDICCCurve::kMaxResampledValues);
    EXPECT_EQ(curve.valueBuffer[curve.valueBuffer.Count() - 1].position, 2000000000);

    TFMIDIEventList list;
    // The window falls near the middle of the curve, while its later samples have absolute ticks
    // past INT32_MAX. A sum that wrapped round would show as a tick below the window's start.
    curve.RenderEvents(origin, INT32_MAX - 1000, INT32_MAX, list);
    for (const TFMIDIEvent& event : list.events)
        EXPECT_GE(event.tick, INT32_MAX - 1000);
}

// Two points with the first segment's shape and tension.
void setSegment(MIDICCCurve& curve, int32 length, float rise, uint8 shape, float tension)
{
    // Clearing first lets a curve be set up again. The last point's shape and tension do not
    // matter, as no segment starts there.
    curve.Clear();
    curve.InsertPoint(0, 0.0f, tension, shape, false);
    curve.InsertPoint(length, rise, 1.0f, 0, false);
}

TEST(ControllerCurveRendering, SamplesAndProbesStayWithinTheirBounds)
{
    // A stored curve that barely rises over 21 million ticks: half the buffer's samples at
    // most for the steps, whatever the span.
    MIDICCCurve slow(11);
    slow.density = 17;
    // The whole rise of 0.001 is within the flat tolerance of 0.01, so the plain rule would step
    // 128 ticks at density 17 and need about 170,000 samples.
    setSegment(slow, 21848795, 1e-3f, MIDICCCurve::kShapePower, 0.2f);
    slow.Resample(0);
    EXPECT_LE(slow.valueBuffer.Count(), 65537);
    EXPECT_EQ(slow.valueBuffer[slow.valueBuffer.Count() - 1].position, 21848795);

    // A bell turns back, so its flat stretches are probed every 4 ticks; once the probes are
    // spent the stretches take the least step the span allows (8,000,000 / 65,536 ticks).
    MIDICCCurve bell(11);
    bell.density = 16;
    setSegment(bell, 8000000, 1e-3f, MIDICCCurve::kShapeBellRise, 1.0f);
    bell.Resample(0);
    const TArray<MIDICCCurveValue>& samples = bell.valueBuffer;
    ASSERT_GT(samples.Count(), 2048);
    const int32 probesPerStretch = 256 / 4;
    // Each flat stretch of 256 ticks costs 64 probes, so this is the number of full stretches the
    // probe limit pays for.
    const int32 probed = MIDICCCurve::kMaxFlatProbes / probesPerStretch;
    for (int32 i = 1; i <= probed; ++i)
        ASSERT_EQ(samples[i].position - samples[i - 1].position, 256) << i;
    // Starts one step late, because the step on which the probes run out may have another width.
    // 8,000,000 / 65,536 is 122.07, rounded up to 123; the final step to the end point is left out
    // too.
    for (int32 i = probed + 2; i + 1 < samples.Count(); ++i)
        ASSERT_EQ(samples[i].position - samples[i - 1].position, 123) << i;
    EXPECT_LE(samples.Count(), MIDICCCurve::kMaxResampledValues);

    // A 2-billion-tick grid curve doubles its grid until it fits the buffer.
    MIDICCCurve grid(1);
    grid.density = 0;
    setSegment(grid, 2000000000, 1.0f, MIDICCCurve::kShapePower, 1.0f);
    grid.Resample(0);
    // A grid of 8,192 ticks would need about 244,000 samples, too many for the bound of 131,072;
    // 16,384 ticks need about 122,000.
    EXPECT_LE(grid.valueBuffer.Count(), 1 << 17);
}

TEST(ControllerCurveRendering, ReplacingWithTheSamplesKeepsACurveTheBufferCannotHold)
{
    struct Case {
        const char* name;
        uint8 density;
        int32 points;
        status_t status;
    };
    const std::vector<Case> cases = {
        {"a few points, automatic", 16, 40, P_OK},
        {"a few points, one sample each", MIDICCCurve::kDensityIndividual, 40, P_OK},
        {"more points than samples, automatic", 16, MIDICCCurve::kMaxResampledValues + 10, P_ERROR},
        {"more points than samples, one sample each", MIDICCCurve::kDensityIndividual,
            MIDICCCurve::kMaxResampledValues + 10, P_ERROR},
    };
    for (const Case& c : cases) {
        MIDICCCurve curve(7);
        curve.density = c.density;
        // Every point another value, 8 ticks apart: each one is a sample of its own.
        for (int32 i = 0; i < c.points; ++i) {
            MIDICCCurvePoint point;
            point.position = 8 * i;
            // Alternating 0 and 1 keeps neighbours different, so automatic sampling cannot pass
            // over a point as a repeated value.
            point.value = float(i % 2);
            point.tension = 1.0f;
            point.shape = MIDICCCurve::kShapeJump;
            curve.AppendPointCopy(point);
        }
        EXPECT_EQ(curve.ReplaceWithResampled(), c.status) << c.name;
        if (c.status == P_OK) {
            // At least as many, not exactly as many: sampling may add points between the given
            // ones.
            EXPECT_GE(curve.CountPoints(), c.points) << c.name;
            EXPECT_EQ(curve.points[0].tension, 1.0f) << c.name;
        } else {
            // On P_ERROR the curve must be untouched: same count, last position and jump shape.
            // The count is asserted first because the next check indexes the last point.
            ASSERT_EQ(curve.CountPoints(), c.points) << c.name;
            EXPECT_EQ(curve.points[c.points - 1].position, 8 * (c.points - 1)) << c.name;
            EXPECT_EQ(curve.points[1].shape, MIDICCCurve::kShapeJump) << c.name;
        }
    }
}

} // namespace
