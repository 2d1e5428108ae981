// PhraseEditorElement2: where a phrase block lies, its base colour, and how one phrase is
// painted: its block or outline, the highlight, its title (label, history navigator,
// chord and scale caption) and its notes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "draw/ColorBlend.h"
#include "draw/ColorOKLab.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/widgets/DrawPanelFrame.h"

using namespace phrase_editor_options;
namespace flags = phrase_editor_phrase_flags;

namespace {

// Turns a phrase into pixels. DrawPhrase is the entry: it draws either a bare outline or, through
// drawBlockAndTitle, the frame, highlight and title, and then hands the phrase to drawWaveform or
// drawNotes. GetPhraseRect supplies the geometry that the outline, block, title and waveform build
// on, and isCompactView decides in several of these steps whether the block fills the view or fits
// its notes. One lazily made label object serves navigator, title and caption, so each use
// overwrites its text and colour. Code that narrows the bitmap's clip puts it back before
// returning.
constexpr uint32 kSelectedFrameToken = 0x0B0000;
constexpr uint32 kFrameToken = 0x0C0000;
constexpr uint32 kLabelToken = 0x0E0000;
constexpr uint32 kSelectedLabelToken = 0x0F0000;
// Unlike the tokens above, which go through resolve when drawn, these three are passed to the
// bitmap as finished colours.
constexpr uint32 kHighlightColor = 0xFF00D000;
constexpr uint32 kSelectedOutline = 0xFF000000;
constexpr uint32 kOutlineColor = 0xFF999999;
// Compared with the height of the whole frame, not of the block: titlesHidden drops titles in a
// non-compact view lower than this.
constexpr float kTitleHeight = 48;
constexpr float kRhythmBlockHeight = 17;
constexpr int32 kFrameRadius = 8;
constexpr const char* kGhostMarkup = "['ghst'] ";

uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

bool isAudio(const PhraseInstance* phrase)
{
    return (phrase->def.flags & flags::kAudio) != 0;
}

// A missing controller gives false whichever state is asked for, so asking for a clear flag also
// asks that the controller exists. Negating the call with set true would not do the same: it would
// also accept a phrase without a controller.
bool hasController(const std::unique_ptr<PhraseController>& controller, uint32 flag, bool set)
{
    return controller != nullptr && ((controller->flags & flag) != 0) == set;
}

// Names from files shown as text; the ghost mark of a ghost track's name stays markup.
PString escapedChannelName(Track* track)
{
    // Only a ghost track keeps the prefix as markup. An ordinary track whose name happens to begin
    // with the same characters is escaped whole, so its name shows literally.
    const PString32* shown = track->GetChannelName();
    const char* text = shown->String();
    const size_t markLength = std::strlen(kGhostMarkup);
    if (track->ghostOf != nullptr && std::strncmp(text, kGhostMarkup, markLength) == 0)
        return PString(kGhostMarkup).Plus(RichText::Escape(text + markLength).String());
    return RichText::Escape(text);
}

} // namespace

// Static, so these three switches apply to every editor element at once. The first enables the
// history navigator in display kind 1, the second lets titles show in compact view, and the third
// reserves one line height of indent before a compact title.
int32 PhraseEditorElement2::showHistoryNavigator = 0;
uint8 PhraseEditorElement2::labelsInCompactView = 0;
uint8 PhraseEditorElement2::titleBoxInCompactView = 1;

// Audio has no pitch rows, so a small rowHeight makes only other phrases compact. A null phrase is
// judged by the rule for phrases with notes. Display kinds other than 1 are never compact.
bool PhraseEditorElement2::isCompactView(const PhraseInstance* phrase) const
{
    if (displayKind != 1)
        return false;
    if (phrase != nullptr && isAudio(phrase))
        return fullHeightPhrases;
    return fullHeightPhrases || rowHeight <= 1;
}

