// The user's terminal emulator, in which the program runs consoles and commands that talk
// to the user themselves (a password prompt of "gio mount").
#pragma once

#include <string>

namespace platform {

// $TERMINAL, else "x-terminal-emulator", else "xterm": the first of them that names a
// program (a path, or a name found on PATH), as its program file. $TERMINAL is one program,
// never a command line. Empty when none is found.
std::string FindTerminal();

} // namespace platform
