// A file list header on a test window that answers menus from a function, with helpers
// to find the controls of a column panel and to use them as a user would.
#pragma once

#include <string>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "files/FolderSettings.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UITextControl.h"

struct HeaderCalls {
    int32 columnsChanged = 0;
    int32 filterChanged = 0;
    std::vector<int32> sorted;
    std::vector<float> zooms;
};

// The header over settings (the fixture's own unless given) on a 400 x 300 choosing
// window; panels are laid out 860 pixels wide on a root of that size.
class ColumnPanelFixture {
public:
    explicit ColumnPanelFixture(FolderSettings* settings = nullptr);
    ~ColumnPanelFixture();
    ColumnPanelFixture(const ColumnPanelFixture&) = delete;
    ColumnPanelFixture& operator=(const ColumnPanelFixture&) = delete;

    // A plain new column (whatever defaults the program stores) with a head at the end.
    FileHeaders::FileHeader* addColumn(uint8 kind, const char* tagName = nullptr, uint16 tagType = 0);
    UIFileListHeader::HeadInfo* head(int32 index);
    // Adds the panel to the root and lays it out; the root owns it from then on.
    UIElement* place(UIElement* panel);
    std::vector<std::string> headNames() const;

    ChoosingWindow* window = new ChoosingWindow();
    UIElement* root = nullptr;
    FolderSettings ownSettings;
    FolderSettings* settings;
    UIFileListHeader* header = nullptr;
    HeaderCalls calls;
};

// Panel searches, in tree order.
template <class T> std::vector<T*> AllOf(UIElement* panel)
{
    std::vector<T*> found;
    panel->FindIf([&found](UIElement* element) {
        if (auto* typed = dynamic_cast<T*>(element))
            found.push_back(typed);
        return false;
    });
    return found;
}
UIButton* FindButton(UIElement* panel, const char* label);
UILabelGroup* FindRow(UIElement* panel, const char* label);
std::vector<std::string> RowLabels(UIElement* panel);
std::vector<UITextControl*> TextFields(UIElement* panel);
std::vector<UIMenuField*> PopUps(UIElement* panel);
template <class T> T* ControllerOf(UIElement* panel, const char* label)
{
    UILabelGroup* row = FindRow(panel, label);
    return row != nullptr ? dynamic_cast<T*>(row->ChildAt(0)) : nullptr;
}
std::vector<std::pair<std::string, int>> ChoicesOf(UIUniversalControllerT<unsigned char>* controller);

// As a user: types a text and ends the edit; flips a check box; picks a menu item (by
// index) of a pop-up after its menu was built for opening.
void TypeInto(UITextControl* field, const char* text);
void Toggle(UIButton* box);
void Choose(ChoosingWindow* window, UIMenuField* popUp, int32 index);
