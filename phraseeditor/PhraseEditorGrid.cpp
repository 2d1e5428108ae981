// PhraseEditorElement2: the beat grid, the controller-curve overlay and the fonts of the
// key labels and note texts.
#include <algorithm>
#include <cmath>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/ColorHSV.h"
#include "draw/ColorOKLab.h"
#include "draw/UIColorManager.h"
#include "music/phrases/PhraseController.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

constexpr uint32 kGridToken = 0x210000;
constexpr uint32 kBeatToken = 0x220000;
constexpr int32 kFontSizes = 48;
// The smallest relative sizes have no font.
constexpr int32 kFirstFontSize = 3;
constexpr float kSmallestGridStep = 8;

// Pixels per step, steps per strong line and the period the first line is aligned to.
struct GridSteps {
    float step;
    int32 perBeat;
    float period;
};

// Needs a positive grid and zoom, which DrawGridLines checks: a step of zero would keep the
// widening loop running forever.
GridSteps gridSteps(float zoom, int32 grid)
{
    // Grid 64 at zoom 40 gives steps of 10 pixels with every fourth line strong. Grids of 256 and
    // more make every line strong.
    GridSteps steps{float(grid) / 256 * zoom, grid < 256 ? 256 / grid : 1, 0};
    // These three grids are thirds and sixths cut to whole ticks. Taking the step from the zoom
    // avoids drift: three steps of 170 ticks would make 510, not 512.
    if (grid == 170)
        steps = {zoom * 2 / 3, 3, 512 * zoom};
    else if (grid == 85)
        steps = {zoom / 3, 3, 256 * zoom};
    else if (grid == 42)
        steps = {zoom / 6, 6, 256 * zoom};
    // Lines closer than 8 pixels are thinned. Groups of 3 or 6 collapse to their strong lines, as
    // halving would break them: grid 85 at zoom 12 goes from 4 to 12 pixels. Others double: grid
    // 32 at zoom 40 goes from 5 pixels and 8 per beat to 10 and 4.
    while (steps.step < kSmallestGridStep) {
        if (steps.perBeat == 3 || steps.perBeat == 6) {
            steps.step *= float(steps.perBeat);
            steps.perBeat = 1;
        } else {
            steps.step *= 2;
            if (steps.perBeat > 1)
                steps.perBeat /= 2;
        }
    }
    // Taken after the thinning, so that the period is a whole group of the lines actually drawn.
    if (steps.period == 0)
        steps.period = float(steps.perBeat) * steps.step;
    return steps;
}

// Fills fonts for the relative sizes once; fits, when given, stops at the first that does
// not fit. Then the font for the row height becomes the text's.
void selectFontForRows(TList<PFont*>& fonts, const char* family, float rowHeight,
    const std::function<bool(PFont*)>& fits, std::unique_ptr<RichText>& text)
{
    // A filled list is not built again, so the outcome of fits at the first fill decides which
    // sizes exist. The null entries at the front keep each index equal to its relative size.
    if (fonts.Count() == 0) {
        for (int32 size = 0; size < kFontSizes; ++size) {
            PFont* font = size < kFirstFontSize ? nullptr : FontManager::Get()->GetRelativeFont(size, family, 0);
            fonts.Add(font);
            if (font != nullptr && fits && !fits(font)) {
                // The font that failed is released and taken out again, which leaves the last one
                // that fitted at the end of the list.
                font->Release();
                fonts.RemoveItemAt(fonts.Count() - 1);
                break;
            }
        }
    }
    if (fonts.Count() == 0)
        return;
    // Rows taller than the list has sizes for use its last font.
    const int32 index = std::clamp(int32(rowHeight), 0, fonts.Count() - 1);
    PFont* font = fonts.ItemAt(index);
    if (text == nullptr)
        text = std::make_unique<RichText>("C", font, 0xFF000000);
    else
        text->SetFont(font);
}

} // namespace

// Lines are placed relative to area.left, which is negative when the grid begins left of the
// bitmap. The negated zoom test also turns away a NaN.
void DrawGridLines(PBitmap* bitmap, PRect area, float zoom, int32 grid)
{
    if (bitmap == nullptr || grid <= 0 || !(zoom > 0))
        return;
    const GridSteps steps = gridSteps(zoom, grid);
    float x = 0;
    // Skips whole periods left of the bitmap, so that k = 0 still falls on a strong line. With
    // left -100 and period 40, x starts at 80 and the first line is at -20.
    if (area.left < 0)
        x = std::floor(-area.left / steps.period) * steps.period;
    UIColorManager* colors = UIColorManager::Get();
    const uint32 strong = colors->GetColor(kBeatToken);
    const uint32 weak = colors->GetColor(kGridToken);
    const float width = area.Width();
    for (int32 k = 0; x <= width; x += steps.step, ++k) {
        // The line's place is rounded but x is not, so rounding errors do not build up across the
        // grid.
        const float left = std::floor(x + 0.5f) + area.left;
        PBitmap::FillRect(*bitmap, PRect(left, area.top, left + 1, area.bottom), 1,
            k % steps.perBeat == 0 ? strong : weak);
    }
}

