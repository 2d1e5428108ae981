// UILevelMeter: its texts and font, sizing, the segment bars with their decay, and the
// free dB bar painter.
#include "ui/widgets/UILevelMeter.h"

#include <algorithm>
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "core/Decibels.h"

namespace {

constexpr float kFontSize = 9;
constexpr float kLevelDecay = 0.6f;
constexpr float kPeakDecay = 0.9f;
// Room for the letters at the left and for the scale below the bars.
constexpr float kLetterColumn = 14;
constexpr float kScaleStrip = 14;

const char* const kScaleTexts[UILevelMeter::kScaleLabels] = {"0", "-3", "-6", "-9", "-12",
    "-15", "-18", "-21", "-24", "-27", "-\xe2\x88\x9e"};

PFont* meterFont()
{
    return FontManager::Get()->GetFont("system", 0, kFontSize, 0);
}

// About 30 dB of range over the segments: 0.666 x the attenuation, 33.3 for silence.
double segmentFall(float amplitude)
{
    if (double(amplitude) >= 0.0001)
        return 0.666 * std::log10(1.0 / double(amplitude));
    return 33.3;
}

// At least one segment is lit even in silence.
int32 litSegments(float amplitude, int32 segments)
{
    return std::max(int32((1.0 - segmentFall(amplitude)) * double(segments)), 1);
}

} // namespace

UILevelMeter::UILevelMeter(float preferredWidth, float preferredHeight)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStoredPreferredWidth(preferredWidth), fStoredPreferredHeight(preferredHeight)
{
    fFont = meterFont();
    fLeftText = std::make_unique<RichText>("L", fFont, 0xff000000);
    fRightText = std::make_unique<RichText>("R", fFont, 0xff000000);
    fDecibelText = std::make_unique<RichText>("dB", fFont, 0xff000000);
    for (int32 i = 0; i < kScaleLabels; i++)
        fScaleTexts[i] = std::make_unique<RichText>(kScaleTexts[i], fFont, 0xff000000);
    int32 width = 0, height = 0;
    fLeftText->Measure(&width, &height);
    fLabelWidth = float(width);
    fLabelHeight = float(height);
}

UILevelMeter::~UILevelMeter()
{
    if (fFont != nullptr)
        fFont->Release();
}

void UILevelMeter::AddPeaks(float left, float right)
{
    fLeftLevel = std::max(fLeftLevel, left);
    fLeftPeak = std::max(fLeftPeak, left);
    fRightLevel = std::max(fRightLevel, right);
    fRightPeak = std::max(fRightPeak, right);
}

void UILevelMeter::ResetPreferredSize()
{
    fPreferredWidth = fStoredPreferredWidth > 0 ? fStoredPreferredWidth : 200;
    fPreferredHeight = fStoredPreferredHeight > 0 ? fStoredPreferredHeight : 18;
    const uint32 flags = Flags();
    if ((flags & UI_ADJUST_MINIMUM_WIDTH) != 0)
        fMinWidth = 64;
    if ((flags & UI_ADJUST_MINIMUM_HEIGHT) != 0)
        fMinHeight = 10;
    if ((flags & UI_ADJUST_MAXIMUM_WIDTH) != 0)
        fMaxWidth = 1024;
    if ((flags & UI_ADJUST_MAXIMUM_HEIGHT) != 0)
        fMaxHeight = 32;
    ApplyLimits();
}

void UILevelMeter::FontSizeChanged()
{
    if (fFont != nullptr && fFont->Size() == kFontSize)
        return;
    if (fFont != nullptr)
        fFont->Release();
    fFont = meterFont();
    setFontOnTexts();
}

void UILevelMeter::setFontOnTexts()
{
    fLeftText->SetFont(fFont);
    fRightText->SetFont(fFont);
    fDecibelText->SetFont(fFont);
    for (int32 i = 0; i < kScaleLabels; i++)
        fScaleTexts[i]->SetFont(fFont);
}

void UILevelMeter::Draw(PBitmap& bitmap, PRect)
{
    if (IsHiddenOrDetached())
        return;
    const PRect frame = Frame();
    PRect area = frame;
    area.left += kLetterColumn;
    area.bottom -= kScaleStrip;
    const int32 width = int32(area.Width());
    const int32 height = int32(area.Height());
    const int32 segments = (width - 1) >> 2;
    const int32 barHeight = (height - 3) >> 1;

    drawBar(bitmap, area, area.top, segments, barHeight, fLeftLevel, fLeftPeak);
    const float dividerTop = area.top + float(barHeight) + 1;
    PBitmap::FillRect(bitmap,
        PRect(area.left, dividerTop, area.left + float(4 * segments) + 1, dividerTop + 1), 1,
        fBackgroundColor);
    drawBar(bitmap, area, dividerTop + 1, segments, barHeight, fRightLevel, fRightPeak);

    fLeftLevel *= kLevelDecay;
    fLeftPeak *= kPeakDecay;
    fRightLevel *= kLevelDecay;
    fRightPeak *= kPeakDecay;

    const uint32 windowBackground = UIColorManager::Get()->GetColor(0xf00000);
    PBitmap::FillRect(bitmap, PRect(frame.left, frame.top, area.left, frame.bottom), 0,
        windowBackground);
    PBitmap::FillRect(bitmap,
        PRect(area.left, area.top + float(2 * barHeight) + 2, frame.right, frame.bottom), 0,
        windowBackground);
    drawTexts(bitmap, area, barHeight);
}

