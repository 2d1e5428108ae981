// Waiting in a test for something another thread or process does: the condition is
// polled until it holds, so a failing test ends instead of hanging.
#pragma once

#include <chrono>
#include <functional>

// Polls the condition every 10 ms; false when it did not come true within the time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience);
