// The panels' drag-hover delay and their delayed close, and their entry buttons.
#include "editor/EditorDragOverMenus.h"

#include <memory>

#include "app/PlimoApp.h"
#include "core/AsyncJob.h"
#include "core/SystemTime.h"
#include "editor/EditorAppServices.h"
#include "editor/PlimoEditor.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Helpers shared by the top bar's panels: the hover wait is read from the preferences at each
// call, a delayed close sleeps on a job thread and then posts back to the editor's window, and
// entry buttons come out flat.
constexpr int64 kCloseAfterHover = 200000;

} // namespace

int64 MenuDragHoverDelay(PlimoEditor& editor)
{
    return editor.Services().Preferences().dragOverMenusWait;
}

void CloseMenuAfterDragHover(PlimoEditor& editor)
{
    // A weak reference, because the editor may go away during the sleep.
    std::weak_ptr<EditorLiveness> weak = editor.Liveness();
    RunAsyncJob([weak] {
        Snooze(kCloseAfterHover);
        PlimoEditor::PostToWindow(weak, [](PlimoEditor& alive) {
            if (UIWindowBase* window = alive.Window())
                window->CloseTopTransientLayer();
        });
    });
}

UIButton* NewMenuEntry(const char* label, const char* helpText)
{
    auto* button = new UIButton(label, nullptr);
    button->SetFlatStyle(helpText);
    return button;
}
