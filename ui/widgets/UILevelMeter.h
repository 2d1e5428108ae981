// UILevelMeter: a stereo peak meter of two horizontal bars of 4-pixel segments, each with
// a held peak segment, the letters "L" and "R" at the left and a dB scale below. Every
// redraw lets the levels fall back, so a meter fed at a steady rate decays between peaks.
#pragma once

#include <memory>

#include "draw/RichText.h"
#include "ui/UIElement.h"

class PFont;

// Belongs to its window's threads: Draw runs on the main thread under the window lock, and
// AddPeaks (which shares the four amplitudes with Draw) is called with that lock held too.
class UILevelMeter : public UIElement {
public:
    static constexpr int32 kScaleLabels = 11;

    // Sizes of 0 or less ask for 200 x 18.
    UILevelMeter(float preferredWidth, float preferredHeight);
    ~UILevelMeter() override;

    void FontSizeChanged() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;

    // Linear amplitudes (1.0 full scale); each level and peak rises to a higher new value.
    void AddPeaks(float left, float right);

    float LeftLevel() const { return fLeftLevel; }
    float LeftPeak() const { return fLeftPeak; }
    float RightLevel() const { return fRightLevel; }
    float RightPeak() const { return fRightPeak; }
    PFont* Font() const { return fFont; }

private:
    void drawBar(PBitmap& bitmap, PRect area, float top, int32 segments, int32 barHeight,
        float level, float peak);
    void drawTexts(PBitmap& bitmap, PRect area, int32 barHeight);
    void setFontOnTexts();

    float fLeftLevel = 0;
    float fLeftPeak = 0;
    float fRightLevel = 0;
    float fRightPeak = 0;
    uint32 fBackgroundColor = 0xff000000;
    uint32 fBarColor = 0xff00b200;
    uint32 fPeakColor = 0x8032ff00;
    std::unique_ptr<RichText> fLeftText;
    std::unique_ptr<RichText> fRightText;
    std::unique_ptr<RichText> fDecibelText;
    std::unique_ptr<RichText> fScaleTexts[kScaleLabels];
    float fLabelWidth = 0;
    float fLabelHeight = 0;
    float fStoredPreferredWidth;
    float fStoredPreferredHeight;
    PFont* fFont = nullptr; // one reference
};

// Draws one dB-scaled bar: the level on the upper half, the peak on the lower, coloured
// green below -12 dB, through yellow to red at 0 dB; with clipMark its right 2 pixels are
// red.
void DrawLevelBar(PBitmap& target, PRect rect, float lowestDb, float highestDb, float level,
    float peak, bool clipMark);
// 20 x log10(1 / amplitude), or 1000 for amplitudes below 0.0001.
float LevelToAttenuationDb(float amplitude);
