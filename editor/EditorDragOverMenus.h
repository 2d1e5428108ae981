// What the top bar's panels share: entries a drag can rest on to open their folder, after
// which the panel gets out of the drag's way.
#pragma once

#include "core/Types.h"

class PlimoEditor;
class UIButton;
class UIElement;

// The preference "drag_over_menus_wait": how long a drag rests on an entry before it acts.
int64 MenuDragHoverDelay(PlimoEditor& editor);
// 200 ms from now, on an "async" thread, closes the window's top transient layer (the
// panel) while the editor and its window still live.
void CloseMenuAfterDragHover(PlimoEditor& editor);
// A flat entry button of a panel; label is markup.
UIButton* NewMenuEntry(const char* label, const char* helpText);