// Made on first use and then reused by every title, navigator and caption, so text and colour left
// by the previous user stay in it until they are set again.
RichText* PhraseEditorElement2::labelTextObject()
{
    if (labelText == nullptr) {
        PFont* font = FontManager::Get()->GetFont("system", 0, 0, 0);
        labelText = std::make_unique<RichText>("", font, 0xFF000000);
        // The reference taken by GetFont is given up only after the label has been built with the
        // font. With no font there is nothing to release, and drawTitle then works with an ascent
        // of 0.
        if (font != nullptr)
            font->Release();
    }
    return labelText.get();
}

PRect PhraseEditorElement2::GetPhraseRect(PhraseInstance* phrase)
{
    if (phrase == nullptr)
        return PRect(0, 0, 0, 0);
    if (displayKind == 100 || displayKind == 101)
        return GetTabPhraseRect(phrase);
    const PRect frame = Frame();
    float x0 = 0;
    GetNoteAreaSpan(&x0, nullptr);
    // Zoom is pixels per tick in 256ths: at zoom 64, 96 ticks give 96 * 64 / 256 = 24 pixels.
    // Rounding here keeps widths whole, so a block's width does not change with its scroll
    // position.
    auto px = [this](int32 ticks) { return std::round(float(ticks) * zoom / 256); };
    // Height in pixels of a number of rows above the bottom edge, including the scroll remainder.
    // The floor comes after the offset is added, so two blocks meeting at the same row get the
    // same edge.
    auto rowFloor = [this](float rows) { return std::floor(rows * rowHeight + float(rowPixelOffset)); };
    if (isAudio(phrase)) {
        // An audio block spans the full height between the margins, whatever the pitch scroll, and
        // its width comes from GetLength and not from a note list.
        const float left = std::floor(px(phrase->position - startTick) + x0);
        return PRect(left, frame.top + margin, left + px(phrase->GetLength()), frame.bottom - margin);
    }
    int32 length = 0;
    PhraseNoteList* list = ShownNoteList(phrase);
    // Display kinds 2 and 4 measure the shown note list, and a phrase without one gets width 0;
    // the other kinds use the cached length.
    if (displayKind == 2 || displayKind == 4)
        length = list != nullptr ? list->len : 0;
    else
        length = phrase->GetCachedLength();
    PRect rect;
    const bool rhythmView = (options & kOptionRhythmView) != 0;
    // A single-bar block ignores its notes: outside the rhythm view it covers the fixed rows 58 to
    // 62. With bottomNote 48, rows 10 pixels high and no scroll offset, its top lies 150 pixels
    // above the lower margin and its bottom 100 pixels above it, less one pixel.
    if (hasController(phrase->def.rhythmGenerator, flags::kControllerSingleBar, true)) {
        rect.left = std::floor(px(phrase->position - startTick) + x0);
        rect.right = rect.left + px(length);
        if (rhythmView) {
            rect.top = std::floor(frame.top + margin);
            rect.bottom = rect.top + kRhythmBlockHeight;
        } else {
            rect.top = frame.bottom - margin - rowFloor(float(63 - bottomNote));
            rect.bottom = frame.bottom - margin - rowFloor(float(58 - bottomNote)) - 1;
        }
        return rect;
    }
    // Reversed starting values, so that the first note counted replaces both of them.
    int32 lowest = 1000;
    int32 highest = -1000;
    // Only a block as high as its notes needs their range: a walk over every note.
    const bool fitsNotes = !rhythmView && !isCompactView(phrase);
    if (list != nullptr && fitsNotes) {
        for (const PhraseNoteEvent& event : list->events) {
            // Deleted events, and events whose rendered pitch is below -64, must not stretch the
            // block.
            if (event.flags == NOTE_DELETED || event.note_rendered < -64)
                continue;
            lowest = std::min<int32>(lowest, event.note_rendered);
            highest = std::max<int32>(highest, event.note_rendered);
        }
        // An empty list still needs a visible block, so it takes the octave 60 to 71. With
        // bottomNote 48 and unscrolled rows of 10 pixels, that reaches from 240 down to 120 pixels
        // above the lower margin, less one pixel.
        if (list->events.Count() == 0) {
            lowest = 60;
            highest = 71;
        }
    }
    // The block begins at the earliest note start, which may differ from the phrase position, and
    // is shifted by the margin; the audio and single-bar cases above do neither.
    rect.left = std::floor(px(phrase->position + phrase->GetEarliestStart() - startTick) + x0 + margin);
    rect.right = rect.left + px(length);
    if (rhythmView) {
        rect.top = std::floor(frame.top + margin);
        rect.bottom = rect.top + kRhythmBlockHeight;
    } else if (isCompactView(phrase)) {
        rect.top = frame.top + margin;
        rect.bottom = frame.bottom - margin - 1;
    } else {
        // The top edge is that of the row above the highest note, hence the + 1, so the highest
        // note's own row lies inside the block. The bottom gives up one pixel, which separates it
        // from a block in the row below.
        rect.top = frame.bottom - margin - rowFloor(float(highest - bottomNote + 1));
        rect.bottom = frame.bottom - margin - rowFloor(float(lowest - bottomNote)) - 1;
    }
    return rect;
}

