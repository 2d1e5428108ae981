// Phrase thumbnails through a temporary phrase editor, and the state badges.
#include "phraseeditor/PhraseThumbnails.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/TickGrid.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

constexpr uint64 kPhraseThumbnailOptions = 0x18062;
constexpr uint64 kRhythmThumbnailOptions = 0xC0118062;
constexpr uint64 kInstanceThumbnailOptions = 0x18042;
constexpr int32 kPhraseColorMode = 141;
constexpr int32 kRhythmColorMode = 140;
constexpr int32 kEmptyLength = 1024;
// The closing chord starts here and lasts 128 ticks, so it ends exactly at the placeholder's
// length of 1024.
constexpr int32 kMorpherEndTick = 896;
constexpr int32 kMorpherNoteLength = 128;
constexpr int32 kGearSize = 32;
constexpr uint32 kGearColor = 0xFFAAAAAA;
constexpr uint32 kBadgeFillToken = 0x160000;
constexpr uint32 kBadgeGlyphToken = 0x170000;
constexpr const char* kMorpherName = "Phrase Morpher";

// A flag and a generator alone do not suffice: the name has to match exactly, case included, so a
// renamed morpher is drawn like any other phrase.
bool isMorpher(const PhraseDef& definition)
{
    return (definition.flags & PhraseDefFlags::Generator) != 0 && definition.generator != nullptr
        && std::strcmp(definition.name.String(), kMorpherName) == 0;
}

// What a morpher shows: three chord tones at the start and again before the end.
std::unique_ptr<PhraseDef> makeMorpherPlaceholder()
{
    auto placeholder = std::make_unique<PhraseDef>();
    placeholder->length = kEmptyLength;
    placeholder->flags = 0;
    for (const int32 start : {0, kMorpherEndTick}) {
        for (int32 tone = 0; tone < 3; ++tone) {
            PhraseNoteEvent event;
            event.Init(start, kMorpherNoteLength, tone, 0, 0, 0);
            event.expr = 1.0f;
            event.level = 255;
            placeholder->notes.AddEvent(event);
        }
    }
    // The note list has a length of its own beside the definition's, and both are set to the same
    // value.
    placeholder->notes.len = kEmptyLength;
    return placeholder;
}

// Lays the element out around its one phrase and draws it into a new transparent bitmap.
std::unique_ptr<PBitmap> drawThumbnail(PhraseEditorElement2& element, PhraseInstance* instance, int32 width,
    int32 height, int32 colorMode, int32 length)
{
    // The phrase goes in first because the fitting calls below measure it; the zoom is fitted
    // after the time range, and the frame is set last, from the size that results.
    element.AddPhrase(instance);
    element.eventPartsDirty[0] = element.eventPartsDirty[1] = true;
    element.SetNoteRangeMargin(1);
    element.SetNoteAreaHeight(float(height));
    // The range is rounded up to whole steps of 256 ticks, so a phrase of 900 ticks is shown in
    // 1024.
    element.SetTimeRange(instance->position, instance->position + CeilTickToGrid(length, 256));
    element.FitZoomToWidth(float(width));
    element.SetMinimumRows(12);
    element.SetNoteColorMode(colorMode);
    element.FitNoteRangeToPhrases();
    element.ResetPreferredSize();
    float preferredWidth = 0;
    float preferredHeight = 0;
    element.GetPreferredSize(&preferredWidth, &preferredHeight);
    element.SetFrame(PRect(0, 0, preferredWidth, preferredHeight));
    // Runs once without a target before visibleWidth and visibleHeight are read for the bitmap's
    // size; the second call does the painting.
    element.Draw(nullptr);
    // At least one pixel each way, so an empty layout still yields a bitmap to draw into.
    auto bitmap = std::make_unique<PBitmap>(
        PRect(0, 0, std::max(1.0f, element.visibleWidth), std::max(1.0f, element.visibleHeight)), 4);
    element.Draw(bitmap.get());
    return bitmap;
}

// Centres the gear over what is already drawn, so it has to come after the thumbnail. Without the
// icon the bitmap stays as it is.
void addGear(PBitmap& bitmap)
{
    PBitmap* gear = GetIcon('gear', kGearColor, kGearSize, kGearSize);
    if (gear == nullptr)
        return;
    PRect place(0, 0, float(gear->Width()), float(gear->Height()));
    place.CenterIn(bitmap.Bounds());
    PBitmap::BlitAlpha(bitmap, *gear, place, 1);
}

} // namespace

