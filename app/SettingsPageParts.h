// Pieces the pages of the settings view share: the page's background, the Collapse All
// and Expand All buttons over its list, the list in its scroller, section rows whose
// expanded state lives in a preference, and text measured in the default font.
#pragma once

#include "core/Types.h"

class UIButton;
class UIColorBox;
class UIElement;
class UIList;
class UIListItem;

// The page's root: the window background colour, a vertical group with the margins.
UIColorBox* NewSettingsPageRoot(float margin);
// The row of the two icon buttons that collapse and expand every section of the list.
UIElement* NewCollapseExpandRow(UIList* list);
// A list (at least that size) in the scroller named "prefscroller" with a vertical bar.
UIList* NewSettingsList(uint32 options, float minWidth, float minHeight, UIElement** scroller);
// A page of sections: the root (margins 8), the collapse and expand buttons, and the list
// (at least 400 wide and minHeight high) in its scroller.
UIColorBox* NewSectionListPage(uint32 listOptions, float minHeight, UIList** list);
// A section row in the bold font, not selectable; expandedState (may be null) keeps its
// expanded state. Call ApplySectionState once its rows are added.
UIListItem* AddSettingsSection(UIList* list, const char* title, int32* expandedState);
void ApplySectionState(UIList* list, UIListItem* section);
// A row under the section holding the element.
UIListItem* AddSettingsRow(UIList* list, UIListItem* section, UIElement* element);
// An element of fixed width (a spacer in a row).
UIElement* NewSettingsSpacer(float width, float height);
