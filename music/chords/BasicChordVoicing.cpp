// BasicChord: its voicing text and step string, and the rendered notes they give.
#include <algorithm>
#include <cstring>

#include "core/TArray.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Voicing.h"

namespace {

// The variant for the size, else that of the next smaller size that exists.
PString variantForSize(const char* text, int32 size)
{
    // Counting down lets a chord use the voicing of fewer tones when its own size has none: with
    // variants for 3 and 4 tones, size 5 tries 5, then takes the one for 4. If no size matches,
    // the empty string comes back.
    for (int32 tones = size; tones >= 0; --tones) {
        PString variant = GetVoicingVariant(text, tones);
        if (!variant.IsEmpty())
            return variant;
    }
    return PString();
}

// Slots 3 to 6 of the absolute notes are filled for smaller chords too.
constexpr int32 kExtensionSlots = 7;

// Maps the entry kinds for extensions to fixed slots of the absolute notes; -1 tells RenderVoicing
// to keep its running slot.
int32 extensionSlot(uint8 kind)
{
    switch (kind) {
    case kVoicingSeventhEntry: return 3;
    case kVoicingNinthEntry: return 4;
    case kVoicingEleventhEntry: return 5;
    case kVoicingThirteenthEntry: return 6;
    default: return -1;
    }
}

} // namespace

// Splits what follows the '@' at each '$' and returns the piece with the fewest tones, or an empty
// string when there is no non-empty piece.
PString BasicChord::GetShortestInversion(const char* text)
{
    const PString all(text);
    const int32 at = all.IndexOfChar('@');
    PString best;
    int32 bestTones = 0;
    for (const PString& variant : PString(all, at + 1).SplitArray('$')) {
        if (variant.IsEmpty())
            continue;
        const int32 tones = CountVoicingTones(variant.String());
        // The strict comparison keeps the earlier of two variants with equally many tones.
        if (best.IsEmpty() || tones < bestTones) {
            best = variant;
            bestTones = tones;
        }
    }
    return best;
}

// Encodes the whole variant into the steps and leaves the additions empty, unlike
// SetInversionText. The variant depends on noteCount, so the notes must be set first.
void BasicChord::SetVoicingText(const char* text)
{
    // The copy comes before the assignment so that a text pointing into voicingText stays
    // readable.
    const PString copy(text);
    voicingText = copy;
    std::memset(voicingAdditions, 0, sizeof(voicingAdditions));
    voicingAdditions[0] = kAdditionsEnd;
    if (copy.IsEmpty()) {
        std::memset(voicingSteps, 0, sizeof(voicingSteps));
        return;
    }
    EncodeVoicingSteps(variantForSize(copy.String(), noteCount).String(), voicingSteps);
}

// Splits the variant between the main steps and the additions, from which GetVoicingStep reads the
// further octave shifts of a tone.
void BasicChord::SetInversionText(const char* text)
{
    const PString copy(text);
    voicingText = copy;
    if (copy.IsEmpty()) {
        std::memset(voicingSteps, 0, sizeof(voicingSteps));
        std::memset(voicingAdditions, 0, sizeof(voicingAdditions));
        voicingAdditions[0] = kAdditionsEnd;
        return;
    }
    const PString variant = variantForSize(copy.String(), noteCount);
    EncodeMainSteps(variant.String(), voicingSteps);
    ComputeVoicingAdditions(variant.String(), voicingAdditions);
}

// Writes the added shifts of one tone, relative to the first shift of its step entry, and returns
// how many were written. With a first shift of 1 and added shifts 0 and 1, it writes -1 and
// returns 1, as the shift equal to the first is left out.
int32 BasicChord::GetVoicingStep(int32 tone, int8* shifts) const
{
    int32 index = 0;
    // An empty entry takes one byte, another takes its head byte plus as many shift bytes as its
    // low five bits say. A zero byte ends the string.
    for (int32 entry = 0; entry < tone && index < kStepBytes && voicingSteps[index] != 0; ++entry)
        index += voicingSteps[index] == kVoicingEmptyEntry ? 1 : 1 + (voicingSteps[index] & 31);
    int8 first = 0;
    if (index + 1 < kStepBytes && voicingSteps[index] != 0 && voicingSteps[index] != kVoicingEmptyEntry
        && (voicingSteps[index] & 31) > 0)
        first = int8(voicingSteps[index + 1]);
    int32 record = 0;
    // Each record is a tone, a count and that many shifts.
    while (record + 1 < kStepBytes && voicingAdditions[record] != kAdditionsEnd) {
        const int32 count = uint8(voicingAdditions[record + 1]);
        if (voicingAdditions[record] == tone) {
            int32 written = 0;
            for (int32 i = 0; i < count && record + 2 + i < kStepBytes; ++i) {
                const int8 shift = voicingAdditions[record + 2 + i];
                if (shift != first)
                    shifts[written++] = int8(shift - first);
            }
            return written;
        }
        record += 2 + count;
    }
    return 0;
}

