// Library files of a test's fixture tree.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

// Writes the file at the path relative to the temporary folder, making its folders.
inline void WriteLibraryFile(const testing_support::TempFolder& temp, const std::string& relative,
    const std::string& contents)
{
    const std::string path = temp / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testing_support::WriteFile(path, contents);
}
