// The batch rename tool: a pattern field with its token help, a preview of the first new
// names and the button that renames every selected row of a file list as one undo step.
#pragma once

#include "core/PString.h"

class UIElement;
class UIFileListHeader;
class UIList;

// The tool's root element. With closeLayer the tool closes the layer that holds it once it
// has renamed; the header, when given, hears of the renaming through onFilesRenamed. The
// multi-row layout puts the field, the token line and the buttons on rows of their own.
UIElement* PrepareRenameMultipleFiles(UIList* list, bool closeLayer, UIFileListHeader* header,
    const char* label, bool multiRow);

// The pattern every tool offers until the program ends ("{name}.{ext}" at first); each
// change of a tool's field stores it. Any thread.
PString RememberedRenamePattern();
void SetRememberedRenamePattern(const PString& pattern);
