// The quit's handover of every editor to its window's thread.
#include "app/EditorHandover.h"

#include "app/EditorWindows.h"
#include "ui/UIElement.h"
#include "ui/window/UIWindowBase.h"

// Held by the posted leaving: the last copy to go, whether the leaving ran or its window
// ended first and freed it unrun, tells the waiter.
class EditorHandover::Ticket {
public:
    explicit Ticket(std::shared_ptr<Pending> pending) : fPending(std::move(pending))
    {
        std::lock_guard<std::mutex> locker(fPending->lock);
        ++fPending->count;
    }
    ~Ticket()
    {
        std::lock_guard<std::mutex> locker(fPending->lock);
        if (--fPending->count == 0)
            fPending->done.notify_all();
    }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

private:
    std::shared_ptr<Pending> fPending;
};

EditorHandover::EditorHandover(EditorWindows& editors) : fEditors(editors), fPending(std::make_shared<Pending>())
{
}

void EditorHandover::Post(UIWindowBase* window, LeavingEditor& leaving)
{
    auto ticket = std::make_shared<Ticket>(fPending);
    EditorWindows* editors = &fEditors;
    window->PostLambda([editors, window, &leaving, ticket] { leaveOnWindowThread(*editors, window, leaving); });
}

void EditorHandover::LeaveHere(LeavingEditor& leaving)
{
    fEditors.SaveState(leaving.editor, leaving.state);
    leaving.saved = true;
    fEditors.DeleteEditor(leaving.editor);
}

void EditorHandover::WaitForAll()
{
    std::unique_lock<std::mutex> locker(fPending->lock);
    fPending->done.wait(locker, [this] { return fPending->count == 0; });
}

// The root's user data is the editor until the window closes on its own, which takes it
// out under the window's lock and lets the editor go itself.
void EditorHandover::leaveOnWindowThread(EditorWindows& editors, UIWindowBase* window, LeavingEditor& leaving)
{
    if (!window->LockWindow())
        return;
    UIElement* root = window->RootElement();
    const bool stillThere = root != nullptr && root->UserData() == leaving.editor;
    if (stillThere)
        root->SetUserData(nullptr);
    window->UnlockWindow();
    if (!stillThere)
        return;
    editors.SaveState(leaving.editor, leaving.state);
    leaving.saved = true;
    editors.LeaveWindow(leaving.editor);
}
