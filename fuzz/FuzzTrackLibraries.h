// Fuzz helper: the libraries a track record needs while it is read, installed once per
// process: the shipped General MIDI instrument lists and the built-in variations.
#pragma once

#include <filesystem>

#include "music/instruments/InstrumentDB.h"
#include "music/phrases/PhraseLookups.h"
#include "music/phrases/VariationDB.h"

inline void InstallTrackLibraries()
{
    static InstrumentDB instruments(PLIMO_SHIPPED_INSTRUMENTS);
    static VariationDB variations(std::filesystem::temp_directory_path().c_str());
    static const bool installed = [] {
        InstrumentDB::SetEngine(&instruments);
        VariationLookup::SetEngine(&variations);
        return true;
    }();
    (void)installed;
}
