// PhraseEditorElement2: construction, content, the display kinds and the view settings.
#include "phraseeditor/PhraseEditorElement2.h"

#include <algorithm>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorSettings.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Builds and tears down the editor element, holds the phrases or tracks it shows, and answers
// which note list, grid, tuning and window are in force. Changes to the content lists invalidate
// the event parts, which drawing brings up to date again. The view setters mostly store values
// that the next draw or size computation reads. The lookups for grid, tuning and window try the
// element's own setting first and then fall back step by step.
constexpr uint32 kElementFlags = UI_WILL_DRAW | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS;
constexpr float kNoResize = -2;
constexpr float kSmallestZoom = 0.0001f;
constexpr float kLargestZoom = 1024;
constexpr int32 kTicksPerQuarter = 256;
// Shift, left Shift, right Shift.
constexpr uint32 kShiftKeys = 1 | 128 | 256;
// What the grids answer where no application stands behind the window: quarter notes.
constexpr int32 kGridWithoutApplication = 256;

guitar_tuning makeStandardTuning()
{
    guitar_tuning tuning;
    tuning.name = "";
    tuning.stringCount = 6;
    const uint8 open[] = {40, 45, 50, 55, 59, 64};
    // Clears the whole array first, so the entries beyond the six copied below are 0.
    std::fill(std::begin(tuning.openNotes), std::end(tuning.openNotes), uint8(0));
    std::copy(std::begin(open), std::end(open), tuning.openNotes);
    tuning.capo = 0;
    tuning.fromFret = 0;
    tuning.toFret = 24;
    tuning.maxStretch = 3;
    tuning.maxFingers = 4;
    tuning.sorting = guitar_fingering_sorting(1);
    tuning.minNotes = 3;
    tuning.minInterval = 2;
    tuning.extraFlag = 1;
    return tuning;
}

// Without a default font the ascent is 0, which leaves the constructor a label line height of 2.
int32 defaultFontAscent()
{
    PFont* font = FontManager::Get()->DefaultFont();
    if (font == nullptr)
        return 0;
    int32 ascent = 0;
    int32 descent = 0;
    int32 leading = 0;
    font->GetHeight(&ascent, &descent, &leading);
    return ascent;
}

// maxZoom is applied last and so wins over both constants, even if it is the smallest of the
// three.
float clampZoom(float value, int32 maxZoom)
{
    return std::min(std::clamp(value, kSmallestZoom, kLargestZoom), float(maxZoom));
}

} // namespace

const guitar_tuning PhraseEditorElement2::defaultGuitarTuning = makeStandardTuning();
// Shared by all elements; the destructor clears it when it points to the element going away, so it
// is not left dangling.
PhraseEditorElement2* PhraseEditorElement2::lastPressedElement = nullptr;

PhraseEditorElement2::PhraseEditorElement2(AudioMixer* mixer, uint64 optionBits, int32 kind)
    : UIElement(PRect(0, 0, 1, 1), "phraseeditorelement", kElementFlags, 1, 64000, 1, 64000, 0, 0)
{
    SetSizeLimits(64, 64000, 16, 64000, kNoResize, -1);
    previewMixer = mixer;
    options = optionBits;
    displayKind = kind;
    // The guitar bit follows from the kind and overrides what the caller passed in optionBits.
    // SetDisplayKind repeats this rule, so a new guitar kind has to be added in both places.
    if (kind == 2 || kind == 4)
        options |= kOptionGuitarKind;
    else
        options &= ~kOptionGuitarKind;
    margin = (options & kOptionMargin) != 0 ? 1 : 0;
    chord.SetMajorTriad();
    scale.SetMajor();
    chordMarks.SetGrowthStep(256);
    scaleMarks.SetGrowthStep(256);
    // Must be set before the loop below, which uses it as the size of the icons.
    labelLineHeight = defaultFontAscent() + 2;
    edgeHandleWidth = Scaled(0.5f);
    const uint32 backColors[3] = {0xE0000, 0xF0000, 0xE0340};
    const uint32 forwardColors[3] = {0xE0000, 0xF0000, 0xFFFF0000};
    for (int32 i = 0; i < 3; ++i) {
        // Slots 0 to 2 hold the back arrows and 3 to 5 the forward ones, in the same order of
        // colours.
        arrowIcons[i] = GetIcon('lst<', backColors[i], labelLineHeight, 0);
        arrowIcons[3 + i] = GetIcon('lst>', forwardColors[i], labelLineHeight, 0);
    }
}

