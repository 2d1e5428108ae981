// PhraseEditorElement2: guitar tablature (display kinds 100 and 101): one line per string
// of the tuning in force, each note a bar on its string with a circle holding its fret.
#include <algorithm>
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/chords/NoteNames.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/values/NoteShapes.h"
#include "ui/widgets/DrawPanelFrame.h"

using namespace phrase_editor_options;
namespace flags = phrase_editor_phrase_flags;

namespace {

// Lays out the strings from the element's height, then draws string lines, phrase frames, titles
// and notes, and answers which note or phrase lies under a point. Layout comes first:
// LayoutTablature sets stringSpacing and tabTopOffset, which the geometry methods read, and
// creates fretText, which the drawing reuses for each number and string name. Drawing and hit
// testing both go through GetTabNoteRect and GetTabPhraseRect, so what is seen and what can be
// clicked stay aligned. The options field also carries state between the two passes of a framed
// track.
constexpr uint32 kNormalTextToken = 0xF30000;
constexpr uint32 kSelectedFrameToken = 0x0B0000;
constexpr uint32 kFrameToken = 0x0C0000;
constexpr uint32 kSingleBarFrame = 0x60FFAAAA;
constexpr uint32 kLabelToken = 0x0E0000;
constexpr uint32 kSelectedLabelToken = 0x0F0000;
constexpr uint32 kFretTextToken = 0x2E0000;
constexpr uint32 kSelectedFretTextToken = 0x2F0000;
constexpr uint32 kDimmedPhraseColor = 0xFFBBBBBB;
constexpr uint32 kDimmedBorder = 0xFF808080;
constexpr float kTitleHeight = 48;
constexpr int16 kLowestShownNote = -12;

uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

int32 stringOf(const PhraseNoteEvent& event)
{
    return int8(event.guitar_position & 0xFF);
}

int32 fretOf(const PhraseNoteEvent& event)
{
    return int8((event.guitar_position >> 8) & 0xFF);
}

// Each channel scaled by (256 - amount) / 256.
uint32 darkened(uint32 color, int32 amount)
{
    // The amount has to stay within 0 to 256, or the factor wraps around. An amount of 24 turns a
    // channel of 255 into 255 * 232 / 256, cut to 231; alpha is passed through as it is.
    auto channel = [&](int32 shift) { return ((((color >> shift) & 0xFF) * uint32(256 - amount)) >> 8) << shift; };
    return (color & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

// The flag sits on the phrase's rhythm generator, so a phrase without one is never single-bar.
bool singleBar(const PhraseInstance* phrase)
{
    const PhraseController* second = phrase->def.rhythmGenerator.get();
    return second != nullptr && (second->flags & flags::kControllerSingleBar) != 0;
}

} // namespace

// Zero stands for not chosen yet; the first DrawTablature replaces it with the normal text token.
// Both colours are static and so shared by the editors.
uint32 PhraseEditorElement2::stringLineColor = 0;
uint32 PhraseEditorElement2::fretTextColor = 0xFFFFFFFF;

void PhraseEditorElement2::SetGuitarTuning(const guitar_tuning& tuning)
{
    guitarTuning = tuning;
    useOwnTuning = true;
}

// String 0 is the lowest line, so the index is turned round: with six strings 20 apart, string 5
// lies at tabTopOffset and string 0 lies 100 below it.
float PhraseEditorElement2::stringLineY(int32 string) const
{
    const int32 strings = TuningInForce().stringCount;
    return Frame().top + tabTopOffset + float(strings - string - 1) * stringSpacing;
}

// Has to run before anything reads the spacing, the offset or fretText. It is cheap to repeat,
// since the text object is rebuilt only when the spacing has changed.
void PhraseEditorElement2::LayoutTablature()
{
    const int32 strings = TuningInForce().stringCount;
    const float height = Frame().Height();
    // Dividing by one more than the string count leaves room above and below. A height of 140 with
    // six strings gives a spacing of 20 and, on the next line, an offset of (140 - 100 + 1) / 2,
    // floored to 20.
    stringSpacing = std::floor(height / float(strings + 1));
    tabTopOffset = std::floor((height - float(strings - 1) * stringSpacing + 1) * 0.5f);
    if (fretText != nullptr && fretTextSpacing == stringSpacing)
        return;
    fretTextSpacing = stringSpacing;
    PFont* font = FontManager::Get()->GetRelativeFont(int32(std::floor(stringSpacing * 0.6f)), nullptr, 1);
    fretText = std::make_unique<RichText>("10", font, fretTextColor);
    if (font != nullptr)
        font->Release();
}

void PhraseEditorElement2::DrawTablature(PBitmap* bitmap)
{
    LayoutTablature();
    if (stringLineColor == 0)
        stringLineColor = kNormalTextToken;
    const uint32 line = resolve(stringLineColor);
    float ax = 0;
    GetNoteAreaSpan(&ax, nullptr);
    const int32 strings = TuningInForce().stringCount;
    for (int32 i = 0; i < strings; ++i) {
        const float y = Frame().top + tabTopOffset + float(i) * stringSpacing;
        // Here i counts from the top, so the lowest string keeps the full colour and each line
        // above is 24 darker: 120 for the top one of six. The remainder keeps the amount in the
        // range darkened accepts.
        PBitmap::FillRect(*bitmap, PRect(ax, y, ax + visibleWidth, y + 1), 0,
            darkened(line, (24 * (strings - 1 - i)) % 256));
    }
    if (tracks.Count() == 0) {
        drawTabPhrases(bitmap, phrases);
        return;
    }
    for (Track* track : tracks) {
        // A track whose song cannot be locked is skipped for this draw. After this line the lock
        // is held, and each way through the body has to reach UnlockSong.
        if (track->GetMuteState() == 2 || !track->LockSong())
            continue;
        const Song* song = track->GetSong();
        if ((options & kFramed) != 0) {
            // Framed tracks are drawn twice, frames first and notes after, so that the frame of a
            // later phrase does not cover the notes of an earlier one. DrawTabPhrase sees
            // kFramesOnly and stops before the notes.
            if (track->GetMuteState() == 0 && (song == nullptr || song->greyed == 0)) {
                options |= kFramesOnly;
                drawTabPhrases(bitmap, track->phrases);
            }
            // Clearing kFramed for the second pass keeps the general frames from being painted
            // over the notes. It is set again below because options holds the editor's lasting
            // settings.
            options &= ~(kFramesOnly | kFramed);
            drawTabPhrases(bitmap, track->phrases);
            options |= kFramed;
        } else {
            for (PhraseInstance* phrase : track->phrases)
                phrase->overlapLevel = 0;
            drawTabPhrases(bitmap, track->phrases);
        }
        track->UnlockSong();
    }
}

void PhraseEditorElement2::drawTabPhrases(PBitmap* bitmap, const TList<PhraseInstance*>& list)
{
    for (PhraseInstance* phrase : list) {
        // Ends the walk instead of skipping, which relies on the list being in order of start; a
        // phrase out of order behind this one would not be drawn.
        if (phrase->position + phrase->GetEarliestStart() >= visibleEndTick)
            break;
        if (visibleStartTick < phrase->position + phrase->GetCachedLength())
            DrawTabPhrase(bitmap, phrase);
    }
}

// Draws the frame and title for phrases on an unmuted track that are not dimmed, then the notes. A
// phrase without a track goes straight to its notes.
void PhraseEditorElement2::DrawTabPhrase(PBitmap* bitmap, PhraseInstance* phrase)
{
    const bool dimmed = isDimmed(phrase);
    Track* track = phrase->GetTrack();
    if (track != nullptr && track->GetMuteState() == 0 && !dimmed) {
        const PRect r = GetTabPhraseRect(phrase);
        const PRect clip = bitmap->clip;
        // The test allows for the title line above the block and 6 pixels below it. Leaving here
        // skips the notes as well.
        if (r.left > clip.right || r.right < clip.left || r.top - float(labelLineHeight) > clip.bottom
            || r.bottom + 6 < clip.top)
            return;
        const float right = std::round(r.right);
        const float bottom = std::floor(r.bottom) + 1;
        const bool hidden = Frame().Height() < kTitleHeight || (options & kNoTitles) != 0;
        const bool selected = phrase->selected != 0;
        if ((options & kFramed) != 0 || ((options & kFrameSelected) != 0 && selected)) {
            uint32 color = 0;
            // Selection wins over the single-bar colour, and the phrase being edited in display
            // kind 4 counts as selected. A ghost takes the single-bar look from the phrase it
            // stands for.
            if (selected || (displayKind == 4 && editPhrase == phrase))
                color = resolve(kSelectedFrameToken);
            else if (singleBar(phrase) || (phrase->ghostOf != nullptr && singleBar(phrase->ghostOf)))
                color = kSingleBarFrame;
            else
                color = resolve(kFrameToken);
            DrawPanelFrame(bitmap, PRect(r.left, r.top - (hidden ? 0 : float(labelLineHeight)), right, bottom), 0, 0, 8,
                color, 0, false, false, 3);
        }
        if (!hidden && phraseLabelMode > 0) {
            RichText* text = labelTextObject();
            int32 ascent = 0;
            if (text->Font() != nullptr)
                text->Font()->GetHeight(&ascent, nullptr, nullptr);
            if (phraseLabelMode == 2) {
                if (phrase->labelIndex == -1)
                    text->SetText("");
            } else {
                text->SetText(phraseTitleText(phrase));
            }
            text->SetColor(resolve(selected ? kSelectedLabelToken : kLabelToken));
            // The indent leaves free the square of one label height at the title's left, which
            // TabPhraseAtPoint tests as a handle.
            const float indent =
                track->GetKind() == Track::kKindAudio || singleBar(phrase) ? 0 : float(labelLineHeight);
            // The clip is narrowed so that a long title ends at the phrase's right edge, and put
            // back at once because the notes are drawn through the same clip.
            const PRect saved = bitmap->clip;
            bitmap->clip.right = std::min(saved.right, right);
            const bool audio = (phrase->def.flags & flags::kAudio) != 0;
            text->Draw(bitmap, PPoint(r.left + 2 + indent, audio ? r.top : r.top - float(ascent) - 3));
            bitmap->clip = saved;
        }
        if ((options & kFramesOnly) != 0)
            return;
    }
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list == nullptr || fretText == nullptr)
        return;
    const uint32 phraseColor = dimmed ? kDimmedPhraseColor : GetPhraseColor(phrase);
    const PRect frame = Frame();
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    // No song counts as locked, since there is nothing to guard. The loop below has no return, so
    // the unlock after it is reached whenever the lock was taken.
    const bool locked = song == nullptr || song->Lock();
    if (!locked)
        return;
    for (const PhraseNoteEvent& event : list->events) {
        const int32 start = phrase->position + event.start;
        // The shown range is half open: a note starting at endTick or ending at startTick is left
        // out. A negative string or fret means that the note has no place in the tablature.
        if (event.flags == NOTE_DELETED || start >= endTick || start + event.length <= startTick || stringOf(event) < 0
            || fretOf(event) < 0 || event.note_rendered < kLowestShownNote)
            continue;
        float left = 0;
        float top = 0;
        float xr = 0;
        float bottom = 0;
        float x = 0;
        float y = 0;
        GetTabNoteRect(phrase, event, &left, &top, &xr, &bottom, &x, &y);
        const float a = std::floor(stringSpacing * 0.41f);
        // Tests the circle's reach vertically, not just the line, so a note half scrolled out at
        // the top or bottom is still drawn.
        if (y + a < frame.top || y - a > frame.bottom || xr < frame.left || left >= frame.right)
            continue;
        uint32 border = 0;
        const uint32 fill = GetNoteColor(phraseColor, phrase, event, &border);
        if (dimmed)
            border = kDimmedBorder;
        // Half the bar's thickness. A spacing of 20 gives 2, so the bar is 4 high and much thinner
        // than the circle drawn over its start.
        const float v = std::floor(stringSpacing * 0.1f);
        const uint32 bar = BlendColors(fill, 0x40000000);
        switch (noteShape) {
        case 0:
            DrawNoteRect(*bitmap, x, y - v, xr, y + v, bar, border);
            break;
        case 1:
            DrawNoteShapeArrow(*bitmap, x, y - v, xr, y + v, bar, border);
            break;
        case 2:
            DrawNoteShapeBluntArrow(*bitmap, x, y - v, xr, y + v, bar, border);
            break;
        case 3:
            DrawNoteShapeWidening(*bitmap, x, y - v, xr, y + v, bar, border);
            break;
        // Any other shape draws no bar; the circle and the fret number still appear.
        default:
            break;
        }
        // Rounded down to an even size so that the circle has a whole-pixel centre: a spacing of
        // 21 gives a size of 20, and a half of 10 below.
        const int32 size = int32(stringSpacing) & ~1;
        if (PBitmap* circle = GetIcon('circ', fill, size, 0)) {
            const float u = float(int32(stringSpacing) / 2);
            PBitmap::BlitAlpha(*bitmap, *circle, PRect(x - u, y - u, x + u, y + u), 1);
        }
        fretText->SetText(PString::Format("%d", fretOf(event)));
        uint32 color = resolve(kFretTextToken);
        // The note's own selected flag comes before the wider test, which can also hold for a note
        // that does not carry the flag.
        if ((event.flags & NOTE_SELECTED) != 0)
            color = fretTextColor;
        else if (noteShownSelected(phrase, event))
            color = resolve(kSelectedFretTextToken);
        fretText->SetColor(color);
        int32 w = 0;
        int32 h = 0;
        fretText->Measure(&w, &h);
        // The integer halves keep the text on whole pixels; the number comes last so that it lies
        // on top of the circle.
        fretText->Draw(bitmap, PPoint(x - float(w / 2), y - float(h / 2)));
    }
    if (song != nullptr)
        song->Unlock();
}

// Borrows fretText for the names, leaving its text and colour changed. That does no harm to the
// frets, since DrawTabPhrase sets both before each number.
void PhraseEditorElement2::DrawStringNames(PBitmap* bitmap, float x, uint32 color)
{
    LayoutTablature();
    fretText->SetColor(color);
    const guitar_tuning& tuning = TuningInForce();
    const float e = std::floor(std::fabs(fretText->Font() != nullptr ? fretText->Font()->Size() * 0.5f : 0));
    for (int32 s = 0; s < tuning.stringCount; ++s) {
        PString name;
        GetNoteName(name, tuning.StringNote(s, 0), false, nullptr, false);
        fretText->SetText(name);
        int32 w = 0;
        int32 h = 0;
        fretText->Measure(&w, &h);
        // The name is centred half a font size to the left of x: with a size of 12 and a name 8
        // wide, it starts at x - 10.
        fretText->Draw(bitmap, PPoint(x - e - float(w) / 2, stringLineY(s) - float(h) / 2));
    }
}

// Spans the strings that the phrase's notes use, half a spacing beyond the outer lines. Its top
// edge excludes the title, which callers add themselves.
PRect PhraseEditorElement2::GetTabPhraseRect(PhraseInstance* phrase)
{
    float ax = 0;
    GetNoteAreaSpan(&ax, nullptr);
    // Zoom is the width in pixels of 256 ticks, and adding 0.5 before the floor rounds to the
    // nearest pixel: 100 ticks at zoom 64 are 25 pixels.
    auto px = [this](int32 ticks) { return std::floor(float(ticks) * zoom / 256 + 0.5f); };
    PhraseNoteList* list = ShownNoteList(phrase);
    const int32 length =
        (displayKind == 2 || displayKind == 4) && list != nullptr ? list->len : phrase->GetCachedLength();
    int32 highest = -1000;
    int32 lowest = 1000;
    if (list == nullptr || list->events.Count() == 0) {
        // With no notes, the block covers all the strings and reaches one line above the top one,
        // as the highest index is stringCount - 1.
        highest = TuningInForce().stringCount;
        lowest = 0;
    } else {
        for (const PhraseNoteEvent& event : list->events) {
            if (event.flags == NOTE_DELETED || stringOf(event) < 0)
                continue;
            highest = std::max(highest, stringOf(event));
            lowest = std::min(lowest, stringOf(event));
        }
    }
    PRect rect;
    rect.left = std::floor(px(phrase->position + phrase->GetEarliestStart() - startTick) + ax + margin);
    rect.right = rect.left + px(length);
    rect.top = stringLineY(highest) - std::floor(stringSpacing * 0.5f);
    rect.bottom = stringLineY(lowest) + std::floor(stringSpacing * 0.5f);
    // Widened only after the right edge was set from left, so the room for a circle at the first
    // note does not shift the end.
    rect.left -= std::floor(stringSpacing * 0.4f);
    return rect;
}

// lineX and lineY, the centre of the circle, may be null; the four edges must not be. With zoom
// 64, spacing 20 and the note area at 0, a note of 256 ticks starting 128 after startTick has its
// centre at 32, its left edge at 24 and its right at 96.
void PhraseEditorElement2::GetTabNoteRect(PhraseInstance* phrase, const PhraseNoteEvent& event, float* left,
    float* top, float* right, float* bottom, float* lineX, float* lineY)
{
    float ax = 0;
    GetNoteAreaSpan(&ax, nullptr);
    auto px = [this](int32 ticks) { return std::floor(float(ticks) * zoom / 256 + 0.5f); };
    const float x = std::floor(px(phrase->position + event.start - startTick) + ax);
    const float y = stringLineY(stringOf(event));
    const float a = std::floor(stringSpacing * 0.41f);
    if (lineX != nullptr)
        *lineX = x;
    if (lineY != nullptr)
        *lineY = y;
    *left = x - a;
    *top = y - a;
    *bottom = y + a;
    *right = x + px(event.length);
    // At a spacing of 1 or 2 the half circle floors to 0, so a note too short for a pixel would
    // have no width at all.
    if (*right == *left)
        *right = *left + 1;
}

// Among the notes under the point, picks the one whose circle centre is closest. Where a long note
// from x 0 runs under one starting at 40, a click at 50 on the second's bar takes the second, 10
// away against 50. The outputs are written on a hit only.
bool PhraseEditorElement2::TabNoteAt(PPoint point, PhraseInstance** phraseOut, int32* indexOut, bool* onBar)
{
    const PRect frame = Frame();
    const bool ofTracks = tracks.Count() > 0;
    float nearest = 0;
    bool found = false;
    for (PhraseInstance* phrase : shownPhrases()) {
        if (ofTracks && (options & kSkipMutedTracks) != 0 && phrase->GetTrack() != nullptr
            && phrase->GetTrack()->GetMuteState() != 0)
            continue;
        if (!overlapsShownRange(phrase, ofTracks))
            continue;
        PhraseNoteList* list = ShownNoteList(phrase);
        for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
            const PhraseNoteEvent& event = list->events[i];
            if (event.flags == NOTE_DELETED)
                continue;
            float l = 0;
            float t = 0;
            float r = 0;
            float b = 0;
            float x = 0;
            float y = 0;
            GetTabNoteRect(phrase, event, &l, &t, &r, &b, &x, &y);
            const float a = std::floor(stringSpacing * 0.41f);
            const float px = std::floor(float(event.length) * zoom / 256 + 0.5f);
            // The right side is at least one pixel past the left, so very short notes can still be
            // hit. Right and bottom edges are exclusive.
            if (y - a < frame.top || point.x < x - a || point.x >= std::max(x + px, x - a + 1) || point.y < y - a
                || point.y >= y + a)
                continue;
            const float distance = point.DistanceTo(PPoint(x, y));
            if (!found || distance < nearest) {
                nearest = distance;
                found = true;
                *phraseOut = phrase;
                *indexOut = i;
                *onBar = !PRect(x - a, y - a, x + a, y + a).Contains(point);
            }
        }
    }
    return found;
}

