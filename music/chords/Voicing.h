// Voicing texts and step strings. A voicing text is an optional name, "@", then variants
// separated by "$", one per chord size; a variant lists one entry per chord tone separated
// by ";"; an entry holds octave shifts separated by "," (empty: the tone is left out) and
// may begin with "+7:", "+9:", "+11:" or "+13:" to add that extension instead. A step string
// (64 bytes) encodes one variant: 255 for an empty entry, else a byte with the shift count
// in bits 0-4 and the kind in bits 5-7 followed by the shifts; 0 ends it.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

// Kinds of a step entry (bits 5-7).
enum : uint8 {
    kVoicingToneEntry = 0x00,
    kVoicingSeventhEntry = 0x20,
    kVoicingNinthEntry = 0x40,
    kVoicingEleventhEntry = 0x60,
    kVoicingThirteenthEntry = 0x80,
    kVoicingEmptyEntry = 255,
};

// The built-in inversion presets.
extern const char* const kInversionPresets[5]; // "1ST INV@..." to "5TH INV@..."
extern const char* const kThirdUpVoicing;
extern const char* const kDropThirdVoicing;
// The fourth inversion of the searches: no triad variant.
extern const char* const kSearchFourthInversion;

// Step strings never pass 64 bytes: a variant is cut before the first entry that no longer
// fits with the end byte.
void EncodeVoicingSteps(const char* variant, uint8* steps);
// The same with one shift per entry: 0 when present, else 1, else -1, else the smallest.
void EncodeMainSteps(const char* variant, uint8* steps);
// Records [tone index][count][shifts] of the shifts beyond each entry's main shift; an
// index byte 127 ends them.
void ComputeVoicingAdditions(const char* variant, int8* additions);
void DecodeVoicingSteps(const uint8* steps, PString& out);
// The length counting the end byte (at most 64).
int32 GetVoicingStepsLength(const uint8* steps);
// The first variant of the size, else empty. A text without "@" is all variants.
PString GetVoicingVariant(const char* voicingText, int32 size);
PString GetVoicingTextName(const char* voicingText);
int32 CountVoicingEntries(const char* variant);
// Entries minus extension entries.
int32 CountVoicingTones(const char* variant);
PString SetVoicingVariant(const char* voicingText, const char* variant);
bool HasVoicingExtension(const char* text, int32 extension);
PString RemoveVoicingExtension(const char* voicingText, int32 extension, int32 size);

// The process-wide voicing option that RefreshVoicing and the marked-up names read; on by
// default.
bool IsVoicingOptionEnabled();
void SetVoicingOptionEnabled(bool enabled);
