// The tags, versions and option bits of composition files (".tfCOMP"): a compressed block
// tagged 'Sng5' holding the body chunk 'TF40', which holds the progression settings 'sngi'.
// Stored files depend on these values: they never change.
#pragma once

#include "core/Types.h"

namespace SongFileFormat {

inline constexpr uint32 kFileTag = 'Sng5';
inline constexpr uint32 kBodyTag = 'TF40';
// Written; versions 1 (without songId) and 2 are read.
inline constexpr int32 kBodyVersion = 2;
// The word at offset 4 of the older composition format, which this system does not read.
inline constexpr uint32 kLegacyMagic = 'TunF';
inline constexpr uint32 kSongInfoTag = 'sngi';
inline constexpr uint8 kSongInfoVersion = 1;
inline constexpr uint32 kVST3ListTag = 'vst3';
inline constexpr const char* kExtension = ".tfCOMP";

// The option word: bits 0 to 3 are the stored options O0 to O3.
inline constexpr uint32 kOptionAlternateView = 0x10;
inline constexpr uint32 kOptionAlternateHeights = 0x20;
inline constexpr uint32 kOptionBit6 = 0x40;

// E9 below 1 reads as this.
inline constexpr int32 kE9WhenUnset = 160;
// A slot marker from this value on announces the eighth slot too.
inline constexpr uint8 kSlotMarkerWithEighthSlot = 8;

} // namespace SongFileFormat