// Handles and titles win at once, in list order; otherwise the phrase whose block holds the point
// and whose notes lie nearest is taken. On false phraseOut is left unset.
bool PhraseEditorElement2::TabPhraseAtPoint(PPoint point, PhraseInstance** phraseOut, PhraseInstance* ignored)
{
    const bool ofTracks = tracks.Count() > 0;
    PhraseInstance* candidate = nullptr;
    float nearest = 100000;
    const float h = float(labelLineHeight);
    for (PhraseInstance* phrase : shownPhrases()) {
        if (phrase == ignored || !overlapsShownRange(phrase, ofTracks))
            continue;
        if (ofTracks) {
            const Track* track = phrase->GetTrack();
            const Song* song = track != nullptr ? track->GetSong() : nullptr;
            if (track == nullptr || track->GetMuteState() != 0 || (song != nullptr && song->greyed > 0))
                continue;
        }
        PRect block = GetTabPhraseRect(phrase);
        // An inverted rectangle stands for no grip and is passed over by the IsValid test below.
        const PRect grip = !ofTracks || (options & kOutline) != 0 ? GetPhraseGripRect(phrase) : PRect(0, 0, -1, -1);
        const PRect areas[] = {grip, PRect(block.left, block.top - h, block.left + h, block.top),
            GetTitleTextRect(phrase)};
        for (const PRect& area : areas) {
            if (area.IsValid() && area.Contains(point)) {
                *phraseOut = phrase;
                // Returns even if an earlier phrase's block already became the candidate, so a
                // title lying over another phrase can still be picked.
                return true;
            }
        }
        block.bottom += 1;
        if (!block.Contains(point))
            continue;
        // A phrase without notes keeps this distance. It can be the first candidate but gives way
        // to any later phrase with a nearer note.
        float distance = 100000;
        PhraseNoteList* list = ShownNoteList(phrase);
        for (int32 i = 0; list != nullptr && i < list->events.Count(); ++i) {
            float l = 0;
            float t = 0;
            float r = 0;
            float b = 0;
            GetTabNoteRect(phrase, list->events[i], &l, &t, &r, &b);
            distance = std::min(distance,
                PointDistanceToNote(point, PRect(l, t, r, b), list->events[i].lanes[ActivePartSlot()] & 0xF));
        }
        if (candidate == nullptr || distance < nearest) {
            candidate = phrase;
            nearest = distance;
        }
    }
    if (candidate == nullptr)
        return false;
    *phraseOut = candidate;
    return true;
}
