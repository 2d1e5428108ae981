// The condition wait every test shares.
#include "tests/support/WaitUntil.h"

#include <thread>

int SanitizerSlowdown()
{
    return PLIMO_SANITIZER_SLOWDOWN;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return WaitUntil(condition, std::chrono::milliseconds(milliseconds));
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    // The condition is asked before the clock, so it is tried at least once even with no patience
    // at all.
    while (!condition()) {
        // With a patience of 25 ms the tries come at about 0, 10, 20 and 30 ms, and the last one
        // ends the wait.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