void PhraseEditorElement2::DrawPhrase(PBitmap* bitmap, PhraseInstance* phrase)
{
    if (bitmap == nullptr || phrase == nullptr || phrase->GetLength() < 1)
        return;
    const bool dimmed = isDimmed(phrase);
    std::optional<PPoint> titleDrawn;
    // Outline mode replaces block and title altogether and skips the mute and dimming tests. The
    // edges are one pixel thick and lie two pixels outside the block, and the phrase's content is
    // still painted afterwards.
    if ((options & kOutline) != 0) {
        const PRect r = GetPhraseRect(phrase);
        const float t = r.top - 2;
        const float b = r.bottom + 2;
        const uint32 color = phrase->selected != 0 ? kSelectedOutline : kOutlineColor;
        PBitmap::FillRect(*bitmap, PRect(r.left, t, r.right, t + 1), 0, color);
        PBitmap::FillRect(*bitmap, PRect(r.left, b, r.right, b + 1), 0, color);
        PBitmap::FillRect(*bitmap, PRect(r.left, t, r.left + 1, b), 0, color);
        PBitmap::FillRect(*bitmap, PRect(r.right, t, r.right + 1, b), 0, color);
    } else if (phrase->GetTrack() != nullptr && !dimmed && phrase->GetTrack()->GetMuteState() == 0) {
        // False means the block lies outside the clip, so its content is skipped as well.
        if (!drawBlockAndTitle(bitmap, phrase, &titleDrawn))
            return;
        if ((options & kFramesOnly) != 0)
            return;
    }
    if (isAudio(phrase))
        drawWaveform(bitmap, phrase, titleDrawn);
    else
        drawNotes(bitmap, phrase, dimmed);
}

