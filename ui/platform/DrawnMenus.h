// Pop-up menus drawn by the program in borderless SDL pop-up windows. While one is open
// the main loop hands it every event first: it takes the pointer and the keys (an SDL
// pop-up window gets no keyboard focus on X11, so the keys come from the parent window)
// for its whole modal run, ahead of the window's queued presses and '_KYD'.
#pragma once

union SDL_Event;

// Main thread. True when the open menu took the event (nothing else must see it).
bool DrawnMenuTakesEvent(const SDL_Event& event);
// Makes the drawn menus the process's menu provider.
void InstallDrawnMenus();
