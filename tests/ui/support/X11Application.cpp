// Starting SDL on a private X server for a test, and the screenshots and window waits the
// X11 tests share.
#include "tests/ui/support/X11Application.h"

#include <SDL2/SDL.h>

#include "core/PMessage.h"
#include "tests/support/PicturePath.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"

using testing_support::ScopedEnv;

// Brings up SDL video on a private X server, runs scenarios there through RunOnApplicationThread,
// and drives or photographs the windows with command line programs. The environment must be set
// before SDL_Init, which picks its video driver from it, and the rest depends on Started being
// true.
X11Application::X11Application()
{
    // Without a server name nothing is set up, and Started stays false.
    if (fServer.Name().empty())
        return;
    fDisplay = std::make_unique<ScopedEnv>("DISPLAY", fServer.Name());
    fDriver = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11");
    fRenderer = std::make_unique<ScopedEnv>("SDL_RENDER_DRIVER", "software");
    fFramebuffer = std::make_unique<ScopedEnv>("SDL_FRAMEBUFFER_ACCELERATION", "0");
    fStarted = SDL_Init(SDL_INIT_VIDEO) == 0;
}

X11Application::~X11Application()
{
    // Runs before the members are destroyed, so SDL lets go of the display while fServer still
    // exists.
    if (fStarted)
        SDL_Quit();
}

void X11Application::Run(std::function<void()> scenario)
{
    RunOnApplicationThread((fSettings / "Settings").c_str(), std::move(scenario));
}

bool X11Application::WaitForWindow(const std::string& title) const
{
    // The anchors keep "Mixer" from matching "Mixer 2".
    return fServer.Run({"xdotool", "search", "--sync", "--name", "^" + title + "$"}) == 0;
}

bool X11Application::Screenshot(const std::string& title, const std::string& name) const
{
    const std::string dump = fSettings / (name + ".xwd");
    // The conversion runs only if the dump succeeded.
    return fServer.Run({"xwd", "-name", title, "-silent", "-out", dump}) == 0
        && fServer.Run({"convert", dump, testing_support::PicturePath(name + ".png")}) == 0;
}

bool X11Application::ScreenshotOfScreen(const std::string& name, const std::string& size) const
{
    const std::string dump = fSettings / (name + ".xwd");
    return fServer.Run({"xwd", "-root", "-silent", "-out", dump}) == 0
        && fServer.Run({"convert", dump, "-crop", size + "+0+0", testing_support::PicturePath(name + ".png")}) == 0;
}

bool CloseProgramWindow(UIWindowSDL* window, bool forced)
{
    // Converted while the window is alive; afterwards only the pointer is looked up.
    SDLWindowPort* port = window;
    PMessage request('_QRQ');
    if (forced)
        request.AddBool("quit", true);
    window->PostMessage(request);
    return WaitUntil([&] { return !IsValidWindow(port); });
}
