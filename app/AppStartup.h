// The file manager's entry on the application looper "APP": its handler for every
// message code, the start-up proper that creates PlimoApp, and the shut-down sequence.
#pragma once

#include <functional>

#include "core/Types.h"

class PMessage;

// Reports a step of the start-up or the shut-down: a text and a flag.
using StartupProgress = std::function<void(const char* text, int32 flag)>;

// Registered for '****' on the application looper; the user data is unused. Handles
// '_ARG', '_RTR' and 'QWIT'; passes on every other code.
bool AppMessageHandler(void* userData, PMessage* message);
// Chooses the data root, loads the settings and creates PlimoApp.
void StartApplication(const StartupProgress& progress);
// The shut-down sequence with its progress texts (null: none); runs once, as 'QWIT' does.
void CleanUpApplication(const StartupProgress* progress);
