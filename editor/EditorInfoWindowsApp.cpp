// AppEditorWindows: the platform windows the editors' information windows are.
#include "editor/AppEditorWindows.h"

#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"

namespace {

constexpr int32 kBorderlessKind = 4;

} // namespace

UIWindowBase* AppEditorWindows::CreateInfoWindow(PRect frame, const char* title, int32 options)
{
    // Without a current application that has a GUI no window is made: the caller gets null, and
    // PlimoEditor::OpenInfoWindow then deletes the elements it prepared for the window.
    PApplication* application = PApplication::Current();
    if (application == nullptr || !application->IsGUI())
        return nullptr;
    return CreatePlatformWindow(frame, "fileinfo", title, kBorderlessKind, options, application);
}