void PhraseEditorElement2::DrawGrid(PBitmap* bitmap, PRect area)
{
    DrawGridLines(bitmap, area, zoom, SecondaryGrid());
}

// The width of the sample label limits the font size. The chosen font goes into noteText, which
// UpdateNoteTextFont sets as well, so the later of the two calls determines the font in use.
void PhraseEditorElement2::UpdateKeyboardFont()
{
    const float width = keyColumnWidth;
    selectFontForRows(keyboardFonts, "systembold", rowHeight,
        [width](PFont* font) {
            float textWidth = 0;
            FontManager::Get()->TextWidth("C--1", &textWidth, nullptr, font);
            return textWidth <= width;
        },
        noteText);
}

void PhraseEditorElement2::UpdateNoteTextFont()
{
    selectFontForRows(noteTextFonts, nullptr, rowHeight, nullptr, noteText);
}

namespace {

// The limits are exclusive: a row height of 9 gives a width of 4, and anything above it 5.
float curveLineWidth(float rowHeight)
{
    if (rowHeight > 9)
        return 5;
    if (rowHeight > 7)
        return 4;
    if (rowHeight > 5)
        return 3;
    if (rowHeight > 3)
        return 2;
    return 1;
}

} // namespace

// Follows parameter 0 from the start tick to the end tick, one line per pair of neighbouring
// points. Each disc is drawn after the line leaving its point, so it covers the ends of both lines
// that meet there.
void PhraseEditorElement2::DrawControllerCurve(PBitmap* bitmap, PhraseController* controller)
{
    if (bitmap == nullptr || controller == nullptr)
        return;
    const PRect frame = Frame();
    float left = 0;
    GetNoteAreaSpan(&left, nullptr);
    const int32 width = int32(curveLineWidth(rowHeight));
    // The radius follows the line width but does not drop below 5: widths 1 and 2 give 5, width 5
    // gives 10.
    const float radius = std::max(5.0f, 2.0f * float(width));
    uint32 line = 0xFFCCCCCC;
    uint32 disc = 0xFFCCCCCC;
    Track* first = tracks.Count() > 0 ? tracks.ItemAt(0) : nullptr;
    if (displayKind == 11) {
        line = 0xFF000000;
        if (first != nullptr && first->envelopeEnabled) {
            float hcl[4] = {};
            first->GetColor(hcl);
            line = SetSaturation(HCLToColor(hcl[0], hcl[1], hcl[2], hcl[3]), 255);
        }
        disc = 0xFF000000;
    } else if (displayKind == 10) {
        line = 0xFF000000;
        disc = 0xFF008FFF;
    }
    // The same mapping as NoteToY, so a curve value lies at the height of the note with that
    // number.
    auto valueY = [&](float value) {
        return std::floor(frame.bottom - margin - float(rowPixelOffset) - (value - float(bottomNote)) * rowHeight + 0.5f);
    };
    auto tickX = [&](int32 tick) { return left + std::floor(float(tick - startTick) * zoom / 256 + 0.5f); };
    // The right end counts whole quarters and at least one: a range of 1000 ticks gives 3, which
    // is 120 pixels at zoom 40, plus both margins.
    const float rightEnd =
        left + 2 * margin + std::floor(float(std::max(1, (endTick - startTick) >> 8)) * zoom + 0.5f);
    const float endY = valueY(controller->GetParamValue(0, endTick));
    PPoint previous(left, valueY(controller->GetParamValue(0, startTick)));
    bool previousIsPoint = false;
    const int32 count = controller->CountParamCurvePoints(0);
    bool ended = false;
    for (int32 i = 0; i < count && !ended; ++i) {
        int32 tick = 0;
        float value = 0;
        // Points before the range are not drawn; their effect enters through the value asked for
        // at startTick.
        if (controller->GetParamCurvePointData(0, i, &tick, &value) != 0 || tick < startTick)
            continue;
        // A point exactly at the start replaces that first value and gets its disc, without a line
        // of no length.
        if (tick == startTick) {
            previous.y = valueY(value);
            previousIsPoint = true;
            continue;
        }
        // Stopping here relies on the points coming in tick order. A point at endTick itself is
        // still drawn.
        if (tick > endTick) {
            ended = true;
            break;
        }
        const PPoint next(tickX(tick), valueY(value));
        bitmap->DrawLine(previous.x, previous.y, next.x, next.y, line, width, 1);
        if (previousIsPoint)
            DrawShadedDisc(*bitmap, previous.x, previous.y, radius, disc, true);
        previous = next;
        previousIsPoint = true;
    }
    // Carries the curve to the value at endTick. Without points in the range this is the whole
    // curve, a single line from the start value to the end value.
    bitmap->DrawLine(previous.x, previous.y, rightEnd, endY, line, width, 1);
    if (previousIsPoint)
        DrawShadedDisc(*bitmap, previous.x, previous.y, radius, disc, true);
}