PhraseEditorElement2::~PhraseEditorElement2()
{
    // A pending scrolling step would reach a deleted element.
    scrollAnimator.Stop();
    // Phrases are deleted only under the ownership bit; otherwise they belong to someone else and
    // must outlive this element.
    if ((options & kOptionOwnsPhrases) != 0) {
        for (PhraseInstance* phrase : phrases)
            delete phrase;
    }
    ClearHarmonyMarks();
    for (TList<PFont*>* fonts : {&keyboardFonts, &noteTextFonts}) {
        for (PFont* font : *fonts) {
            // The font lists may hold empty slots. The fonts are released and not deleted, as
            // other holders may still use them.
            if (font != nullptr)
                font->Release();
        }
    }
    if (lastPressedElement == this)
        lastPressedElement = nullptr;
}

void PhraseEditorElement2::ClearContent()
{
    phrases.MakeEmpty();
    tracks.MakeEmpty();
    InvalidateEventParts();
}

void PhraseEditorElement2::AddPhrase(PhraseInstance* phrase)
{
    phrases.Add(phrase);
    InvalidateEventParts();
}

// An index out of range gives null, so callers can probe without asking for the count.
PhraseInstance* PhraseEditorElement2::PhraseAt(int32 index) const
{
    return index >= 0 && index < phrases.Count() ? phrases.ItemAt(index) : nullptr;
}

void PhraseEditorElement2::AddTrack(Track* track)
{
    tracks.Add(track);
    // Only the first track brings its stored row height, bottom row and pixel offset along; tracks
    // added later leave the view alone. A null first track changes none of the three.
    if (tracks.Count() == 1 && track != nullptr) {
        userRowHeight = track->editorViewZoom;
        userBottomRow = int16(track->editorViewSetting1);
        rowPixelOffset = track->editorViewSetting2;
    }
    InvalidateEventParts();
}

bool PhraseEditorElement2::HasTrack(Track* track) const
{
    return tracks.HasItem(track);
}

// Setting the same kind again changes nothing and keeps editPhrase. A real change drops it, as
// another kind may show a different note list of that phrase.
void PhraseEditorElement2::SetDisplayKind(int32 kind)
{
    if (kind == displayKind)
        return;
    displayKind = kind;
    if (kind == 2 || kind == 4)
        options |= kOptionGuitarKind;
    else
        options &= ~kOptionGuitarKind;
    editPhrase = nullptr;
}

// The guitar notes are the instance's second list: the one whose range is its first note
// range entry and whose length a new length sets with the definition's (a guitar track's
// conversion leaves the string and fret of each note there).
PhraseNoteList* PhraseEditorElement2::ShownNoteList(PhraseInstance* phrase) const
{
    if (phrase == nullptr)
        return nullptr;
    switch (displayKind) {
    case 1:
    case 6:
    case 10:
    case 11:
    case 100:
        return &phrase->workingNotes;
    case 2:
    case 4:
        return &phrase->baseNotes;
    case 3:
        return &phrase->def.notes;
    case 5:
        return &phrase->def.rhythmNotes;
    // Kind 101 decides for each phrase by its track's guitarRendering; a phrase without a track
    // shows the working notes.
    case 101: {
        const Track* track = phrase->GetTrack();
        return track != nullptr && track->guitarRendering ? &phrase->baseNotes : &phrase->workingNotes;
    }
    // Any other kind has no note list, and ShownEvents then returns null as well.
    default:
        return nullptr;
    }
}

// When null is returned, length is left untouched, so the caller must test the pointer before
// reading it. Kind 3 reports the definition's length and not the list's own.
PhraseNoteEvent* PhraseEditorElement2::ShownEvents(PhraseInstance* phrase, int32* length) const
{
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list == nullptr)
        return nullptr;
    if (length != nullptr)
        *length = displayKind == 3 ? phrase->def.length : list->len;
    return list->events.Items();
}

// Switching on discards the user's row settings, -1 meaning none, and marks the layout dirty, so
// that Draw's row fitting no longer sees a chosen height. Switching off just clears the flag: the
// old values do not return and no redraw is requested.
void PhraseEditorElement2::SetFullHeightPhrases(bool full)
{
    fullHeightPhrases = full;
    if (!full)
        return;
    userBottomRow = -1;
    userRowHeight = -1.0f;
    layoutDirty = true;
    Invalidate();
}

void PhraseEditorElement2::SetHandler(int32 slot, PhraseEditorHandler handler)
{
    if (slot >= 0 && slot < kHandlerSlots)
        handlers[size_t(slot)] = std::move(handler);
}

const PhraseEditorHandler& PhraseEditorElement2::Handler(int32 slot) const
{
    // The function returns a reference, so the answer for a bad slot must outlive the call; one
    // static empty handler serves them all.
    static const PhraseEditorHandler none;
    return slot >= 0 && slot < kHandlerSlots ? handlers[size_t(slot)] : none;
}

void PhraseEditorElement2::SetTimeRange(int32 start, int32 end)
{
    startTick = start;
    endTick = end;
}

