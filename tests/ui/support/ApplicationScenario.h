// Running a test scenario inside a real application: the scenario runs on the "APP"
// looper while the calling thread (the main thread) runs the SDL main loop.
#pragma once

#include <functional>

#include "tests/support/WaitUntil.h"

// Loads the settings from settingsPath, runs the scenario, quits, and saves the settings
// when the application goes. SDL must be started by the caller.
void RunOnApplicationThread(const char* settingsPath, std::function<void()> scenario);
