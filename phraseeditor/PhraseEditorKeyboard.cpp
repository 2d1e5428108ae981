// PhraseEditorElement2: the key column left of the note rows: piano keys with octave names
// and scale degrees, or the drum names of the drum view.
#include <algorithm>
#include <cmath>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/chords/NoteNames.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"

using namespace phrase_editor_options;

namespace {

constexpr float kDrumColumnWidth = 48;
constexpr uint32 kDegreeBoxColor = 0xFF84C1FF;
constexpr int16 kMiddleC = 60;
constexpr int32 kHighestNote = 127;

// Rows above the highest note get reddish tones. Black is tested before the highlight, so only a
// white key can show the highlight colour.
uint32 keyColor(int32 note, bool black, bool highlighted)
{
    if (black)
        return note > kHighestNote ? 0xFF884444 : 0xFF111111;
    if (highlighted)
        return 0xFF51FF68;
    return note > kHighestNote ? 0xFFFFAAAA : 0xFFFFFFFF;
}

} // namespace

int32 PhraseEditorElement2::highlightMiddleC = 0;

// Visits the rows from the bottom up, starting one note below bottomNote to cover a partly
// scrolled row. rowHeight must be positive, since rowY would otherwise never pass the top and the
// loop would not end; both drawing methods return early below 1.
template <typename Visit>
void PhraseEditorElement2::walkKeyRows(float y, Visit visit)
{
    const PRect frame = Frame();
    float rowY = frame.Height() + y - margin - float(rowPixelOffset);
    int32 note = bottomNote - 1;
    if (rowY + rowHeight < y)
        return;
    while (true) {
        visit(note, rowY);
        // The test follows the visit, so the row cut by the top edge is still drawn: with y 0, a
        // height of 10 and a first row at 25, the rows at 25, 15, 5 and -5 are visited.
        if (rowY < y)
            break;
        ++note;
        rowY -= rowHeight;
    }
}

void PhraseEditorElement2::DrawKeyboard(PBitmap* bitmap, float x, float y, float columnWidth, uint32 color)
{
    if ((options & kDrumView) != 0) {
        DrawDrumKeyboard(bitmap, x, y, kDrumColumnWidth, color);
        return;
    }
    if (rowHeight < 1) {
        keyColumnWidth = 0;
        return;
    }
    // The width is kept in a member as well as used here. It shrinks with the rows: a height of 8
    // and a column of 60 give 48.
    keyColumnWidth = std::min(6 * rowHeight, columnWidth);
    UpdateKeyboardFont();
    const float right = x + margin;
    const float left = right - keyColumnWidth;
    // No row has the note -1000, so this value switches the highlight off without another test in
    // the loop.
    const int32 highlighted = highlightMiddleC != 0 && (options & kNoMiddleC) == 0 ? kMiddleC : -1000;
    // Rows this low have no space for a separator line or text, so plain colour fills are enough.
    if (rowHeight <= 2) {
        walkKeyRows(y, [&](int32 note, float top) {
            PBitmap::FillRect(*bitmap, PRect(left, top, right, top + rowHeight), 0,
                keyColor(note, IsBlackKey(note), note == highlighted));
        });
        return;
    }
    int32 degreeWidth = 0;
    int32 degreeHeight = 0;
    if (scaleDegreeLabels != 0 && noteText != nullptr) {
        // The measured size of this numeral serves as the common box size for the rows; wider text
        // is fitted by drawDegreeBox.
        noteText->SetText("VII");
        noteText->Measure(&degreeWidth, &degreeHeight);
    }
    walkKeyRows(y, [&](int32 note, float top) {
        const bool black = IsBlackKey(note);
        PBitmap::FillRect(*bitmap, PRect(left, top, right, top + rowHeight - 1), 0,
            keyColor(note, black, note == highlighted));
        PBitmap::FillRect(*bitmap, PRect(left, top + rowHeight - 1, right, top + rowHeight), 0,
            black ? 0xFF999999 : 0xFFBBBBBB);
        if (noteText == nullptr)
            return;
        // Names appear on the C rows only, unless they are wanted on each row: 60 gives 180, which
        // 12 divides, while 61 gives a remainder of 1.
        if (keyNamesOnAllRows != 0 || (note + 120) % 12 == 0) {
            char name[16] = {};
            noteText->SetText(GetNoteNameWithOctave(note, name, &scale, false));
            noteText->SetColor(black ? 0xFFFFFFFF : 0xFF000000);
            int32 w = 0;
            int32 h = 0;
            noteText->Measure(&w, &h);
            noteText->Draw(bitmap, PPoint(right - float(w) - 1, top + std::floor((rowHeight - float(h)) * 0.5f)));
        }
        // The degree box comes after the name because it reuses noteText and changes its text and
        // colour. The null test above also covers drawDegreeBox, which does not repeat it.
        if (scaleDegreeLabels != 0 && scale.Contains(note))
            drawDegreeBox(bitmap, note, left, top, degreeWidth, degreeHeight);
    });
}

