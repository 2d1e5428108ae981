// Waiting for a program window under Xvfb to hold still: the folder's worker has delivered
// every file's values once its picture stays the same across two seconds (longer in a
// sanitizer build, where the worker's pauses are as much longer).
#pragma once

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/ProgramX11Session.h"
#include "tests/support/WaitUntil.h"

inline void WaitUntilSettled(const ProgramX11Session& program, int patienceMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMilliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const WindowPicture still = program.WaitForStill(program.ProgramWindow());
        std::this_thread::sleep_for(std::chrono::seconds(2) * SanitizerSlowdown());
        if (program.Grab().pixels == still.pixels)
            return;
    }
    ADD_FAILURE() << "the window kept changing";
}
