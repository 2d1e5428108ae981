// The MIDI files of openttd-openmsx (scripts/install-deps) copied into a benchmark's own
// folder, so that what is timed reads files of that folder only.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kOpenMSXFolder = "/usr/share/games/openttd/baseset/openmsx";

// The copies' paths in name order; none when the package is missing.
inline std::vector<std::string> CopyOpenMSXFiles(const std::string& folder)
{
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kOpenMSXFolder, error)) {
        if (entry.path().extension() != ".mid")
            continue;
        copies.push_back(folder + "/" + entry.path().filename().string());
        std::filesystem::copy_file(entry.path(), copies.back());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}
