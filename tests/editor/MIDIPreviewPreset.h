// The "MIDI preview" column preset of the program tests and benchmarks: Name, Tempo,
// Signature, Scale, Duration and a wide Content column in tall rows, which "AutoColumns.txt"
// gives every folder of MIDI files.
#pragma once

#include <string>

// Writes the preset and the rule that applies it into the data folder's presets folder;
// false when the preset could not be written.
bool WriteMIDIPreviewPreset(const std::string& presetsFolder);