void PhraseEditorElement2::drawWaveform(PBitmap* bitmap, PhraseInstance* phrase, const std::optional<PPoint>& title)
{
    Track* track = phrase->GetTrack();
    // A ghost has its waveform drawn from the peaks of its root; position and selection remain its
    // own.
    PhraseInstance* root = phrase->GetGhostRoot();
    if (track == nullptr || root->waveformPeaks.Count() == 0)
        return;
    // Peaks are interleaved by channel, so count is the number of frames. A channel count of 0 is
    // treated as 1, which keeps the division valid.
    const int32 channels = std::max<int32>(1, root->waveformChannels);
    const int64 count = root->waveformPeaks.Count() / channels;
    const int64 divisor = int64(float(root->def.length) * zoom);
    if (count == 0 || divisor == 0)
        return;
    float hcl[4] = {};
    track->GetColor(hcl);
    const uint32 color =
        phrase->selected != 0 ? 0xFFA3D8FF : BlendColors(HCLToColor(hcl[0], hcl[1], hcl[2], hcl[3]), 0x40000000);
    const PRect frame = Frame();
    PRect r = GetPhraseRect(phrase);
    int64 offset = 0;
    // The part scrolled off to the left is skipped by moving the first frame on: 96 hidden ticks
    // at tempo 120 skip 96 * 30 / 120 = 24 frames. Drawing then begins at the left edge of the
    // note area, past the key column if there is one. Without a song or root fragment the tempo
    // counts as 120.
    if (phrase->position < startTick) {
        Song* song = track->GetSong();
        const float tempo = song != nullptr && song->GetRootFragment() != nullptr ? song->GetRootFragment()->GetTempo()
                                                                                  : 120.0f;
        offset = tempo > 0 ? int64(float(startTick - phrase->position) * 30 / tempo) : 0;
        r.left = frame.left + margin + ((options & kOptionKeyColumn) != 0 ? keyboardWidth : 0);
    }
    // From here on offset is a frame position with 16 fraction bits, the same scale as step.
    offset <<= 16;
    const float halfHeight = (frame.Height() - 2 * margin) * 0.5f;
    const float centre = std::floor(frame.bottom - margin - halfHeight);
    // Frames per pixel with 16 fraction bits. The width is length * zoom / 256 pixels, so the 256
    // and the 16 bits together give the shift by 24. With 4000 frames, length 1000 and zoom 256,
    // the block is 1000 pixels wide and step is 262144, that is 4 frames per pixel.
    int64 step = count * (int64(1) << 24) / divisor;
    if (step < 0)
        step = 1;
    const PRect clip = bitmap->clip;
    float x = r.left;
    // Columns left of the clip are skipped, and offset must advance with them or the waveform
    // would slide as the clip changes. At 4 frames per pixel, 10 skipped columns advance it by 40
    // frames.
    if (r.left < clip.left) {
        offset += int64(clip.left - r.left) * step;
        x = clip.left;
    }
    const float end = std::min(r.right, clip.right);
    const float* peaks = root->waveformPeaks.Items();
    auto peak = [&](int64 index, int32 channel) { return peaks[index * channels + channel]; };
    float values[2] = {0, 0};
    bool first = true;
    // Each column draws the averages worked out in the column before it; the first has none yet
    // and uses the single peak at its frame. Channels beyond the second are not drawn, as values
    // holds two.
    for (; x < end; x += 1) {
        const int64 index = offset >> 16;
        if (index >= count)
            break;
        for (int32 channel = 0; channel < channels && channel < 2; ++channel) {
            const float value = first ? peak(index, channel) : values[channel];
            // Mono uses the full height around the centre. Two channels get a lane each, half as
            // high, centred a quarter of the height above and below the middle.
            const float lane = channels == 1 ? centre
                : channel == 0               ? std::floor(centre + 0.5f - halfHeight / 2)
                                             : std::floor(centre + 0.5f + halfHeight / 2);
            const float laneHalf = channels == 1 ? halfHeight : halfHeight / 2;
            float bar = std::round(laneHalf * value);
            // Silence still leaves a thin line instead of a gap.
            if (bar == 0)
                bar = 1;
            PBitmap::FillRect(*bitmap, PRect(x, lane - bar, x + 1, lane + bar - 1), 0, color);
        }
        first = false;
        // The range includes its last frame, so it holds at least one even when step is less than
        // a frame, and the division below cannot be by zero. The upper bound keeps it inside the
        // peaks.
        const int64 last = std::min(count - 1, (offset + step) >> 16);
        for (int32 channel = 0; channel < channels && channel < 2; ++channel) {
            float sum = 0;
            for (int64 i = index; i <= last; ++i)
                sum += peak(i, channel);
            values[channel] = sum / float(last - index + 1);
        }
        offset += step;
    }
    // The title lies over the waveform.
    if (title.has_value() && labelText != nullptr)
        labelText->Draw(bitmap, *title);
}

bool PhraseEditorElement2::titlesHidden(const PhraseInstance* phrase) const
{
    // Titles in compact view lie inside the block and need only a scaled height, 1.0 for audio and
    // 1.5 otherwise. A height equal to the limit still shows the title.
    const float height = Frame().Height();
    if ((options & kNoTitles) != 0)
        return true;
    if (isAudio(phrase) && isCompactView(phrase))
        return height < Scaled(1.0f);
    if (isCompactView(phrase))
        return height < Scaled(1.5f);
    return height < kTitleHeight;
}