void PhraseEditorElement2::drawDegreeBox(PBitmap* bitmap, int32 note, float left, float top, int32 boxWidth,
    int32 boxHeight)
{
    int8 accidental = 0;
    const int32 degree = scale.DegreeOf(note, &accidental);
    if (degree < 0 || degree > 11)
        return;
    PString text = accidental == 1 ? PString("\xE2\x99\xAF") : accidental == -1 ? PString("\xE2\x99\xAD") : PString();
    text.Append(GetRomanNumerals()[std::min(degree, 11)]);
    const float wV = float(boxWidth);
    // The box is one body and two strips of one pixel, each a pixel shorter at both ends, which
    // makes the corners look rounded.
    PBitmap::FillRect(*bitmap, PRect(left + 1, top + 2, left + 1 + wV, top + rowHeight - 3), 0, kDegreeBoxColor);
    PBitmap::FillRect(*bitmap, PRect(left + 2, top + 1, left + wV, top + 2), 0, kDegreeBoxColor);
    PBitmap::FillRect(*bitmap, PRect(left + 2, top + rowHeight - 3, left + wV, top + rowHeight - 2), 0,
        kDegreeBoxColor);
    noteText->SetText(text);
    noteText->SetColor(0xFF000000);
    int32 w = 0;
    int32 h = 0;
    noteText->Measure(&w, &h);
    PFont* previous = nullptr;
    if (w > boxWidth) {
        // The current font is retained before it is replaced, so it survives until it is set again
        // below. The row names use the same text object and would otherwise be drawn in the
        // reduced font.
        previous = noteText->Font();
        if (previous != nullptr)
            previous->Retain();
        PFont* fitting = FontManager::Get()->FontForPixelSize(text.String(), wV, float(boxHeight), "systembold", 1);
        noteText->SetFont(fitting);
        if (fitting != nullptr)
            fitting->Release();
        // The text has a new size in the fitted font, and the centring below depends on it.
        noteText->Measure(&w, &h);
    }
    noteText->Draw(bitmap, PPoint(left + 1 + float((boxWidth - w) / 2), top + std::floor((rowHeight - float(h)) * 0.5f)));
    if (previous != nullptr) {
        noteText->SetFont(previous);
        previous->Release();
    }
}

void PhraseEditorElement2::DrawDrumKeyboard(PBitmap* bitmap, float x, float y, float columnWidth, uint32 color)
{
    if (rowHeight < 1) {
        keyColumnWidth = 0;
        return;
    }
    // The column width is set before the return for low rows, so the column keeps its width even
    // when no names are drawn.
    keyColumnWidth = std::min(6 * rowHeight, columnWidth);
    UpdateNoteTextFont();
    if (rowHeight <= 4 || noteText == nullptr)
        return;
    // The first track's drum map takes precedence over the element's own.
    drummap* map = tracks.Count() > 0 && tracks.ItemAt(0) != nullptr ? &tracks.ItemAt(0)->drumMap : &drumMap;
    const float right = x + margin;
    // The colour part comes from the colour manager, while the top byte is replaced by a fixed
    // 0xA0.
    const uint32 textColor = (UIColorManager::Get()->GetColor(color) & 0xFFFFFF) | 0xA0000000u;
    walkKeyRows(y, [&](int32 note, float top) {
        const int32 index = map->IndexOfNote(note);
        PString text;
        // A note without a preset gets no drum name; its row stays blank unless key names are
        // shown as well.
        if (index >= 0 && index < int32(map->presets.size()))
            text = RichText::Escape(map->presets[size_t(index)]->name);
        if (keyNamesOnAllRows != 0) {
            char name[16] = {};
            // The separator is added only after a drum name, so a row without one shows just the
            // note name.
            if (text.Length() > 0)
                text.Append(": ");
            text.Append(GetNoteNameWithOctave(note, name, &scale, false));
        }
        noteText->SetText(text);
        noteText->SetColor(textColor);
        int32 w = 0;
        int32 h = 0;
        noteText->Measure(&w, &h);
        noteText->Draw(bitmap, PPoint(right - float(w) - 1, top + std::floor((rowHeight - float(h)) * 0.5f)));
    });
}
