// The mouse pointer's shape, set from any thread: only the main thread calls SDL's cursor
// functions, other threads send it a window user event. Also the widget layer's globals
// that the program entry resets.
#pragma once
#include "core/Types.h"

class UIWindowBase;

// Cursor kinds: 0 arrow, 1 west-east sizing, 2 north-south sizing, 3 four-way move,
// 4 pencil, 5 wait, 6 hand, 7 eraser, 8 text beam, 9 scissors, 10 glue tube, 11 play.
enum : int32 { kCursorKindCount = 12 };

// Remembers the kind as the window's cursor kind (window may be null) and shows it. On the
// main thread at once (the cursor that was current is saved first; kinds outside 0..11
// change nothing else); elsewhere through the window's user event, or through the
// application's main-thread tasks when there is no SDL window to address.
void SetMouseCursor(int32 kind, UIWindowBase* window);
// Shows the cursor saved by the last SetMouseCursor on the main thread again.
void RefreshMouseCursor(UIWindowBase* window);

// Main thread, for the window user event of another thread's RefreshMouseCursor.
void ShowSavedCursor(void* cursor);

// Set the saved cursor and the cursors of kinds 0 to 8 to none without freeing them
// (SDL frees its cursors when it quits). InitWidgetGlobals answers 0; the program starts
// only on that answer.
int32 InitWidgetGlobals();
void ClearWidgetGlobals();
