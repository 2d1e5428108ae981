// The home of a test or benchmark process in a fresh temporary folder.
#include "tests/support/ProcessHome.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace testing_support {

namespace {

bool makeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0;
}

} // namespace

bool ProcessHome::Prepare()
{
    fFolder = std::make_unique<TempFolder>();
    fOwner = getpid();
    const std::string home = *fFolder / "home";
    const std::string runtime = *fFolder / "runtime";
    if (fFolder->Path().empty() || !makeFolder(home) || !makeFolder(home + "/.config")
        || !makeFolder(home + "/.local") || !makeFolder(home + "/.local/share") || !makeFolder(home + "/.cache")
        || !makeFolder(runtime))
        return false;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The Documents folder is $HOME/Documents unless user-dirs.dirs names another; a name
    // from the user's own session must not lead there either.
    unsetenv("XDG_DOCUMENTS_DIR");
    return true;
}

void ProcessHome::Remove()
{
    if (getpid() == fOwner)
        fFolder.reset();
}

ProcessHome::~ProcessHome()
{
    if (getpid() != fOwner)
        (void)fFolder.release();
}

} // namespace testing_support
