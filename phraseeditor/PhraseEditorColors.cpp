// PhraseEditorElement2: the colours of phrases and notes, and the shading helpers.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/ColorOKLab.h"
#include "draw/UIColorManager.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"

using namespace phrase_editor_options;

// With 0, ChordToneColor gives every chord tone the one theme colour. Any other value gives a
// fixed colour for each degree.
uint8 PhraseEditorElement2::chordToneMode = 1;

namespace {

constexpr uint32 kDisabledNoteColor = 0xFF808080;
constexpr uint32 kChordToneToken = 0x2B0000;
constexpr uint32 kEditedNoteToken = 0x2A0000;
constexpr uint32 kScaleNoteToken = 0x2C0000;
constexpr uint32 kOtherNoteToken = 0x2D0000;
constexpr uint32 kEventDisabled = 0x1000000;
constexpr uint32 kEventEdited = 0x4000;

uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

// The track must not be null. Both callers test it first and keep another colour when there is
// none.
uint32 trackColor(const Track* track)
{
    float hcl[4] = {};
    track->GetColor(hcl);
    return HCLToColor(hcl[0], hcl[1], hcl[2], hcl[3]);
}

// Accent codes 255, 254, 253 are 1.0, 0.8 and 0.6; anything else its signed byte / 127.
float intensityOf(const PhraseNoteEvent& event)
{
    // The byte is read as signed, so the accent codes 255, 254 and 253 arrive as -1, -2 and -3. A
    // plain level of 100 gives 100 / 127, about 0.79.
    const int8 velocity = int8(event.level);
    if (velocity == -1)
        return 1.0f;
    if (velocity == -2)
        return 0.8f;
    if (velocity == -3)
        return 0.6f;
    return float(velocity) / 127.0f;
}

// Class 2 is coloured by its degree, class 1 as a scale note and every other class as an other
// note. NoteColorForMode makes the same choice from its own arguments, so a change here must be
// repeated there for the colours to agree.
uint32 descriptionColor(const PhraseNoteEvent& event)
{
    if (event.note_class == 2)
        return ChordToneColor(event.interval_degree);
    return resolve(event.note_class == 1 ? kScaleNoteToken : kOtherNoteToken);
}

bool isKind(int32 kind, std::initializer_list<int32> kinds)
{
    for (const int32 k : kinds) {
        if (k == kind)
            return true;
    }
    return false;
}

} // namespace

// Of the given colour only the hue survives: saturation and value are computed from the intensity
// alone, and the result is always opaque. Two colours of equal hue therefore come out the same.
uint32 ShadeColorByIntensity(uint32 color, float intensity)
{
    // The notes of a phrase are mostly drawn with one colour and intensity after another:
    // the last answer is kept.
    struct Shade {
        bool known;
        uint32 color;
        float intensity;
        uint32 shaded;
    };
    // Each thread has its own copy, so no lock is needed. The known flag keeps the zeroed first
    // entry from being taken as the answer for colour 0 at intensity 0.
    thread_local Shade last{false, 0, 0, 0};
    if (last.known && last.color == color && last.intensity == intensity)
        return last.shaded;
    uint8 hue = 0;
    uint8 saturation = 0;
    uint8 value = 0;
    RGBToHSV(uint8(color >> 16), uint8(color >> 8), uint8(color), hue, saturation, value);
    int32 s = 0;
    int32 v = 0;
    // The two ramps meet at 0.5 with saturation 64 and value 200, so there is no jump. Going up,
    // saturation falls from 128 to 64 and then climbs to 255, while value rises from 90 to 200 and
    // then to 230. An intensity of 0.25 gives 96 and 145; 0.75 gives 159 and 215.
    if (intensity < 0.5f) {
        s = 128 + int32(float(64 - 128) * 2 * intensity);
        v = 90 + int32(float(200 - 90) * 2 * intensity);
    } else {
        s = 64 + int32(float(255 - 64) * (2 * intensity - 1));
        v = 200 + int32(float(230 - 200) * (2 * intensity - 1));
    }
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    // Intensities outside 0 to 1 do arrive: NoteColorForMode can pass 255 / 127, about 2.0, for
    // which v is near 290. Without the clamps the cast to a byte would wrap it to a dark value.
    HSVToRGB(hue, uint8(std::clamp(s, 0, 255)), uint8(std::clamp(v, 0, 255)), red, green, blue);
    last = {true, color, intensity, 0xFF000000u | uint32(red) << 16 | uint32(green) << 8 | blue};
    return last.shaded;
}