// Returns null for no definition. The phrase is regenerated and rendered first, as a bare
// definition may hold no notes ready to show.
std::unique_ptr<PBitmap> RenderPhraseThumbnail(PhraseDef* definition, int32 width, int32 height)
{
    if (definition == nullptr)
        return nullptr;
    PhraseEditorElement2 element(nullptr, kPhraseThumbnailOptions, 1);
    element.SetName("phrasethumb_preview");
    const bool morpher = isMorpher(*definition);
    PhraseInstance* instance = nullptr;
    // The placeholder is destroyed at the end of this statement, so the instance can only go on
    // using its own def, never the pointer it was given.
    if (morpher)
        instance = new PhraseInstance(makeMorpherPlaceholder().get());
    else
        instance = new PhraseInstance(definition);
    instance->workingNotes = instance->def.notes;
    // This writes to the caller's definition and lasts beyond the thumbnail: a length of 0 becomes
    // 1024.
    if (definition->length == 0)
        definition->length = kEmptyLength;
    const int32 length = morpher ? kEmptyLength : definition->length;
    instance->SetLength(length);
    // Notes that exist and are marked RenderDeferred are kept as they are; in the other cases the
    // flag has to be set before Regenerate is called.
    const bool emptyNotes = instance->def.notes.len == 0 && instance->def.notes.events.Count() == 0;
    if ((instance->def.flags & PhraseDefFlags::RenderDeferred) == 0 || emptyNotes)
        instance->def.flags |= PhraseDefFlags::NeedsRegeneration;
    instance->Regenerate(nullptr);
    // The render takes its chord and scale from here, so the picture does not depend on the
    // harmony of a song.
    const int16 chordNotes[] = {0, 4, 7, 10};
    const BasicChord chord("C 7", 3, chordNotes, 0, -1, false);
    const int16 scaleNotes[] = {0, 2, 4, 5, 7, 9, 11};
    const Scale scale("C major", 7, scaleNotes);
    instance->Render(0, length, &chord, &scale, false, false, false);
    std::unique_ptr<PBitmap> bitmap = drawThumbnail(element, instance, width, height, kPhraseColorMode, length);
    if (morpher)
        addGear(*bitmap);
    return bitmap;
}

// Neither regenerates nor renders: the picture shows the notes held by the definition. Like the
// phrase thumbnail, it replaces a zero length in the caller's definition.
std::unique_ptr<PBitmap> RenderRhythmThumbnail(PhraseDef* definition, int32 width, int32 height)
{
    if (definition == nullptr)
        return nullptr;
    PhraseEditorElement2 element(nullptr, kRhythmThumbnailOptions, 3);
    element.SetName("rhythm_preview");
    element.SetSizeLimits(64, 64000, 16, 64000, -2, -1);
    if (definition->length == 0)
        definition->length = kEmptyLength;
    auto* instance = new PhraseInstance(definition);
    instance->workingNotes = instance->def.notes;
    return drawThumbnail(element, instance, width, height, kRhythmColorMode, definition->length);
}

std::unique_ptr<PBitmap> RenderPhraseInstanceThumbnail(PhraseInstance* instance, int32 width, int32 height)
{
    if (instance == nullptr)
        return nullptr;
    PhraseEditorElement2 element(nullptr, kInstanceThumbnailOptions, 1);
    element.SetName("phrasethumb2_preview");
    const bool morpher = isMorpher(instance->def);
    std::unique_ptr<PhraseInstance> stand;
    PhraseInstance* shown = instance;
    if (morpher) {
        stand = std::make_unique<PhraseInstance>(makeMorpherPlaceholder().get());
        stand->position = instance->position;
        shown = stand.get();
    }
    std::unique_ptr<PBitmap> bitmap = drawThumbnail(element, shown, width, height, kPhraseColorMode, shown->GetLength());
    element.ClearContent();
    if (morpher)
        addGear(*bitmap);
    return bitmap;
}

