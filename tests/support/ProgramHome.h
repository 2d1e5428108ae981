// The home a test starts the plimo program in from outside, as a user starts it: a private
// folder with the program's settings folder, and the environment the program runs with.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Makes the folder private to its owner and adds "Documents/Plimo/Settings" to it.
void PrepareProgramHome(const std::string& home);
// HOME and the XDG folders in the home, the display, the search path, SDL's dummy audio,
// no leak report at the end and the sanitizer environment.
// What makes the program's sanitizer reports reach the test (ProgramReportFolder); nothing
// outside the thread-sanitizer build.
std::vector<std::string> ProgramSanitizerEnvironment();
std::vector<std::string> ProgramEnvironment(const std::string& home, const std::string& display,
    const std::string& path = "/usr/bin:/bin");

} // namespace testing_support
