// Waiting in a test for something another thread or process does: the condition is
// polled until it holds, so a failing test ends instead of hanging.
#pragma once

#include <chrono>
#include <functional>

// How many times longer waits and hang bounds may take in this build: 1, more in a
// sanitizer build, which slows everything down. Bounds on what a user would notice keep
// their values in the other builds.
int SanitizerSlowdown();

// Polls the condition every 10 ms; false when it did not come true within the time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience);