bool PhraseEditorElement2::drawBlockAndTitle(PBitmap* bitmap, PhraseInstance* phrase, std::optional<PPoint>* title)
{
    const PRect r = GetPhraseRect(phrase);
    const PRect clip = bitmap->clip;
    // The test takes in the title line above the block and the 6 pixels of panel below it, so a
    // block just outside the clip still paints those parts. On this return title stays empty.
    if (r.left > clip.right || r.right < clip.left || r.top - float(labelLineHeight) > clip.bottom
        || r.bottom + 6 < clip.top)
        return false;
    const float right = std::round(r.right);
    const float bottom = std::floor(r.bottom) + 1;
    const bool compact = isCompactView(phrase);
    const bool hidden = titlesHidden(phrase);
    const bool selected = phrase->selected != 0;
    if ((options & kFramed) != 0 || ((options & kFrameSelected) != 0 && selected)) {
        const uint32 color =
            resolve(selected || (displayKind == 4 && editPhrase == phrase) ? kSelectedFrameToken : kFrameToken);
        if (compact) {
            PBitmap::FillRect(*bitmap, PRect(r.left, r.top, right, bottom), 1, color);
        } else {
            // The panel grows upward to hold the title line, unless titles are hidden. The rhythm
            // view keeps it to the bare block.
            PRect panel(r.left, hidden ? r.top : r.top - float(labelLineHeight), right, bottom + 6);
            if ((options & kOptionRhythmView) != 0)
                panel = PRect(r.left, r.top, right, bottom);
            DrawPanelFrame(bitmap, panel, 0, 0, kFrameRadius, color, 0, false, false, 3);
        }
    }
    // Painted after the frame, which would cover it, and before the title, which stays on top.
    if (phrase == highlightPhrase) {
        PBitmap::FillStippled(*bitmap, PRect(r.left, r.top, right, bottom), 0, kHighlightColor,
            UIScale(1.0f) > 22 ? 1 : 0);
    }
    if (!hidden)
        *title = drawTitle(bitmap, phrase, r, right);
    return true;
}

// Room left of the title, in steps of labelLineHeight. With a line height of 16, a non-compact
// phrase outside drum view gets 32, and 48 if its rhythm generator lacks the single-bar flag.
// Audio tracks and single-bar phrases get 0, and a compact phrase at most one step.
float PhraseEditorElement2::titleIndent(const PhraseInstance* phrase) const
{
    if (displayKind != 1)
        return 0;
    const Track* track = phrase->GetTrack();
    const bool audioTrack = track != nullptr && track->GetKind() == Track::kKindAudio;
    const bool compact = isCompactView(phrase);
    const bool singleBar = hasController(phrase->def.rhythmGenerator, flags::kControllerSingleBar, true);
    const bool plainSecond = hasController(phrase->def.rhythmGenerator, flags::kControllerSingleBar, false);
    float indent = 0;
    if (!compact && !audioTrack && !singleBar && (options & kDrumView) == 0)
        indent += float(labelLineHeight);
    if ((!compact || titleBoxInCompactView != 0) && !audioTrack && !singleBar)
        indent += float(labelLineHeight);
    if (!compact && !audioTrack && plainSecond)
        indent += float(labelLineHeight);
    return indent;
}

// Names are escaped so that characters in them cannot act as markup; only the ghost mark is added
// unescaped. With kChannelNameLabels set the phrase must have a track, which drawTitle checks
// before calling.
PString PhraseEditorElement2::phraseTitleText(PhraseInstance* phrase)
{
    PString namePart;
    PhraseInstance* root = phrase->GetGhostRoot();
    if (isAudio(phrase) && phrase->ghostOf != nullptr) {
        namePart = RichText::Escape(root->def.name.String());
    } else {
        if (phrase->ghostOf != nullptr)
            namePart = kGhostMarkup;
        namePart.Append(RichText::Escape(phrase->def.name.String()).String());
    }
    if ((options & kChannelNameLabels) != 0) {
        PString text = escapedChannelName(phrase->GetTrack());
        // A channel "Bass" and a phrase "Verse" give "Bass:Verse"; without a phrase name the
        // channel stands alone, with no colon. This path returns before the transposition note is
        // added.
        if (phrase->def.name.String()[0] != '\0') {
            text.Append(":");
            text.Append(namePart.String());
        }
        return text;
    }
    if ((phrase->def.flags & flags::kShowTransposition) != 0 && phrase->GetTransposeAmount() != 0
        && phrase->GetTransposeMode() != 0)
        namePart.Append(" (Transposed)");
    return namePart;
}