// The fit pair keeps the range that was asked for, and Draw divides the height by it when fitting
// rows. A top of 0 makes Draw choose the range from the phrases.
void PhraseEditorElement2::SetNoteRange(int16 top, int16 bottom)
{
    topNote = fitTopNote = top;
    bottomNote = fitBottomNote = bottom;
}

// The conversion keeps the bits, so a negative argument is a colour whose top bit is set.
void PhraseEditorElement2::SetColors(int32 a, int32 b, int32 c, int32 d)
{
    colors[0] = uint32(a);
    colors[1] = uint32(b);
    colors[2] = uint32(c);
    colors[3] = uint32(d);
}

void PhraseEditorElement2::SetMaxRowHeight(int32 height)
{
    const UIWindowBase* window = EffectiveWindow();
    // The window's scale is taken at the time of the call: 20 at a scale of 1.5 is stored as 30,
    // and a later change of scale needs a new call.
    maxRowHeight = window != nullptr ? int32(float(height) * window->Scale()) : height;
}

void PhraseEditorElement2::SetZoom(float pixelsPerQuarter)
{
    zoom = clampZoom(pixelsPerQuarter, maxZoom);
}

// Also stores the width, which ResetPreferredSize then prefers to the computed one. Quarters may
// be fractional but are at least 1: 1152 ticks are 4.5, so a width of 92 with a margin of 1 gives
// a zoom of 20.
void PhraseEditorElement2::FitZoomToWidth(float width)
{
    fitWidth = width;
    const float quarters = std::max(1.0f, float(endTick - startTick) / kTicksPerQuarter);
    zoom = clampZoom((width - 2 * margin) / quarters, maxZoom);
}

// Sets the zoom, not a scroll position. Quarters are whole numbers here: 1000 ticks count as 3, so
// 300 pixels give a zoom of 100. A range under one quarter counts as one, which avoids a division
// by zero.
void PhraseEditorElement2::SetScrollFromSlider(float pixels)
{
    int32 quarters = (endTick - startTick) / kTicksPerQuarter;
    if (endTick - startTick < kTicksPerQuarter)
        quarters = 1;
    zoom = std::min(pixels / float(quarters), float(maxZoom));
}

// Holding Shift makes the grid a single tick, which in effect turns snapping off; the keys are
// read at the moment of the call.
int32 PhraseEditorElement2::PositionGrid() const
{
    UIWindowBase* window = EffectiveWindow();
    if (window != nullptr && (window->ModifierKeysNow() & kShiftKeys) != 0)
        return 1;
    return PositionGridIgnoringKeys();
}

int32 PhraseEditorElement2::PositionGridIgnoringKeys() const
{
    const UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return kGridWithoutApplication;
    if (positionGrid > 0)
        return positionGrid;
    // -1 selects the shared grid; 0 and other negative values select the default one.
    return positionGrid == -1 ? SharedPositionGrid() : DefaultPositionGrid();
}

int32 PhraseEditorElement2::SecondaryGrid() const
{
    const UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return kGridWithoutApplication;
    if (secondaryGrid > 0)
        return secondaryGrid;
    // Follows the same steps as the position grid, except that a shared or default secondary grid
    // of 0 means there is none, and the matching position grid takes its place.
    if (secondaryGrid == -1)
        return SharedSecondaryGrid() != 0 ? SharedSecondaryGrid() : SharedPositionGrid();
    return DefaultSecondaryGrid() != 0 ? DefaultSecondaryGrid() : DefaultPositionGrid();
}

int32 PhraseEditorElement2::DefaultNoteMode() const
{
    return SharedNoteMode();
}

// The reference may point into this element or into the first track, so it should not be kept
// beyond either one's life.
const guitar_tuning& PhraseEditorElement2::TuningInForce() const
{
    if (useOwnTuning)
        return guitarTuning;
    const Track* first = tracks.Count() > 0 ? tracks.ItemAt(0) : nullptr;
    return first != nullptr ? first->tuning : defaultGuitarTuning;
}

// An explicitly set window comes first, then that of the source element if it is in one, then the
// element's own. The result may be null, which the callers here test for.
UIWindowBase* PhraseEditorElement2::EffectiveWindow() const
{
    if (resourceWindow != nullptr)
        return resourceWindow;
    if (windowSource != nullptr && windowSource->Window() != nullptr)
        return windowSource->Window();
    return Window();
}

// Returns a new list that can be changed without touching the element's own. With tracks present
// it runs track by track, so it is not in time order across tracks.
TList<PhraseInstance*> PhraseEditorElement2::shownPhrases() const
{
    if (tracks.Count() == 0)
        return phrases;
    TList<PhraseInstance*> shown;
    for (const Track* track : tracks) {
        for (PhraseInstance* phrase : track->phrases)
            shown.Add(phrase);
    }
    return shown;
}
