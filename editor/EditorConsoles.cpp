// The console entries of the file actions menu: the user's terminal in the tab's folder, or
// in the one folder the selection holds, with its own shell or a root shell through sudo
// (or pkexec where sudo is missing), and the same with PowerShell where pwsh is installed.
// The texts name the programs that run. The folder is the terminal's working folder and
// every word is its own argument: nothing of the folder's name is ever read by a shell.
#include <string>
#include <vector>

#include "editor/EditorActionsMenuParts.h"
#include "files/ProcessStarts.h"
#include "platform/ProcessSpawn.h"
#include "platform/Terminal.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr const char* kDebianTerminal = "x-terminal-emulator";
constexpr const char* kOneFolderNote = "in the current or selected folder\n(if there is exactly one folder selected).";

enum class RootTool { None, Sudo, Pkexec };

// How a root shell comes: sudo keeps the working folder; pkexec starts in root's home, so
// env takes it back to the folder.
RootTool rootTool()
{
    if (!platform::FindProgram("sudo").empty())
        return RootTool::Sudo;
    if (!platform::FindProgram("pkexec").empty())
        return RootTool::Pkexec;
    return RootTool::None;
}

const char* rootToolName(RootTool tool)
{
    switch (tool) {
    case RootTool::Sudo: return "sudo";
    case RootTool::Pkexec: return "pkexec";
    case RootTool::None: break;
    }
    return "sudo or pkexec";
}

// The program file's name of the terminal that runs, or the Debian name of one.
std::string terminalName()
{
    const std::string terminal = platform::FindTerminal();
    if (terminal.empty())
        return kDebianTerminal;
    const size_t slash = terminal.rfind('/');
    return slash == std::string::npos ? terminal : terminal.substr(slash + 1);
}

struct Console {
    PString label;
    PString help;
    PString failure;
    bool root = false;
    const char* program = nullptr; // what the terminal runs; null: its own shell
};

std::vector<Console> consolesFor(RootTool tool, const std::string& terminal, bool withPowerShell)
{
    const char* through = rootToolName(tool);
    const char* shown = terminal.c_str();
    std::vector<Console> consoles = {
        {"Open terminal here", PString::Format("Start %s %s", shown, kOneFolderNote),
            PString::Format("There was an error when starting %s", shown), false, nullptr},
        {"Open root terminal here", PString::Format("Start a root shell through %s in %s %s", through, shown, kOneFolderNote),
            PString::Format("There was an error when starting a root shell through %s in %s", through, shown), true,
            nullptr},
    };
    if (!withPowerShell)
        return consoles;
    consoles.push_back({"Open PowerShell here", PString::Format("Start PowerShell (pwsh) in %s %s", shown, kOneFolderNote),
        PString::Format("There was an error when starting pwsh in %s", shown), false, "pwsh"});
    consoles.push_back({"Open root PowerShell here",
        PString::Format("Start PowerShell (pwsh) as root through %s in %s %s", through, shown, kOneFolderNote),
        PString::Format("There was an error when starting pwsh through %s in %s", through, shown), true, "pwsh"});
    return consoles;
}

// The one folder or drive of the selection; empty for none or several (a drive that is
// also a folder counts twice).
PString consoleFolderOf(const ActionsMenuBuild& build)
{
    if (build.folderItself || (!build.anyFolder && !build.anyDrive))
        return PString();
    PString folder;
    int32 found = 0;
    for (const FilenameAndInfo* item : *build.selection) {
        const FileInfo* entry = actions_menu::EntryOf(build.tab, *item);
        if (entry == nullptr)
            continue;
        for (FileFlags bit : {FileFlags(kFileFolder), FileFlags(kFileDrive)}) {
            if ((entry->flags & bit) == 0)
                continue;
            if (folder.IsEmpty())
                folder = item->path;
            found++;
        }
    }
    return found >= 2 ? PString() : folder;
}

// The words after the terminal's "-e", each the full path of its program where one is
// needed; empty when a program is missing. No words at all: the terminal's own shell.
bool commandFor(const Console& console, RootTool tool, const PString& folder, std::vector<PString>& words)
{
    words.clear();
    if (!console.root) {
        if (console.program == nullptr)
            return true;
        const std::string program = platform::FindProgram(console.program);
        if (program.empty())
            return false;
        words = {PString("-e"), PString(program)};
        return true;
    }
    if (tool == RootTool::Sudo && console.program == nullptr) {
        words = {PString("-e"), PString("sudo"), PString("-s")};
        return true;
    }
    const std::string shell = platform::FindProgram(console.program != nullptr ? console.program : "bash");
    if (shell.empty())
        return false;
    if (tool == RootTool::Sudo) {
        words = {PString("-e"), PString("sudo"), PString(shell)};
        return true;
    }
    const std::string env = platform::FindProgram("env");
    if (tool != RootTool::Pkexec || env.empty())
        return false;
    words = {PString("-e"), PString("pkexec"), PString(env), PString("-C"), folder, PString(shell)};
    return true;
}

status_t startConsole(const Console& console, RootTool tool, const PString& folder)
{
    // A special list ("#drives") is no folder a program can start in.
    if (folder.IsEmpty() || folder.StartsWith("#"))
        return P_ERROR;
    const std::string terminal = platform::FindTerminal();
    if (terminal.empty())
        return P_ERROR;
    // The terminal would open and close at once on a program that is not there.
    std::vector<PString> arguments;
    if (!commandFor(console, tool, folder, arguments))
        return P_ERROR;
    return StartProcess(terminal.c_str(), arguments, folder.String());
}

} // namespace

namespace actions_menu {

void AddConsoleEntries(ActionsMenuBuild& build)
{
    AddSeparator(build.menu);
    PlimoEditor* editor = build.editor;
    const PString folder = consoleFolderOf(build);
    const PString tabFolder = build.tab->folder;
    const RootTool tool = rootTool();
    for (const Console& console : consolesFor(tool, terminalName(), !platform::FindProgram("pwsh").empty())) {
        AddEntry(build.menu, console.label.String(), console.help.String(), nullptr,
            [editor, console, tool, folder, tabFolder](UIButton* button) {
                UIWindowBase* window = button->Window();
                if (window != nullptr)
                    window->CloseLayer(window->TopLayerId(), true, true);
                if (startConsole(console, tool, folder.IsEmpty() ? tabFolder : folder) != P_OK)
                    if (UIWindowBase* shown = editor->Window())
                        shown->ShowInfoMessage(console.failure);
            });
    }
}

} // namespace actions_menu
