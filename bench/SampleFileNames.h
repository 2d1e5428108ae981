// The file names the sorting benchmarks share: 100,000 names like a sample library's, with
// mixed case, numbers, accented letters and a few extensions, the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleFileNameCount = 100000;

inline const std::vector<std::string>& SampleFileNames()
{
    static const std::vector<std::string> names = [] {
        const char* words[] = {"Kick", "snare", "HiHat", "Cr\xC3\xA8me", "bass", "\xC3\x89lan", "Pad", "lead",
                               "Gl\xC3\xBC" "ck", "\xC3\x85ngstr\xC3\xB6m", "vox", "FX", "Tom", "caf\xC3\xA9", "Loop"};
        const char* extensions[] = {".wav", ".WAV", ".mid", ".aif", ".flac"};
        std::vector<std::string> made;
        made.reserve(kSampleFileNameCount);
        uint32_t state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        for (int i = 0; i < kSampleFileNameCount; ++i) {
            std::string name = words[next() % 15];
            name += next() % 2 ? " " : "_";
            name += words[next() % 15];
            name += " " + std::to_string(next() % 1000);
            name += extensions[next() % 5];
            made.push_back(std::move(name));
        }
        return made;
    }();
    return names;
}
