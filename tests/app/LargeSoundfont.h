// Soundfonts of the size of a big General MIDI set, made from the small one a Debian
// package installs: its sample chunk is padded with silence, which the synthesiser reads
// and keeps as it does real samples.
#pragma once

#include <cstddef>
#include <string>

// The soundfont the timgm6mb-soundfont package installs.
inline constexpr const char* kInstalledSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Writes source, its sample chunk padded until the file holds at least bytes; false when
// source is not a soundfont this can read or target cannot be written.
bool WriteLargeSoundfont(const std::string& source, const std::string& target, size_t bytes);
