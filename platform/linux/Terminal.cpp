// The terminal emulator from $TERMINAL and the Debian alternatives.
#include "platform/Terminal.h"

#include <cstdlib>

#include <unistd.h>

#include "platform/ProcessSpawn.h"

namespace platform {

// Tries $TERMINAL, then x-terminal-emulator and xterm; the access check matters for a name with a
// slash, which FindProgram returns unchecked, and an empty result means none was found.
std::string FindTerminal()
{
    const char* chosen = std::getenv("TERMINAL");
    for (const char* candidate : {chosen, "x-terminal-emulator", "xterm"}) {
        if (candidate == nullptr || candidate[0] == 0)
            continue;
        std::string program = FindProgram(candidate);
        if (!program.empty() && access(program.c_str(), X_OK) == 0)
            return program;
    }
    return std::string();
}

} // namespace platform
