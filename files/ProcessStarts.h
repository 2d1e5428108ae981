// Program starts of the verbs and of the editor's console entries, on the platform's
// process launcher: always an argument vector, never a shell. Desktop verbs run
// "xdg-open FILE"; elevated starts run "pkexec PROGRAM ARGUMENTS".
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"

// The error codes LaunchAction reports: those of the Windows shell, whose texts the
// error boxes and the log show.
enum : int32 {
    kShellFileNotFound = 2,
    kShellPathNotFound = 3,
    kShellAccessDenied = 5,
    kShellOutOfMemory = 8,
    kShellSharingViolation = 26,
    kShellAssociationIncomplete = 27,
    kShellDDETimeout = 28,
    kShellDDEFail = 29,
    kShellDDEBusy = 30,
    kShellNoAssociation = 31,
    kShellDLLNotFound = 32,
};

// "File not found", ...; "Unknown error" for any other code.
const char* ShellErrorText(int32 code);
// ENOENT, ENOTDIR, EACCES and EPERM, ENOMEM, ETXTBSY; 0 for any other error number.
int32 ShellErrorFromErrno(int error);
// xdg-open's exit status 2 (no such file), 3 (no tool for it) and 4 (the tool failed).
int32 ShellErrorFromOpenerExit(int exitStatus);

// "open", "edit" and "print" in any case, and the empty text: run by the desktop as
// "xdg-open FILE" (freedesktop has no edit or print verb).
bool IsDesktopVerb(const char* executable);
// The program an executable text names: a text with '/' is a path (a relative one below
// the program folder); any other is a name looked up on PATH when it runs. A desktop verb
// stays as it is.
PString ResolveProgram(const char* executable, const char* programFolder);
// The folder holding the file that a resolved program runs (looked up on PATH for a name),
// or empty.
PString ProgramFileFolder(const char* program);
// The folder of the running program.
PString RunningProgramFolder();

// Starts the program (a path or a name on PATH) with the arguments that follow its name, in
// folder (null or empty: ours), its output discarded; not waited for. 0 or -1.
status_t StartProcess(const char* program, const std::vector<PString>& arguments, const char* folder);
// The same: no program opens a console window here.
status_t StartProcessHidden(const char* program, const std::vector<PString>& arguments, const char* folder);
// "pkexec FILE PARAMETERS" in folder. 0 once pkexec started, or -1; whether the user then
// allows it is not waited for.
status_t RunAsAdministrator(const char* file, const std::vector<PString>& parameters, const char* folder);

// Starts a resolved program (or a desktop verb) with its arguments: elevated through
// pkexec when asked (a desktop verb never is); the two hide options change nothing. A
// desktop verb's "xdg-open" is given a moment to report that it found no file or no
// program; one still running after it counts as started. 0, or -1 with the code of the
// failure in *errorCode.
status_t LaunchAction(const char* program, const std::vector<PString>& arguments, const char* folder,
    bool runElevated, bool hideWindows, bool hideCommandWindow, int32* errorCode);
