// Fuzz helper: the chunked-file readers take paths, so each input is written to one scratch
// file of the process (removed at exit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to the process's scratch file (name suffix picks one of several) and
// returns its path.
const std::string& FuzzInputFile(const uint8_t* data, size_t size, const char* suffix = "");
