// The plimo program's home and environment in tests that start it from outside.
#include "tests/support/ProgramHome.h"

#include <filesystem>

#include "tests/support/ProcessHome.h"

namespace testing_support {

// The folder itself must exist before the call: the permissions call throws on a missing path, and
// create_directories, which could make it, comes only afterwards.
void PrepareProgramHome(const std::string& home)
{
    // Replacing sets the mode to exactly 0700, so bits for group and others go. ProgramEnvironment
    // uses the same folder as XDG_RUNTIME_DIR, which has to be private to its owner.
    std::filesystem::permissions(home, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    std::filesystem::create_directories(home + "/Documents/Plimo/Settings");
}

std::vector<std::string> ProgramSanitizerEnvironment()
{
#ifdef __SANITIZE_THREAD__
    const std::string folder = ProgramReportFolder();
    std::error_code error;
    // create_directories answers false without an error for a folder that is already there, so a
    // second call still gets the option.
    if (!folder.empty() && (std::filesystem::create_directories(folder, error) || !error))
        return {"TSAN_OPTIONS=log_path=" + folder + "/plimo"};
#endif
    return {};
}

std::vector<std::string> ProgramEnvironment(const std::string& home, const std::string& display,
    const std::string& path)
{
    std::vector<std::string> environment = {"HOME=" + home, "XDG_RUNTIME_DIR=" + home,
        "XDG_CONFIG_HOME=" + home + "/config", "PATH=" + path, "LSAN_OPTIONS=detect_leaks=0",
        "SDL_AUDIODRIVER=dummy", "DISPLAY=" + display};
    for (const std::string& variable : ProgramSanitizerEnvironment())
        environment.push_back(variable);
    return environment;
}

} // namespace testing_support