namespace {

// The glyph made at the first call's size, kept for the run (a magic static: made once
// even when two windows draw their first badge at once).
using GlyphMaker = std::unique_ptr<PBitmap> (*)(int32 size);

// The clone gives the badge a bitmap of its own to keep for the run. The icon is asked for in
// black, but drawBadge later uses its alpha alone. Returns null when there is no icon.
std::unique_ptr<PBitmap> iconGlyph(uint32 code, int32 size)
{
    PBitmap* icon = GetIcon(code, 0xFF000000, size, size);
    return icon != nullptr ? icon->Clone() : nullptr;
}

std::unique_ptr<PBitmap> flashGlyph(int32 size)
{
    return iconGlyph('flsh', size);
}

std::unique_ptr<PBitmap> lockGlyph(int32 size)
{
    return iconGlyph('kcol', size);
}

// Slightly smaller than the badge: a size of 16 asks for an icon of 14.
std::unique_ptr<PBitmap> magnetGlyph(int32 size)
{
    return iconGlyph('magn', int32(0.9f * float(size)));
}

std::unique_ptr<PBitmap> turnedMagnetGlyph(int32 size)
{
    std::unique_ptr<PBitmap> upright = magnetGlyph(size);
    if (upright == nullptr)
        return nullptr;
    // Width and height change places because the magnet is turned on its side.
    auto turned = std::make_unique<PBitmap>(PRect(0, 0, float(upright->Height()), float(upright->Width())), 4);
    upright->RotateInto(*turned);
    return turned;
}

// Ignores the size it is given: the glyph is as large as the measured text, and at least one pixel
// each way.
std::unique_ptr<PBitmap> mGlyph(int32)
{
    RichText text("[b][*0.9]m[/*][/b]", nullptr, 0xFF000000);
    int32 width = 0;
    int32 height = 0;
    text.Measure(&width, &height);
    auto glyph = std::make_unique<PBitmap>(PRect(0, 0, float(std::max(1, width)), float(std::max(1, height))), 4);
    text.Draw(glyph.get(), PPoint(0, 0));
    return glyph;
}

// Paints the square even when there is no glyph, so a missing icon still leaves the on or off
// colour visible.
void drawBadge(PBitmap* target, PPoint at, bool on, int32 size, uint32 onFill, const PBitmap* glyph)
{
    if (target == nullptr)
        return;
    UIColorManager* colors = UIColorManager::Get();
    const uint32 fill = on ? onFill : colors->GetColor(kBadgeFillToken);
    const uint32 ink = on ? 0xFF000000 : colors->GetColor(kBadgeGlyphToken);
    const PRect r(at.x, at.y, at.x + float(size), at.y + float(size));
    // The inner area and four edge strips leave out the corner pixels, which gives a slightly
    // rounded square. The pieces do not overlap, so a translucent fill is not applied twice
    // anywhere.
    PBitmap::FillRect(*target, PRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), 0, fill);
    PBitmap::FillRect(*target, PRect(r.left + 1, r.top, r.right - 1, r.top + 1), 0, fill);
    PBitmap::FillRect(*target, PRect(r.left + 1, r.bottom - 1, r.right - 1, r.bottom), 0, fill);
    PBitmap::FillRect(*target, PRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), 0, fill);
    PBitmap::FillRect(*target, PRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), 0, fill);
    if (glyph == nullptr || glyph->pixels == nullptr)
        return;
    // The cached glyph is shared by every thread: it is coloured in a copy of its own.
    std::unique_ptr<PBitmap> colored = glyph->Clone();
    if (colored == nullptr)
        return;
    for (int32 y = 0; y < colored->Height(); ++y) {
        for (int32 x = 0; x < colored->Width(); ++x)
            colored->SetPixel(x, y, (colored->GetPixel(x, y) & 0xFF000000) | (ink & 0xFFFFFF));
    }
    // The floor keeps the glyph on whole pixels relative to the badge: 13 wide in 16 starts 1
    // pixel in, not 1.5.
    const float left = r.left + std::floor((r.Width() - float(colored->Width())) / 2);
    const float top = r.top + std::floor((r.Height() - float(colored->Height())) / 2);
    PBitmap::BlitAlpha(*target, *colored, PRect(left, top, left + float(colored->Width()), top + float(colored->Height())),
        1);
}

} // namespace

void DrawFlashBadge(PBitmap* target, PPoint at, bool on, int32 size)
{
    // A null glyph is kept as well: if the icon is missing at the first call, this badge stays a
    // plain square for the run.
    static const std::unique_ptr<PBitmap> glyph = flashGlyph(size);
    drawBadge(target, at, on, size, 0xFFFFB600, glyph.get());
}

void DrawMBadge(PBitmap* target, PPoint at, bool on, int32 size)
{
    static const std::unique_ptr<PBitmap> glyph = mGlyph(size);
    drawBadge(target, at, on, size, 0xFFFF5050, glyph.get());
}

void DrawLockBadge(PBitmap* target, PPoint at, bool on, int32 size)
{
    static const std::unique_ptr<PBitmap> glyph = lockGlyph(size);
    drawBadge(target, at, on, size, 0xFFFFFF50, glyph.get());
}

// State 0 or less is off with the upright magnet, 1 is on and upright, and 2 or more is on with
// the turned one.
void DrawMagnetBadge(PBitmap* target, PPoint at, int32 state, int32 size)
{
    static const std::unique_ptr<PBitmap> upright = magnetGlyph(size);
    static const std::unique_ptr<PBitmap> turned = turnedMagnetGlyph(size);
    drawBadge(target, at, state >= 1, size, 0xFF50FF50, state >= 2 ? turned.get() : upright.get());
}
