// Track state: the semitones a transposition controller's values give, automation marks on the
// track's curves, the marker flag of percussion tracks, the preview's colour, and the rebuild
// callback.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "music/notes/MIDICCCurveSet.h"

namespace {

TEST(TrackState, ControllerTransposeSemitones)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::optional<float> semitones, octaves;
        int32 expected;
    };
    // Each value is floored on its own before octaves turn into 12 semitones each: -1.5 and 1.0
    // give -2 + 12 = 10, and -0.25 with -0.5 gives -1 - 12 = -13. Flooring the sum of -6.25
    // instead would give -7.
    const Case cases[] = {
        {-1.5f, 1.0f, 10},
        {3.99f, std::nullopt, 3},
        {std::nullopt, -1.0f, -12},
        {std::nullopt, std::nullopt, 0},
        {-0.25f, -0.5f, -13},
        // Values without a floor count as 0.
        {nan, 1.0f, 12},
        {inf, std::nullopt, 0},
        {-2.0f, -inf, -2},
        // Beyond 32 bits the result saturates.
        {3e9f, std::nullopt, INT32_MAX},
        {std::nullopt, -1e9f, INT32_MIN},
        {2e9f, 1e8f, INT32_MAX},
    };
    for (const Case& c : cases) {
        // In the failure message -999 marks an absent value, so it can be told from a value of 0.
        EXPECT_EQ(Track::ControllerTransposeSemitones(c.semitones, c.octaves), c.expected)
            << (c.semitones ? *c.semitones : -999.0f) << " and " << (c.octaves ? *c.octaves : -999.0f);
    }
}

TEST(TrackState, AutomationMarksOnTheCurves)
{
    Track track(Track::kKindInstrument, 1, nullptr, nullptr, false);
    EXPECT_FALSE(track.HasAutomation()) << "no curves";
    EXPECT_FALSE(track.UpdateAutomationMarked());
    track.curves = new MIDICCCurveSet;
    MIDICCCurve* fixed = track.curves->AddCurve(7, 0, false, -1);
    fixed->flags = MIDICCCurve::kFlagFixedValue;
    EXPECT_FALSE(track.HasAutomation()) << "a fixed value is no automation";
    MIDICCCurve* automated = track.curves->AddCurve(10, 0, false, -1);
    automated->flags = MIDICCCurve::kFlagSendCurrent;
    EXPECT_TRUE(track.HasAutomation());

    // Switching on marks the automated curve and leaves the one with a fixed value as it was, the
    // same distinction HasAutomation makes above.
    track.SetAutomationMarked(true);
    EXPECT_TRUE(track.automationMarked);
    EXPECT_EQ(fixed->flags, MIDICCCurve::kFlagFixedValue);
    EXPECT_EQ(automated->flags, MIDICCCurve::kFlagSendCurrent | Track::kCurveAutomationMarked);
    EXPECT_TRUE(track.UpdateAutomationMarked());
    // Switching off clears the mark on every curve, a fixed one marked by hand included.
    fixed->flags |= Track::kCurveAutomationMarked;
    track.SetAutomationMarked(false);
    EXPECT_EQ(fixed->flags, MIDICCCurve::kFlagFixedValue);
    EXPECT_EQ(automated->flags, MIDICCCurve::kFlagSendCurrent);
    EXPECT_FALSE(track.UpdateAutomationMarked());
    // Equal to the stored value: nothing is touched.
    automated->flags |= Track::kCurveAutomationMarked;
    // The stored value is already false, so the call returns without visiting the curves and the
    // mark set by hand stays. UpdateAutomationMarked then reads the curves themselves and brings
    // automationMarked back in line with them.
    track.SetAutomationMarked(false);
    EXPECT_EQ(automated->flags, MIDICCCurve::kFlagSendCurrent | Track::kCurveAutomationMarked);
    EXPECT_TRUE(track.UpdateAutomationMarked());
    EXPECT_TRUE(track.automationMarked);
}

TEST(TrackState, MarkedAndColour)
{
    Track percussion(Track::kKindPercussion, 1, nullptr, nullptr, false);
    Track guitar(Track::kKindGuitar, 2, nullptr, nullptr, false);
    percussion.SetMarked(true);
    guitar.SetMarked(true);
    EXPECT_FALSE(percussion.IsMarked()) << "never on a percussion track";
    EXPECT_TRUE(guitar.IsMarked());
    guitar.SetColor(75.0f, 0.1f, 0.6f, 0.5f);
    float color[4];
    guitar.GetColor(color);
    EXPECT_EQ(color[0], 75.0f);
    EXPECT_EQ(color[1], 0.1f);
    EXPECT_EQ(color[2], 0.6f);
    EXPECT_EQ(color[3], 0.5f);
}

// The callback below is a plain function pointer, so its lambda can capture nothing. It reports
// through this counter and through the user data pointer.
int32 sRebuilds = 0;

TEST(TrackState, RebuildCallback)
{
    EXPECT_EQ(Track::GetRebuildCallback().function, nullptr);
    int32 data = 0;
    Track::SetRebuildCallback([](int32 from, int32 to, Track*, void* userData) {
        *static_cast<int32*>(userData) = to - from;
        ++sRebuilds;
    },
        &data);
    const Track::RebuildCallback callback = Track::GetRebuildCallback();
    ASSERT_NE(callback.function, nullptr);
    // Called by hand, with no track, which the lambda ignores. The range 256 to 1024 leaves 1024 -
    // 256 = 768 in data.
    callback.function(256, 1024, nullptr, callback.userData);
    EXPECT_EQ(data, 768);
    EXPECT_EQ(sRebuilds, 1);
    // The callback is shared by all tracks and outlasts the test. Clearing both parts keeps a
    // pointer to the local data from staying behind, and restores the empty state the first
    // expectation relies on.
    Track::SetRebuildCallback(nullptr, nullptr);
    EXPECT_EQ(Track::GetRebuildCallback().function, nullptr);
    EXPECT_EQ(Track::GetRebuildCallback().userData, nullptr);
}

} // namespace
