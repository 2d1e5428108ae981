// The console entries of the file actions menu: the user's terminal in the tab's folder, or
// in the one folder the selection holds, plainly, with PowerShell, or with a root shell
// through sudo. The folder is the terminal's working folder and every word is its own
// argument: nothing of the folder's name is ever read by a shell.
#include <vector>

#include "editor/EditorActionsMenuParts.h"
#include "files/ProcessStarts.h"
#include "platform/ProcessSpawn.h"
#include "platform/Terminal.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr const char* kPowerShellFailure = "There was an error when executing PowerShell.exe";
constexpr const char* kCommandPromptFailure = "There was an error when executing cmd.exe";

struct Console {
    const char* label;
    const char* help;
    const char* failure;
    std::vector<const char*> command; // what the terminal runs ("-e" and its words); none: its shell
};

const Console kConsoles[] = {
    {"Open PowerShell",
        "Run PowerShell in the current or selected folder\n(if there is exactly one folder selected).",
        kPowerShellFailure, {"pwsh"}},
    {"Open PowerShell in elevated mode",
        "Run PowerShell as an administrator in the current or selected folder\n(if there is exactly one folder "
        "selected).",
        kPowerShellFailure, {"sudo", "pwsh"}},
    {"Open command prompt",
        "Run cmd.exe in the current or selected folder\n(if there is exactly one folder selected).",
        kCommandPromptFailure, {}},
    {"Open command prompt in elevated mode",
        "Run cmd.exe as an administrator in the current or selected folder\n(if there is exactly one folder "
        "selected).",
        kCommandPromptFailure, {"sudo", "-s"}},
};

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

status_t startConsole(const Console& console, const PString& folder)
{
    // A special list ("#drives") is no folder a program can start in.
    if (folder.IsEmpty() || folder.StartsWith("#"))
        return P_ERROR;
    const std::string terminal = platform::FindTerminal();
    if (terminal.empty())
        return P_ERROR;
    // The terminal would open and close at once on a program that is not there.
    for (const char* word : console.command)
        if (word[0] != '-' && platform::FindProgram(word).empty())
            return P_ERROR;
    std::vector<PString> arguments;
    if (!console.command.empty())
        arguments.push_back(PString("-e"));
    for (const char* word : console.command)
        arguments.push_back(PString(word));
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
    for (const Console& console : kConsoles) {
        AddEntry(build.menu, console.label, console.help, nullptr,
            [editor, &console, folder, tabFolder](UIButton* button) {
                UIWindowBase* window = button->Window();
                if (window != nullptr)
                    window->CloseLayer(window->TopLayerId(), true, true);
                if (startConsole(console, folder.IsEmpty() ? tabFolder : folder) != P_OK)
                    if (UIWindowBase* shown = editor->Window())
                        shown->ShowInfoMessage(PString(console.failure));
            });
    }
}

} // namespace actions_menu
