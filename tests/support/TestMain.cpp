// The main of every test program. Before any test runs, the process gets a home of its own
// in a fresh temporary folder: HOME, the XDG configuration, data, cache and runtime folders
// and, through HOME, the Documents folder with the program's data folder. No test reads or
// writes the user's own files, parallel test processes never see each other's, and the
// programs the tests start inherit the same home. The folder goes when the tests end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

class ProcessHome {
public:
    // Makes the folders and points the environment at them; false when the temporary
    // folder cannot be made (the tests must not fall back to the real home).
    bool Prepare()
    {
        fFolder = std::make_unique<testing_support::TempFolder>();
        fOwner = getpid();
        const std::string home = *fFolder / "home";
        const std::string runtime = *fFolder / "runtime";
        if (fFolder->Path().empty() || !makeFolder(home) || !makeFolder(home + "/.config")
            || !makeFolder(home + "/.local") || !makeFolder(home + "/.local/share")
            || !makeFolder(home + "/.cache") || !makeFolder(runtime))
            return false;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // The Documents folder is $HOME/Documents unless user-dirs.dirs names another; a
        // name from the user's own session must not lead there either.
        unsetenv("XDG_DOCUMENTS_DIR");
        return true;
    }

    ~ProcessHome()
    {
        // A forked child that ends through exit() runs this too: only the process that
        // made the folder removes it.
        if (getpid() != fOwner)
            (void)fFolder.release();
    }

private:
    static bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }

    std::unique_ptr<testing_support::TempFolder> fFolder;
    pid_t fOwner = 0;
};

// Static, so that a test that ends the process with exit() still removes it.
ProcessHome gProcessHome;

} // namespace

int main(int argc, char** argv)
{
    if (!gProcessHome.Prepare()) {
        std::perror("cannot make the test process's home in the temporary folder");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
