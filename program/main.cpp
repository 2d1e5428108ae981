// The program entry: starts SDL's video, installs the editor windows for the application
// object, creates the application with the program's arguments queued as '_ARG' and
// '_RTR', and runs it.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>
#include "app/RunApplication.h"
#include "editor/AppEditorWindows.h"
#include "editor/PlimoEditor.h"
#include "core/PMessage.h"
#include "files/FolderMerge.h"
#include "platform/StandardFolders.h"
#include "platform/Thread.h"
#include "platform/X11Window.h"
#include "ui/CommandLine.h"
#include "ui/PApplication.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/MouseCursor.h"
#include "ui/platform/NativeWindow.h"

namespace {

// How long the threads still ending at quit (windows that closed on their own looper,
// one-shot jobs) may take before the process ends without them.
constexpr int64_t kThreadEndWait = 3000000;

} // namespace

int main(int argc, char** argv)
{
    // SDL names its X11 windows' class from this when its video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", kProgramWindowClass, 1);
    if (InitWidgetGlobals() != 0)
        return 1;
    platform::EndProcessOnLostDisplay();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        PString text = PString::Format("SDL Initialization error: %s", SDL_GetError());
        ShowMessageBox(MessageBoxIcon::Error, MessageBoxButtons::Ok, "SDL Initialization error",
            text.String());
        return int(0x80000013u & 0xFF);
    }
    int exitCode = 0;
    {
        AppEditorWindows editorWindows;
        PlimoEditor::InstallHooks();
        PApplication application("application/x-vnd-app", true);
        application.SetFolderMoveFunction(MoveOrMergeFolder);
        std::vector<PString> arguments;
        PString argumentsText;
        for (int i = 0; i < argc; ++i) {
            arguments.emplace_back(argv[i]);
            if (i > 1)
                argumentsText.Append(" ");
            if (i > 0)
                argumentsText.Append(argv[i]);
        }
        // The program folder is where the program file lies, however it was started.
        PString program(platform::ProgramPath().c_str());
        if (program.IsEmpty())
            program.SetTo(argc > 0 ? argv[0] : "plimo");
        application.SetProgram(program, program.ParentPath(), argumentsText);
        // Arguments travel as given: the shell already split them.
        if (argc > 1) {
            PMessage message;
            BuildArgumentsMessage(arguments, message);
            application.PostMessage(message);
        }
        application.PostWhat('_RTR');
        exitCode = RunApplication(application, arguments);
    }
    // Everything is saved by now. Static objects must not be destroyed under a thread that
    // still runs: one that does not end in time is left to the end of the process.
    if (!platform::WaitForRunningThreads(kThreadEndWait)) {
        std::fflush(nullptr);
        _exit(exitCode);
    }
    ClearWidgetGlobals();
    SDL_Quit();
    return exitCode;
}