// An amount of 0.5 lays a fully transparent colour over the given one. Above it black is laid
// over, below it white, with an alpha that grows by 320 per unit: 0.75 gives black at 80, and 0
// gives white at 160.
uint32 ShadeColor(uint32 color, float amount)
{
    if (amount >= 0.5f)
        return BlendColors(color, uint32(std::clamp(int32((amount - 0.5f) * 320), 0, 255)) << 24);
    return BlendColors(color, uint32(std::clamp(int32((0.5f - amount) * 320), 0, 255)) << 24 | 0xFFFFFF);
}

uint32 ChordToneColor(int32 index)
{
    if (PhraseEditorElement2::chordToneMode == 0)
        return resolve(kChordToneToken);
    // Only the low byte counts, so -1 becomes 255 and takes the default colour, as do 0, 10 and
    // everything from 12 up.
    switch (index & 0xFF) {
    case 1:
    case 3:
    case 5:
    case 8:
        return 0xFF55CC79;
    case 2:
    case 4:
        return 0xFFF9F100;
    case 6:
        return 0xFFFFC700;
    case 7:
        return 0xFFFF9700;
    case 9:
        return 0xFFEB4840;
    case 11:
        return 0xFFD8007E;
    default:
        return 0xFFC900DB;
    }
}

// The low seven bits of the mode choose the colour source and bit 0x80 asks for shading by
// velocity: 0x8B is mode 11, shaded. Mode 11 without a track, like any mode but 11 and 13, keeps
// the fixed blue at full intensity.
uint32 NoteColorForMode(int32 mode, const Track* track, int32 velocity, int32 kind, int32 chordToneIndex)
{
    uint32 color = 0xFF0060A0;
    float intensity = 1;
    if ((mode & 0x7F) == 11 && track != nullptr) {
        color = trackColor(track);
        intensity = float(velocity & 0xFF) / 127.0f;
    } else if ((mode & 0x7F) == 13) {
        color = kind == 2 ? ChordToneColor(chordToneIndex) : resolve(kind == 1 ? kScaleNoteToken : kOtherNoteToken);
        intensity = float(velocity & 0xFF) / 127.0f;
    }
    return (mode & 0x80) != 0 ? ShadeColorByIntensity(color, intensity) : color;
}

// Later choices override earlier ones. With the track colour option on but no track, the phrase
// keeps colors[2], because the alternative colour is taken only when that option is off.
uint32 PhraseEditorElement2::GetPhraseColor(PhraseInstance* phrase)
{
    uint32 color = colors[2];
    const Track* track = phrase != nullptr ? phrase->GetTrack() : nullptr;
    if ((options & kTrackColor) != 0 && track != nullptr)
        color = trackColor(track);
    if ((options & kAltPhraseColor) != 0 && (options & kTrackColor) == 0)
        color = altPhraseColor;
    // This comes last so that it wins over both the track colour and the alternative one. The top
    // two bits of the low 32 option bits are read as one number, which must be 2.
    if ((displayKind == 3 || displayKind == 5) && ((options >> 30) & 3) == 2)
        color = definitionPhraseColor;
    return rowHeight <= 2 ? BlendColors(color, 0xA0000000) : color;
}