// Returns where the title was drawn, or nothing if it was not, so that drawWaveform can paint it
// again on top.
std::optional<PPoint> PhraseEditorElement2::drawTitle(PBitmap* bitmap, PhraseInstance* phrase, const PRect& r,
    float right)
{
    std::optional<PPoint> drawnAt;
    RichText* text = labelTextObject();
    if (text == nullptr)
        return drawnAt;
    int32 ascent = 0;
    if (text->Font() != nullptr)
        text->Font()->GetHeight(&ascent, nullptr, nullptr);
    const bool compact = isCompactView(phrase);
    const bool selected = phrase->selected != 0;
    const uint32 labelColor = resolve(selected || phrase == highlightPhrase ? kSelectedLabelToken : kLabelToken);
    const float indent = titleIndent(phrase);
    float labelRight = right;
    const PhraseController* second = phrase->def.rhythmGenerator.get();
    const PhraseController* generator = phrase->def.generator.get();
    // The navigator appears only for generated phrases that are not ghosts, in a non-compact view,
    // with a rhythm generator that is not single-bar. A frozen phrase needs a generator with the
    // history flag as well. It must come before the title, because it overwrites the shared label
    // text and its left edge limits the title's width.
    if (showHistoryNavigator != 0 && displayKind == 1 && (phrase->def.flags & flags::kGenerated) != 0
        && ((phrase->def.flags & flags::kFrozen) == 0
            || (generator != nullptr && (generator->flags & flags::kControllerHistory) != 0))
        && phrase->ghostOf == nullptr && second != nullptr && (second->flags & flags::kControllerSingleBar) == 0
        && !compact && arrowIcons[0] != nullptr) {
        labelRight = drawHistoryNavigator(bitmap, phrase, r, right, ascent) - 1;
    }
    if (phrase->GetTrack() != nullptr && phraseLabelMode > 0 && (!compact || labelsInCompactView != 0)) {
        if (phraseLabelMode == 2) {
            if (phrase->labelIndex == -1)
                text->SetText("");
        } else {
            text->SetText(phraseTitleText(phrase));
        }
        text->SetColor(labelColor);
        const PRect saved = bitmap->clip;
        // A long title is cut off at the navigator or the block's right edge instead of running
        // into the next phrase.
        bitmap->clip.right = std::min(saved.right, labelRight);
        // Audio and compact blocks carry the title inside their top edge; other blocks have it one
        // ascent and 3 pixels above.
        const float y = isAudio(phrase) || compact ? r.top : r.top - float(ascent) - 3;
        drawnAt = PPoint(r.left + 2 + indent, y);
        text->Draw(bitmap, *drawnAt);
        bitmap->clip = saved;
    }
    if (phrase->useOwnChord != 0 || phrase->useOwnScale != 0)
        drawCaption(bitmap, phrase, r, right, ascent, labelColor);
    return drawnAt;
}

