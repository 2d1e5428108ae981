// The program's run routine: single instance, the application handler and the main loop.
#pragma once

#include <vector>

#include "core/PString.h"

class PApplication;

// Takes the instance lock ("mutex.Plimo.lock" in the private runtime folder). When another
// process holds it, hands that one the whole argument vector (program path first), sets the no-save flag and
// returns. Otherwise listens for later starts, registers the application handler and runs
// the application until it quits. 0 in both cases.
int RunApplication(PApplication& application, const std::vector<PString>& arguments);
