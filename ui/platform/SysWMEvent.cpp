// Raw X11 events behind SDL_SYSWMEVENT.
#include "ui/platform/SysWMEvent.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

// Both functions check the event type, the message pointer and the subsystem, in that order,
// before they touch the X11 part of the message.
unsigned long SysWMEventWindow(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr
        || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    return event.syswm.msg->msg.x11.event.xany.window;
}

const void* SysWMXEvent(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr
        || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return nullptr;
    // Points into SDL's own message: valid only while that message lives.
    return &event.syswm.msg->msg.x11.event;
}