// Laid out from right to left: forward arrow, counter, back arrow. The result is the left edge of
// the back arrow. With right 300, arrows 12 wide and a counter 20 wide, the counter starts at 268,
// navigatorWidth is 32 and 256 is returned. The caller has made sure that arrowIcons[0] exists.
float PhraseEditorElement2::drawHistoryNavigator(PBitmap* bitmap, PhraseInstance* phrase, const PRect& r,
    float right, int32 ascent)
{
    const float w = float(arrowIcons[0]->Width());
    const float h = float(arrowIcons[0]->Height());
    const bool selected = phrase->selected != 0;
    int32 count = 0;
    int32 index = 0;
    {
        // Count and index are copied under one lock so that they belong together; the drawing
        // below works on the copies and does not hold the lock.
        std::lock_guard<std::recursive_mutex> lock(phrase->historyLock);
        count = phrase->history.Count();
        index = phrase->historyIndex;
    }
    const bool empty = count == 0;
    // Icons 0 to 2 point back and 3 to 5 forward, each as normal, selected and at the end of the
    // history. With 5 entries and index 4 the counter reads "5/5" and forward uses icon 5.
    PBitmap* forward = empty || index >= count - 1 ? arrowIcons[5] : arrowIcons[selected ? 4 : 3];
    PBitmap::BlitAlpha(*bitmap, *forward, PRect(right - w, r.top - h, right, r.top), 1);
    RichText* text = labelTextObject();
    text->SetText(empty ? PString("1/1") : PString::Format("%d/%d", index + 1, count));
    text->SetColor(resolve(selected ? kSelectedLabelToken : kLabelToken));
    int32 width = 0;
    int32 height = 0;
    text->Measure(&width, &height);
    const float x = right - w - float(width);
    text->Draw(bitmap, PPoint(x, r.top - float(ascent) - 3));
    // Covers the counter and the forward arrow, but not the back arrow.
    phrase->navigatorWidth = right - x;
    PBitmap* back = empty || index <= 0 ? arrowIcons[2] : arrowIcons[selected ? 1 : 0];
    PBitmap::BlitAlpha(*bitmap, *back, PRect(x - w, r.top - h, x, r.top - h + w), 1);
    return x - w;
}

void PhraseEditorElement2::drawCaption(PBitmap* bitmap, PhraseInstance* phrase, const PRect& r, float right,
    int32 ascent, uint32 color)
{
    PString caption;
    if (phrase->useOwnChord != 0) {
        // The phrase's own scale takes precedence in naming the chord; otherwise the scale of the
        // song fragment at the phrase's position is used. It stays null if there is no song or no
        // fragment there.
        const Scale* chordScale = phrase->useOwnScale != 0 ? &phrase->scale : nullptr;
        Track* track = phrase->GetTrack();
        Song* song = track != nullptr ? track->GetSong() : nullptr;
        if (chordScale == nullptr && song != nullptr) {
            if (SongFragment* fragment = song->FragmentAt(phrase->position, -1))
                chordScale = fragment->GetScale();
        }
        phrase->chord.FormatNameFor(caption, 15, chordScale, true, true);
    }
    if (phrase->useOwnChord != 0 && phrase->useOwnScale != 0)
        caption.Append(" - ");
    if (phrase->useOwnScale != 0) {
        PString scaleName;
        phrase->scale.FormatName(scaleName);
        caption.Append(scaleName.String());
    }
    RichText* text = labelTextObject();
    text->SetText(RichText::Escape(caption.String()));
    text->SetColor(color);
    int32 width = 0;
    int32 height = 0;
    text->Measure(&width, &height);
    const float a = float(ascent);
    // The caption sits one ascent higher than the title of a non-compact block. With an ascent of
    // 12 its text is drawn 27 pixels above the block and the title 15, while the bracket reaches
    // from 18 to 12 pixels above it.
    const float y = r.top - a;
    const float half = float(ascent / 2);
    const PRect saved = bitmap->clip;
    bitmap->clip.right = std::min(saved.right, right);
    PBitmap::FillRect(*bitmap, PRect(r.left, y - half, r.left + 2, y), 0, color);
    PBitmap::FillRect(*bitmap, PRect(r.left, y - half, r.left + 8, y - half + 2), 0, color);
    text->Draw(bitmap, PPoint(r.left + 10, r.top - 2 * a - 3));
    const float textEnd = r.left + 10 + float(width) + 2;
    // The right half of the bracket is drawn only if the text ends before the block does. With
    // r.left 100 and text 60 wide, textEnd is 172, so the block's right edge must lie beyond that.
    if (textEnd < right) {
        PBitmap::FillRect(*bitmap, PRect(right - 2, y - half, right, y), 0, color);
        PBitmap::FillRect(*bitmap, PRect(textEnd, y - half, right, y - half + 2), 0, color);
    }
    bitmap->clip = saved;
}
