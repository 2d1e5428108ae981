// The folder of the running test program, for the pictures it writes.
#include "tests/support/PicturePath.h"

#include <filesystem>

namespace testing_support {

std::string PicturePath(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder =
        error ? std::filesystem::temp_directory_path() : program.parent_path();
    return (folder / fileName).string();
}

} // namespace testing_support
