// FlyingTextEntry: a control's typed entry in its window's flying text field. The field ends
// on the main thread, possibly after the control left its window or was deleted: its end
// reaches the control only through a link that the control cuts when it goes, and only
// after checking, under the window lock, that the window still holds the control. A control
// that leaves its window closes its open field.
#pragma once

#include <functional>
#include <memory>

#include "core/PRect.h"
#include "core/PString.h"

class UIElement;
class UIWindowBase;

// Owned by its control. Open runs on any thread of the control's window; the commit runs on
// the main thread. The link's owner pointer is atomic, its field record under its own small
// mutex, never held while the window lock is taken.
class FlyingTextEntry {
public:
    struct Link;

    // Handed to the commit: the way back to the control.
    class Session {
    public:
        // Runs the function under the window lock when the control still lives and its
        // window holds it; false, without running it, otherwise.
        bool IfPresent(const std::function<void()>& function) const;
        bool IsPresent() const
        {
            return IfPresent([] {});
        }

    private:
        friend class FlyingTextEntry;
        Session(std::shared_ptr<Link> link, UIWindowBase* window);
        std::shared_ptr<Link> fLink;
        UIWindowBase* fWindow; // not owned
    };

    // Called once when the field ends (accepted or not), with the final text. It must reach
    // its control only through the session.
    using Commit = std::function<void(const Session& session, const PString& text, bool accepted)>;

    explicit FlyingTextEntry(UIElement* owner);
    // Cuts the link; the caller closes its open field first when it still has a window.
    ~FlyingTextEntry();
    FlyingTextEntry(const FlyingTextEntry&) = delete;
    FlyingTextEntry& operator=(const FlyingTextEntry&) = delete;

    // Opens the window's field over the rectangle with the text: one line, centred, all of it
    // selected, no border, the default font. A field still open elsewhere is ended first.
    void Open(UIWindowBase* window, PRect rect, const PString& text, Commit commit);
    // Closes the field when it is still this entry's own; its commit is not called.
    void CloseOwn(UIWindowBase* window);

private:
    std::shared_ptr<Link> fLink;
};
