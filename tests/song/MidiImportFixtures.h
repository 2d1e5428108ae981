// Test helpers for the MIDI import: MIDI files written by csvmidi (Debian midicsv) from CSV
// lines, raw track chunks around hex bytes, and imports loaded from bytes in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "music/song/midi/MIDIFileImport.h"

// The lines go to csvmidi as they stand; a "0, 0, End_of_file" line ends them. Without
// running status every event carries its status byte. Empty when csvmidi refused them.
std::string MidiFromCsv(const std::vector<std::string>& lines, bool runningStatus = true);
// A format 1 file of one "MTrk" chunk per body (hex, spaces ignored), with this division.
std::string MidiFromTrackBodies(const std::vector<std::string>& bodiesHex, int division);
std::unique_ptr<MIDIFileImport> ImportBytes(const std::string& bytes);
// An import loaded from bytes and classified.
std::unique_ptr<MIDIFileImport> ClassifiedImport(const std::string& bytes);
