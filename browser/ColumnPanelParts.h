// Pieces the column panels of the file list header share: their titles, gaps and
// separators, icon buttons and text widths in the default font.
#pragma once

#include "core/Types.h"
#include "ui/widgets/UIButton.h"

class UIElement;

// The panel's title in the small font and the label colour; text is markup.
UIElement* NewPanelTitle(const char* text);
// An empty element of that height.
UIElement* NewPanelGap(float height);
// A horizontal element of that width, for indenting the next element of a row.
UIElement* NewPanelIndent(float width);
UIElement* NewPanelSeparator();
// A vertical (2) or horizontal (1) group without spacing.
UIElement* NewPanelGroup(int32 kind, const char* name);
// An icon button without face, highlighted round under the mouse; size in pixels.
UIButton* NewPanelIconButton(int32 code, const char* helpText, int32 size, uint32 colour, UIButtonHandler handler);
