// Program starts on the platform's launcher, with the shell's error codes for the boxes.
#include "files/ProcessStarts.h"

#include <cerrno>
#include <memory>

#include "platform/ProcessSpawn.h"
#include "platform/StandardFolders.h"

namespace {

// How long a desktop verb's opener may take to say that it failed.
constexpr int kOpenerReportMilliseconds = 2000;

platform::SpawnRequest requestFor(const char* program, const std::vector<PString>& arguments, const char* folder)
{
    platform::SpawnRequest request;
    request.program = program;
    request.arguments.push_back(program);
    for (const PString& argument : arguments)
        request.arguments.push_back(argument.String());
    request.folder = folder != nullptr ? folder : "";
    return request;
}

// 0 or -errno; the child is reaped when it ends.
int startDetached(const char* program, const std::vector<PString>& arguments, const char* folder)
{
    if (program == nullptr || program[0] == 0)
        return -ENOENT;
    std::unique_ptr<platform::SpawnedProcess> child;
    return platform::SpawnProcess(requestFor(program, arguments, folder), &child);
}

int startElevated(const char* file, const std::vector<PString>& parameters, const char* folder)
{
    // pkexec wants the program's full path; it resolves no name of ours.
    const std::string path = platform::FindProgram(file != nullptr ? file : "");
    if (path.empty())
        return -ENOENT;
    std::vector<PString> arguments = {PString(path)};
    arguments.insert(arguments.end(), parameters.begin(), parameters.end());
    return startDetached("pkexec", arguments, folder);
}

status_t launchDesktopVerb(const std::vector<PString>& arguments, const char* folder, int32* errorCode)
{
    std::unique_ptr<platform::SpawnedProcess> opener;
    const int error = platform::SpawnProcess(requestFor("xdg-open", arguments, folder), &opener);
    int32 code = 0;
    if (error != 0)
        code = ShellErrorFromErrno(-error);
    else if (opener->WaitForExit(kOpenerReportMilliseconds) && opener->ExitStatus() != 0)
        code = ShellErrorFromOpenerExit(opener->ExitStatus());
    else
        return P_OK;
    *errorCode = code;
    return P_ERROR;
}

} // namespace

const char* ShellErrorText(int32 code)
{
    switch (code) {
    case kShellFileNotFound: return "File not found";
    case kShellPathNotFound: return "Path not found";
    case kShellAccessDenied: return "Access denied";
    case kShellOutOfMemory: return "Out of memory";
    case kShellSharingViolation: return "Cannot share an open file";
    case kShellAssociationIncomplete: return "File association information not complete";
    case kShellDDETimeout: return "DDE operation timed out";
    case kShellDDEFail: return "DDE operation failed";
    case kShellDDEBusy: return "DDE operation is busy";
    case kShellNoAssociation: return "File association not available";
    case kShellDLLNotFound: return "Dynamic-link library not found";
    default: return "Unknown error";
    }
}

int32 ShellErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return kShellFileNotFound;
    case ENOTDIR: return kShellPathNotFound;
    case EACCES:
    case EPERM: return kShellAccessDenied;
    case ENOMEM: return kShellOutOfMemory;
    case ETXTBSY: return kShellSharingViolation;
    default: return 0;
    }
}

int32 ShellErrorFromOpenerExit(int exitStatus)
{
    switch (exitStatus) {
    case 2: return kShellFileNotFound;
    case 3:
    case 4: return kShellNoAssociation;
    default: return 0;
    }
}

bool IsDesktopVerb(const char* executable)
{
    const PString text(executable);
    return text.IsEmpty() || text.EqualsIgnoreCase("open") || text.EqualsIgnoreCase("edit")
        || text.EqualsIgnoreCase("print");
}

PString ResolveProgram(const char* executable, const char* programFolder)
{
    const PString text(executable);
    if (IsDesktopVerb(executable) || !text.HasChar('/') || text.StartsWith("/"))
        return text;
    PString path(programFolder);
    path.EnsureSuffix("/");
    path.AppendString(text);
    return path;
}

PString ProgramFileFolder(const char* program)
{
    const std::string path = platform::FindProgram(program != nullptr ? program : "");
    return path.empty() ? PString() : PString(path).ParentPath();
}

PString RunningProgramFolder()
{
    return PString(platform::ProgramPath()).ParentPath();
}

status_t StartProcess(const char* program, const std::vector<PString>& arguments, const char* folder)
{
    return startDetached(program, arguments, folder) == 0 ? P_OK : P_ERROR;
}

status_t StartProcessHidden(const char* program, const std::vector<PString>& arguments, const char* folder)
{
    return StartProcess(program, arguments, folder);
}

status_t RunAsAdministrator(const char* file, const std::vector<PString>& parameters, const char* folder)
{
    return startElevated(file, parameters, folder) == 0 ? P_OK : P_ERROR;
}

status_t LaunchAction(const char* program, const std::vector<PString>& arguments, const char* folder,
    bool runElevated, bool /*hideWindows*/, bool /*hideCommandWindow*/, int32* errorCode)
{
    int32 ignored = 0;
    if (errorCode == nullptr)
        errorCode = &ignored;
    *errorCode = 0;
    if (IsDesktopVerb(program))
        return launchDesktopVerb(arguments, folder, errorCode);
    const int error = runElevated ? startElevated(program, arguments, folder) : startDetached(program, arguments, folder);
    if (error == 0)
        return P_OK;
    *errorCode = ShellErrorFromErrno(-error);
    return P_ERROR;
}
