// A home of its own for a test or benchmark process, in a fresh temporary folder: HOME, the
// XDG configuration, data, cache and runtime folders and, through HOME, the Documents folder
// with the program's data folder. The process never reads or writes the user's own files,
// parallel processes never see each other's, and the programs it starts inherit the same
// home. The folder goes with the object.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace testing_support {

class ProcessHome {
public:
    // Makes the folders and points the environment at them; false when the temporary
    // folder cannot be made (the process must not fall back to the real home then).
    bool Prepare();
    // Removes the folder now, for a process that ends without destroying its objects.
    void Remove();
    // A forked child that ends through exit() runs this too: only the process that made
    // the folder removes it.
    ~ProcessHome();

private:
    std::unique_ptr<TempFolder> fFolder;
    pid_t fOwner = 0;
};

// Where the programs the tests start write their thread-sanitizer reports, in the process's
// home (empty without one): a report there fails the test program at its end, since the
// program itself may pass every check of the test while a race is reported in it.
inline std::string ProgramReportFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != 0 ? std::string(home) + "/program-sanitizer-reports" : std::string();
}

} // namespace testing_support
