// The platform side of drags on SDL: the main loop hands every event to the running drag
// first, which takes the pointer, the keys and, on X11, the XDND traffic of other programs.
#pragma once

union SDL_Event;

// Main thread. True when the running drag took the event (nothing else must see it).
bool DragSessionTakesEvent(const SDL_Event& event);
