// What the main thread needs of a raw X11 event that SDL hands over, kept apart because
// the X11 headers define names (Status, None, Bool) that clash with ours.
#pragma once

union SDL_Event;

// The X11 window an SDL_SYSWMEVENT is for; 0 when it carries no X11 event.
unsigned long SysWMEventWindow(const SDL_Event& event);
// The raw X11 event (an XEvent) behind an SDL_SYSWMEVENT, or null.
const void* SysWMXEvent(const SDL_Event& event);
