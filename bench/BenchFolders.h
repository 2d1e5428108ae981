// What the file list benchmarks share: a flat folder of generated sample files and the
// process's resident memory.
#pragma once

#include <string>

#include "core/Types.h"

// Makes the folder and count files in it, "Sample N.wav" (two in three) or "Sample N.mid",
// of N modulo 3000 bytes each.
void FillSampleFolder(const std::string& path, int32 count);

// A temporary folder holding one folder ("path") filled as above and synced to the disk
// before any timing; removed with everything in it at the end.
struct SampleFolder {
    explicit SampleFolder(int32 count);
    ~SampleFolder();
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    std::string root;
    std::string path;
};
// The resident set of this process in bytes (0 when it cannot be read).
int64 ResidentBytes();
