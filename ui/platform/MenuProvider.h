// Pop-up menus and the context menu of files, opened for a window on the main thread. The
// menus themselves are drawn by the program; the code that draws them installs a
// provider, and the window carries each request to the main thread and the answer back.
#pragma once
#include <atomic>
#include <string>
#include <vector>
#include "core/Semaphore.h"
#include "core/PPoint.h"

class UIMenuItem;
class UIPopUp;
class UIWindowBase;

// One pop-up menu whose caller waits for the choice. Finish is called exactly once, on
// any thread, with the chosen item or null; the request lives until then.
class PopUpMenuRequest {
public:
    PopUpMenuRequest(UIWindowBase* window, PPoint point, UIPopUp* menu)
        : fWindow(window), fPoint(point), fMenu(menu)
    {
    }

    UIWindowBase* Window() const { return fWindow; }
    // Window coordinates, whole numbers.
    PPoint Point() const { return fPoint; }
    UIPopUp* Menu() const { return fMenu; }
    void Finish(UIMenuItem* chosen);
    // The caller: waits for Finish and answers its item.
    UIMenuItem* Wait();

private:
    UIWindowBase* fWindow; // not owned
    PPoint fPoint;
    UIPopUp* fMenu; // not owned
    std::atomic<UIMenuItem*> fChosen{nullptr};
    Semaphore fDone;
};

class MenuProvider {
public:
    virtual ~MenuProvider() = default;
    // Main thread: opens the menu; Finish may come at once or once the user chose.
    virtual void OpenPopUp(PopUpMenuRequest& request) = 0;
    // Main thread: the context menu of the files at a screen point; the single path
    // "#trash" asks for the trash's own menu. Nothing waits for it.
    virtual void OpenContextMenu(UIWindowBase* window, PPoint screenPoint,
        const std::vector<std::string>& paths) = 0;
};

// Not owned; null (the start) answers every pop-up with no choice and opens no context
// menu. Set before windows open menus.
void SetMenuProvider(MenuProvider* provider);
MenuProvider* CurrentMenuProvider();
