// PlimoApp: the programs the executable scanner found, for the verb editor.
#include "app/ExecutableScanner.h"
#include "app/ExecutablesMenu.h"
#include "app/PlimoApp.h"

std::vector<PString> PlimoApp::ExecutablePaths() const
{
    return fExecutableScanner != nullptr ? fExecutableScanner->Paths() : std::vector<PString>();
}

void PlimoApp::FillExecutablesMenu(UIPopUp* menu)
{
    ::FillExecutablesMenu(*menu, ExecutablePaths());
}