// The phrase must not be null, while borderOut may be. The steps run in order: opaque selection
// tint, colour by mode, shading, the disabled grey, fading, and last the blend with a translucent
// tint.
uint32 PhraseEditorElement2::GetNoteColor(uint32 phraseColor, PhraseInstance* phrase, const PhraseNoteEvent& event,
    uint32* borderOut) const
{
    const bool phrasePart = phrase->selected != 0 && (options & kNotesSelectedApart) == 0 && displayKind == 1;
    const bool eventSelected = (event.flags & NOTE_SELECTED) != 0;
    const bool rule = phrasePart || (isKind(displayKind, {2, 4, 101}) && eventSelected);
    uint32 border = 0xFF000000;
    // An opaque tint would hide whatever lies under it, so the answer is given at once. This comes
    // before the muted test, so a selected note shows the tint even in a muted phrase.
    if (rule && (selectionTintColor >> 24) == 0xFF) {
        if (borderOut != nullptr)
            *borderOut = selectionBorderColor;
        return selectionTintColor;
    }
    float intensity = 1;
    bool selected = rule;
    uint32 color = phraseColor;
    switch (noteColorMode & 0x7F) {
    case 11:
        if (isKind(displayKind, {2, 3, 4, 5, 6, 100, 101})) {
            intensity = intensityOf(event);
        } else {
            selected = phrasePart;
            // The fixed 0.9 applies only when mode shading is off. With bit 0x80 set the colour is
            // shaded once, further down, by the event's expr.
            if ((noteColorMode & 0x80) == 0)
                color = ShadeColorByIntensity(color, 0.9f);
            intensity = event.expr;
        }
        break;
    case 12:
        // The first flag that matches wins: an edited note that is also a chord note gets the
        // edited colour.
        color = resolve((event.flags & kEventEdited) != 0 ? kEditedNoteToken
                : (event.flags & NOTE_CHORD) != 0       ? kChordToneToken
                : (event.flags & NOTE_SCALE) != 0       ? kScaleNoteToken
                                                        : kOtherNoteToken);
        intensity = intensityOf(event);
        break;
    case 13:
        color = descriptionColor(event);
        intensity = isKind(displayKind, {1, 2, 3, 4, 100, 101}) ? intensityOf(event) : event.expr;
        break;
    case 14:
        color = (event.flags & kEventEdited) != 0 ? resolve(kEditedNoteToken) : descriptionColor(event);
        if (isKind(displayKind, {2, 4, 6, 101})) {
            intensity = intensityOf(event);
            if (phrasePart || (isKind(displayKind, {2, 4}) && eventSelected)) {
                // A tint whose red, green and blue are all zero cannot serve as a note colour, so
                // a more saturated other-note colour takes its place.
                color = (selectionTintColor & 0xFFFFFF) != 0 ? selectionTintColor
                                                               : IncreaseSaturation(resolve(kOtherNoteToken), 200);
            }
        } else {
            intensity = event.expr;
            if (phrasePart)
                color = selectionTintColor;
        }
        // Mode 14 shows selection by replacing the colour above. Clearing this keeps the tint from
        // being blended in a second time, and also leaves the border at 0.
        selected = false;
        break;
    case 15: {
        // Event starts count from the phrase's start, so the phrase position is added before the
        // lookup. With no marker found, the note keeps the phrase colour.
        const int32 marker = FindMarkerAt(phrase->position + event.start);
        if (marker >= 0)
            color = resolve(uint32(markers[marker].value));
        break;
    }
    default:
        break;
    }
    if ((noteColorMode & 0x80) != 0)
        color = ShadeColorByIntensity(color, intensity);
    // Tested before the selection blend, so a translucent tint does not show on a disabled note.
    // The border is still opaque black here.
    if (phrase->muted != 0 || (event.flags & kEventDisabled) != 0) {
        if (borderOut != nullptr)
            *borderOut = border;
        return kDisabledNoteColor;
    }
    // Only the first matching case applies: a greyed note is not faded as well, and a wrapped note
    // gets 70 even in a faded phrase.
    if ((options & kGreyUnpickedNotes) != 0 && (event.flags & NOTE_NO_PICK) != 0)
        color = greyNoteColor;
    else if ((options & kFadeWrappedNotes) != 0 && (event.flags & NOTE_WRAPPED) != 0)
        color = SetSaturation(color, 70);
    else if (phrase->ghostOf != nullptr || (phrase->def.flags & phrase_editor_phrase_flags::kFaded) != 0)
        color = SetSaturation(color, 50);
    uint32 fill = color;
    if (selected) {
        fill = BlendColors(color, selectionTintColor);
        // A selection border colour with no red, green or blue leaves the border opaque black.
        if ((selectionBorderColor & 0xFFFFFF) != 0)
            border = selectionBorderColor;
    } else {
        border = 0;
    }
    if (borderOut != nullptr)
        *borderOut = border;
    return fill;
}
