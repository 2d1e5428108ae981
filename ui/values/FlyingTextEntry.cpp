// FlyingTextEntry: the link between a control and the field it opened.
#include "ui/values/FlyingTextEntry.h"

#include <atomic>
#include <mutex>

#include "ui/window/UIFlyingTextControl.h"
#include "ui/window/UIWindowBase.h"

namespace {

// One line, its text selected when it opens.
constexpr int32 kFieldOptions = 0x603;

} // namespace

struct FlyingTextEntry::Link {
    std::atomic<UIElement*> owner{nullptr}; // not owned; null once the control is gone
    std::mutex mutex;                       // guards editor
    std::weak_ptr<UIFlyingTextControl> editor;
};

FlyingTextEntry::Session::Session(std::shared_ptr<Link> link, UIWindowBase* window)
    : fLink(std::move(link)), fWindow(window)
{
}

bool FlyingTextEntry::Session::IfPresent(const std::function<void()>& function) const
{
    if (fWindow == nullptr || !fWindow->LockWindow())
        return false;
    // While the lock is held the window's elements stay where they are: a control it holds
    // cannot be deleted meanwhile.
    UIElement* owner = fLink->owner.load();
    const bool present = owner != nullptr && fWindow->HasElement(owner);
    if (present)
        function();
    fWindow->UnlockWindow();
    return present;
}

FlyingTextEntry::FlyingTextEntry(UIElement* owner) : fLink(std::make_shared<Link>())
{
    fLink->owner.store(owner);
}

FlyingTextEntry::~FlyingTextEntry()
{
    fLink->owner.store(nullptr);
}

void FlyingTextEntry::Open(UIWindowBase* window, PRect rect, const PString& text, Commit commit)
{
    std::shared_ptr<Link> link = fLink;
    window->RunFlyingTextControl(rect, text.String(),
        [link, window, commit = std::move(commit)](PString finalText, bool accepted) {
            if (link->owner.load() != nullptr)
                commit(Session(link, window), finalText, accepted);
        },
        [](PString, char) {}, false, nullptr, true, kFieldOptions);
    std::lock_guard<std::mutex> guard(fLink->mutex);
    fLink->editor = window->FlyingTextControl();
}

void FlyingTextEntry::CloseOwn(UIWindowBase* window)
{
    std::shared_ptr<UIFlyingTextControl> mine;
    {
        std::lock_guard<std::mutex> guard(fLink->mutex);
        mine = fLink->editor.lock();
        fLink->editor.reset();
    }
    if (mine != nullptr && window != nullptr && window->FlyingTextControl() == mine)
        window->CloseFlyingTextControl();
}
