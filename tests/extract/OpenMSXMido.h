// The 31 MIDI files of Debian's openttd-openmsx as python3-mido reads them, and the scale the
// MIDI metadata names for each: shared by the extractor's tests and the program's.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

inline constexpr const char* kOpenMSXFolder = "/usr/share/games/openttd/baseset/openmsx";

// What mido reads of one file (see the script in OpenMSXMido.cpp).
struct MidoFacts {
    int format = 0;
    int tracks = 0;
    long division = 0;
    long tempo = 0;
    std::string signature;
    long latestEnd = 0;
    // Seconds to the quarter the latest end lies in, through the tempo changes.
    double duration = 0;
    std::vector<std::pair<long, std::string>> keys;
    bool hasMarkers = false;
    std::string markers;
    std::array<long, 12> weights{};
};

// The files' paths, sorted; expects all 31.
std::vector<std::string> ListOpenMSXFiles();
// The facts of each file, by file name.
std::map<std::string, MidoFacts> OpenMSXMidoFacts(const std::vector<std::string>& files);

// The scales the analysis names. In a file with a key signature (as mido reads it) a scale
// other than that key's carries the reason: the sounding times of the pitch classes where the
// two scales differ, as shares of all pitched sounding time (percussion left out).
struct OpenMSXScaleRow {
    const char* file;
    const char* scale;
    const char* reason;
};

// By file name, all 31.
extern const OpenMSXScaleRow kOpenMSXScales[31];
