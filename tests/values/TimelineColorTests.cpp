// The ruler's colours under the built-in presets, as a person sees them: bar-and-beat labels
// inside and outside a selected range, bar lines and beat ticks, and the position marker
// must stand out from what they are drawn on. Contrast is the ratio of relative luminances
// used for readable text on screens (1 for equal colours, 21 for black on white).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "draw/UIColorManager.h"
#include "tests/values/TimelineTestSupport.h"
#include "ui/values/BarBeatRuler.h"

namespace {

double channelLight(uint32 color, int32 shift)
{
    const double value = double((color >> shift) & 0xFF) / 255;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(uint32 color)
{
    return 0.2126 * channelLight(color, 16) + 0.7152 * channelLight(color, 8)
        + 0.0722 * channelLight(color, 0);
}

double contrast(uint32 a, uint32 b)
{
    const double lighter = std::max(relativeLuminance(a), relativeLuminance(b));
    const double darker = std::min(relativeLuminance(a), relativeLuminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour manager's tokens as they were, put back when the test ends.
class SavedColors {
public:
    SavedColors() : fBlob(size_t(UIColorManager::Get()->ColorSetSize()))
    {
        UIColorManager::Get()->WriteColorSet(fBlob.data());
    }
    ~SavedColors() { UIColorManager::Get()->ApplyColorSet(fBlob.data(), fBlob.size(), false); }
    SavedColors(const SavedColors&) = delete;
    SavedColors& operator=(const SavedColors&) = delete;

private:
    std::vector<uint8> fBlob;
};

// Normal text wants 4.5, large text and the parts of a control 3.
constexpr double kTextContrast = 4.5;
constexpr double kPartContrast = 3;

// Zoom 64 in 4/4 from tick 0: nine beats 64 pixels apart, bars at x 0, 256 and 512. The range
// over ticks 768..1536 holds beats 3, 4 and 5 ("1.4", "2.1", "2.2") and the bar at 256.
const PRect kRuler(0, 0, 520, 24);
constexpr int32 kRangeStart = 768;
constexpr int32 kRangeEnd = 1536;

PBitmap drawRuler(RichText* label)
{
    PBitmap bitmap(kRuler, 4);
    DrawBarBeatRuler(bitmap, kRuler, 0, 0, 0, 9 * 256, 64, true, kRangeStart, kRangeEnd, label,
        2, 0, Signature{4, 4}, 0);
    return bitmap;
}

// The best contrast of a label's ink with what lies under it, in the upper half where the
// range is highlighted: the label's box is compared with the same ruler drawn without labels.
double labelContrast(const PBitmap& with, const PBitmap& without, int32 beat)
{
    double best = 1;
    for (int32 y = 0; y < 12; y++) {
        for (int32 x = beat * 64 + 3; x < beat * 64 + 40; x++)
            best = std::max(best, contrast(with.GetPixel(x, y), without.GetPixel(x, y)));
    }
    return best;
}

class RulerColorsInPreset : public testing::TestWithParam<const char*> {};

TEST_P(RulerColorsInPreset, LabelsLinesRangeAndMarkerStandOut)
{
    LoadTestFonts();
    SavedColors saved;
    UIColorManager::Get()->ApplyPreset(GetParam(), false);

    RichText label("1", nullptr, 0xFF000000);
    const PBitmap with = drawRuler(&label);
    const PBitmap without = drawRuler(nullptr);
    const uint32 background = without.GetPixel(100, 20);
    const uint32 highlight = without.GetPixel(300, 6);
    ASSERT_NE(background, highlight) << "the range is drawn";

    struct Label {
        int32 beat;
        const char* text;
        double atLeast;
    };
    const std::vector<Label> labels = {{0, "1.1", kTextContrast}, {1, "1.2", kTextContrast},
        {2, "1.3", kTextContrast}, {3, "1.4 in the range", kPartContrast},
        {4, "2.1 in the range", kPartContrast}, {5, "2.2 in the range", kPartContrast},
        {6, "2.3", kTextContrast}, {7, "2.4", kTextContrast}};
    for (const Label& expected : labels)
        EXPECT_GE(labelContrast(with, without, expected.beat), expected.atLeast) << expected.text;

    struct Line {
        int32 x;
        int32 y;
        uint32 beside;
        const char* what;
    };
    const std::vector<Line> lines = {{64, 21, background, "beat tick"},
        {512, 20, background, "bar line"}, {256, 20, background, "lower part of a bar line in the range"},
        {256, 6, highlight, "upper part of a bar line in the range"}};
    for (const Line& line : lines)
        EXPECT_GE(contrast(without.GetPixel(line.x, line.y), line.beside), kPartContrast) << line.what;

    // The marker at tick 1600 (x 400) stands out by its fill or by its outline.
    const PBitmap marked = DrawnRuler(kRuler, TIMELINE_SHOW_MARKER, 1600);
    const uint32 fill = marked.GetPixel(400, 17);
    const uint32 outline = marked.GetPixel(394, 17);
    const uint32 under = marked.GetPixel(380, 17);
    EXPECT_GE(std::max(contrast(fill, under), contrast(outline, under)), kPartContrast);
    EXPECT_GE(contrast(fill, outline), kPartContrast);
}

// The low token numbers belong to the file manager (bars of the file list, hidden and
// system files, waveforms, MIDI tracks, toolbar buttons): recolouring them all leaves the
// ruler, its range and its marker as they were.
TEST(RulerColors, TheFileManagersTokensDoNotReachTheRuler)
{
    LoadTestFonts();
    SavedColors saved;
    UIColorManager* colors = UIColorManager::Get();
    colors->ApplyPreset("Plimo.Default", false);
    BoundRange range{true, kRangeStart, kRangeEnd, 16};
    const auto draw = [&range] {
        return DrawnRuler(kRuler, TIMELINE_SHOW_MARKER | TIMELINE_RANGE_EDITING, 1600, &range);
    };
    const PBitmap before = draw();
    for (uint32 number = 0x01; number <= 0x41; number++) {
        colors->DefineToken(number << 16, 0, "file manager token");
        colors->SetColor(number << 16, 0xFF000000 | (number * 0x030507));
    }
    const PBitmap after = draw();
    int32 changed = 0;
    for (int32 y = 0; y < 24; y++) {
        for (int32 x = 0; x < 520; x++)
            changed += before.GetPixel(x, y) != after.GetPixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(changed, 0);
}

// The application's look, the colour manager's own default and a light look.
INSTANTIATE_TEST_SUITE_P(Presets, RulerColorsInPreset,
    testing::Values("Plimo.Default", "Dark", "Windy 10"), [](const auto& info) {
        std::string name = info.param;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

} // namespace
