// Test helpers: a fresh temporary folder removed afterwards, environment variables set
// for one test, and small file writers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plimo-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        fPath = made != nullptr ? made : "";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Restore write access first so that read-only fixtures can be removed.
        for (auto& entry : std::filesystem::recursive_directory_iterator(fPath, std::filesystem::directory_options::skip_permission_denied, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(fPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return fPath; }
    std::string operator/(const std::string& name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};

// Sets an environment variable for the scope and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : fName(name)
    {
        if (const char* old = std::getenv(name))
            fOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (fOld)
            setenv(fName, fOld->c_str(), 1);
        else
            unsetenv(fName);
    }

private:
    const char* fName;
    std::optional<std::string> fOld;
};

inline void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// True when something (even a dangling link) is at path.
bool PathExists(const std::string& path);

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a command from an argument vector (no shell) with input on its standard input
// and returns its standard output; the exit status goes to status.
std::string RunCommand(const std::vector<std::string>& arguments, int* status = nullptr, const std::string& input = {});

// Runs fn in a forked child that first switches to the user "nobody"; returns the
// child's exit status (fn's result), or -1 when the switch failed.
int RunAsNobody(int (*fn)(void*), void* argument);

// Runs check(temp, volume) in a forked child with a private mount namespace in which a
// small tmpfs mounted at temp + "/volume" is a file system of its own. Returns check's
// result, or kNoPrivateVolume when the system does not allow the setup.
constexpr int kNoPrivateVolume = 77;
int RunWithPrivateVolume(const std::string& temp, int (*check)(const std::string& temp, const std::string& volume));

} // namespace testing_support