const PString& BasicChord::GetVoicingName()
{
    // Steps without a text get a name decoded from them, which is stored so that later calls
    // return it directly.
    if (voicingText.IsEmpty() && voicingSteps[0] != 0) {
        PString steps;
        DecodeVoicingSteps(voicingSteps, steps);
        voicingText = PString("Custom@").Concat(steps);
    }
    return voicingText;
}

void BasicChord::ClearVoicing()
{
    std::memset(voicingSteps, 0, sizeof(voicingSteps));
    voicingText = "";
    std::memset(voicingAdditions, 0, sizeof(voicingAdditions));
    voicingAdditions[0] = kAdditionsEnd;
}

// Builds the sounding notes from absoluteNotes and the steps, so both must be up to date before
// the call.
void BasicChord::RenderVoicing()
{
    std::memset(renderedInfo, 0, sizeof(renderedInfo));
    // Without steps the absolute notes are taken over in their own order and renderedInfo stays
    // zeroed.
    if (voicingSteps[0] == 0) {
        renderedCount = absoluteCount;
        std::memcpy(renderedNotes, absoluteNotes, sizeof(int16) * absoluteCount);
        return;
    }
    // A triad still gets max(3, 7) = 7 usable slots, so its extension entries can sound.
    const int32 usableSlots = std::max(absoluteCount, kExtensionSlots);
    int32 count = 0;
    int32 infoCount = 0;
    int32 slot = 0;
    int32 index = 0;
    while (index < kStepBytes && voicingSteps[index] != 0) {
        const uint8 byte = voicingSteps[index++];
        if (byte == kVoicingEmptyEntry) {
            renderedInfo[infoCount++] = 0xFFFFFFFF;
            ++slot;
            continue;
        }
        const int32 extension = extensionSlot(byte & 0xE0);
        // An extension entry jumps to its own slot, and the entries after it count on from there.
        if (extension >= 0)
            slot = extension;
        const int32 shiftCount = byte & 31;
        for (int32 i = 0; i < shiftCount && index < kStepBytes; ++i, ++index) {
            const int8 shift = int8(voicingSteps[index]);
            // Skipping the note still advances the index, so the next head byte is found
            // correctly.
            if (slot >= usableSlots || slot >= kMaxNotes)
                continue;
            // Each shift is in octaves; several shifts in one entry double the tone.
            const int16 note = int16(absoluteNotes[slot] + 12 * shift);
            // Only an entry's first shift is recorded: shift in the top byte, then slot, then note
            // in the low 16 bits. Slot 1 at 64 with shift -1 gives note 52 and 0xFF010034.
            if (i == 0 && infoCount < kMaxRenderedNotes)
                renderedInfo[infoCount++] = uint32(uint8(shift)) << 24 | uint32(slot) << 16 | uint16(note);
            // A step string cannot sound more notes than the rendered list holds.
            if (count < kMaxRenderedNotes)
                renderedNotes[count++] = note;
        }
        ++slot;
    }
    renderedCount = count;
    // The searches read the first and last rendered notes as lowest and highest, which this order
    // provides.
    std::sort(renderedNotes, renderedNotes + count);
    // Sorting by the low 16 bits puts the 0xFFFFFFFF marks of empty entries last.
    std::sort(renderedInfo, renderedInfo + infoCount,
        [](uint32 a, uint32 b) { return (a & 0xFFFF) < (b & 0xFFFF); });
}

// Presets count from 1, so preset 2 reads kInversionPresets[1]. Any number outside 1 to 5 keeps
// the octave and voicing and only updates the notes.
void BasicChord::ApplyInversionPreset(int32 preset, const Scale* scale)
{
    if (preset >= 1 && preset <= 5) {
        ClearVoicing();
        ClearOctave();
        SetVoicingText(kInversionPresets[preset - 1]);
    }
    UpdateAbsoluteNotes(scale);
}
