// The X11 side of an SDL window, kept apart from the X11 headers' macros.
#pragma once

struct SDL_Window;

// The X11 window id, or 0 (another video driver, or the query failed).
unsigned long X11WindowOf(SDL_Window* window);
// SDL's X11 connection (a Display*) behind the window, or null.
void* X11DisplayOf(SDL_Window* window);
// Where the window's client area lies on the screen once it is shown there: for an X11
// window, as the server has it (SDL reports the position it asked for until the window
// manager's move reaches it), false until the window manager has mapped it.
bool ShownWindowOrigin(SDL_Window* window, int& x, int& y);
// Sets the X11 window class (WM_CLASS) where the window is an X11 one.
void SetNativeWindowClass(SDL_Window* window, const char* className);
// The class of the program's windows: the product's name, by which desktop files and
// window managers match them.
inline constexpr const char* kProgramWindowClass = "Plimo";
