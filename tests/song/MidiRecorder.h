// Test helper: feeds bytes to an MfReader and records every hook call as one line of text.
#pragma once

#include <string>
#include <vector>

#include "music/song/midi/MidiFileRead.h"

struct MidiRecorder {
    explicit MidiRecorder(std::vector<uint8> input);

    // Reads the whole input and returns the log.
    std::vector<std::string> Read();
    // The same with the input handed over in memory instead of through Mf_getc.
    std::vector<std::string> ReadFromMemory();

    MfReader reader;
    std::vector<uint8> bytes;
    size_t position = 0;
    std::vector<std::string> log;
};

// "4D 54 68 64" -> bytes; spaces are ignored.
std::vector<uint8> HexBytes(const std::string& hex);