// The left bar is one row taller than the right one: the scale strip painted afterwards
// covers the right bar's last row.
void UILevelMeter::drawBar(PBitmap& bitmap, PRect area, float top, int32 segments,
    int32 barHeight, float level, float peak)
{
    const float bottom = top + float(barHeight) + 1;
    PBitmap::FillRect(bitmap,
        PRect(area.left, top, area.left + float(4 * segments) + 1, bottom), 0,
        fBackgroundColor);
    const int32 lit = std::min(litSegments(level, segments), segments);
    for (int32 k = 0; k < lit; k++) {
        const float left = area.left + float(4 * k);
        PBitmap::FillRect(bitmap, PRect(left, top, left + 3, bottom), 0, fBarColor);
    }
    if (segments <= 0)
        return;
    int32 peakIndex = litSegments(peak, segments);
    if (peakIndex >= segments)
        peakIndex = segments - 1;
    const float peakLeft = area.left + float(4 * peakIndex);
    PBitmap::FillRect(bitmap, PRect(peakLeft, top, peakLeft + 3, bottom), 0, fPeakColor);
}

void UILevelMeter::drawTexts(PBitmap& bitmap, PRect area, int32 barHeight)
{
    const PRect frame = Frame();
    const uint32 color = UIColorManager::Get()->GetColor(0xf30000);
    const float letterInset = std::floor((float(barHeight) - fLabelHeight) / 2);
    fLeftText->SetColor(color);
    fLeftText->Draw(&bitmap, PPoint(frame.left + 1, area.top + 2 + letterInset), 1);
    fRightText->SetColor(color);
    fRightText->Draw(&bitmap,
        PPoint(frame.left + 1, area.top + float(barHeight) + 3 + letterInset), 1);
    fDecibelText->SetColor(color);
    fDecibelText->Draw(&bitmap, PPoint(frame.left + 1, area.bottom + 1), 1);
    for (int32 i = 0; i < kScaleLabels; i++) {
        const float fraction = float(10 - i) / 10;
        fScaleTexts[i]->SetColor(color);
        fScaleTexts[i]->Draw(&bitmap,
            PPoint(area.left + std::floor((area.Width() - fLabelWidth) * fraction),
                area.bottom + 1),
            1);
    }
}

float LevelToAttenuationDb(float amplitude)
{
    if (amplitude >= 0.0001f)
        return 20 * std::log10(1 / amplitude);
    return 1000;
}

namespace {

// Green up to -12 dB, green to yellow up to -6, yellow to red up to 0, red above.
uint32 levelColor(float db)
{
    if (db < -12)
        return 0xff00ff00;
    if (db < -6)
        return BlendColors(0xff00ff00, (uint32(int32(db * 42.4f + 508.8f)) << 24) | 0xffff00);
    if (db < 0)
        return BlendColors(0xffffff00, (uint32(int32(db * 42.4f + 254.4f)) << 24) | 0xff0000);
    return 0xffff0000;
}

} // namespace

void DrawLevelBar(PBitmap& target, PRect rect, float lowestDb, float highestDb, float level,
    float peak, bool clipMark)
{
    const float levelDb = AmplitudeToDb(level, lowestDb);
    const float peakDb = std::min(AmplitudeToDb(peak, lowestDb), highestDb);
    const float range = highestDb - lowestDb;
    const float width = rect.Width();
    const float step = range / width;
    const int32 levelColumns =
        int32(std::floor(width * (std::min(levelDb, highestDb) - lowestDb) / range + 0.5f));
    const int32 peakColumns = int32(std::floor(width * (peakDb - lowestDb) / range + 0.5f));

    PBitmap::FillRect(target, rect, 0, 0xff000000);
    if (clipMark)
        PBitmap::FillRect(target, PRect(rect.right - 2, rect.top, rect.right, rect.bottom), 0,
            0xffff0000);
    const float half = std::floor((rect.Height() - 1) / 2);
    for (int32 i = 0; i < levelColumns; i++) {
        const float x = rect.left + float(i);
        PBitmap::FillRect(target, PRect(x, rect.top, x + 1, rect.top + half), 0,
            levelColor(float(i) * step + lowestDb));
    }
    for (int32 i = 0; i < peakColumns; i++) {
        const float x = rect.left + float(i);
        PBitmap::FillRect(target, PRect(x, rect.top + half + 1, x + 1, rect.top + 2 * half + 1),
            0, levelColor(float(i) * step + lowestDb));
    }
}
