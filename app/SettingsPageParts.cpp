// The shared pieces of the settings pages.
#include "app/SettingsPageParts.h"

#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"

namespace {

constexpr uint32 kWindowBackground = 0xf00000;
constexpr uint32 kHoverToken = 0xa30000;
constexpr int32 kCollapseIcon = 'lsv^';
constexpr int32 kExpandIcon = 'ls^v';

UIButton* newListButton(const char* label, int32 icon, const char* help, UIList* list, bool expand)
{
    // Three quarters of the default line height, cut to a whole number: a height of 21 gives 15,
    // and the highlight below then gets 15 / 2 = 7.
    const int32 size = int32(0.75f * FontManager::Get()->LineHeight(nullptr, nullptr));
    // The handler keeps the bare list pointer, so the list must outlive every click on the button.
    auto* button = new UIButton(label, [list, expand](UIButton*) {
        if (expand)
            list->ExpandAll();
        else
            list->CollapseAll();
    });
    button->SetIconButton(icon, icon, true, help, size, 0.8f, 0, 0);
    button->SetRoundHighlight(kHoverToken, size / 2, false);
    button->FixSizeToPreferred();
    return button;
}

} // namespace

UIColorBox* NewSettingsPageRoot(float margin)
{
    auto* root = new UIColorBox(kWindowBackground, 0);
    root->SetGroupType(2);
    root->SetMargins(margin, margin, margin, margin);
    return root;
}

UIElement* NewCollapseExpandRow(UIList* list)
{
    auto* row = new UIElement(1, "collapse_expand", 0, 0);
    row->AddChild(newListButton("collapse_all_button_", kCollapseIcon, "Collapse All", list, false));
    row->AddChild(newListButton("expand_all_button_", kExpandIcon, "Expand All", list, true));
    // The filler may grow to 64000 wide, so it takes the spare width and the two buttons keep
    // their preferred size.
    row->AddChild(new UIElement(PRect(0, 0, 1, 1), "filler", 0, 1, 64000, 1, 1, 1, 0));
    return row;
}

UIList* NewSettingsList(uint32 options, float minWidth, float minHeight, UIElement** scroller)
{
    auto* list = new UIList(options);
    float a, maxWidth, b, maxHeight, weight, ortho;
    // SetSizeLimits takes all six values, so the list's own weight and ortho are read first and
    // handed back; the four old limits are dropped.
    list->GetSizeLimits(&a, &maxWidth, &b, &maxHeight, &weight, &ortho);
    list->SetSizeLimits(minWidth, 64000, minHeight, 64000, weight, ortho);
    auto* group = new UIScrollGroup(0, "prefscroller", 0, 2, list, nullptr);
    if (UIScrollbar* bar = group->ScrollBar(true))
        bar->SetMetrics(23, 0, 0);
    *scroller = group;
    // The caller adds the scroller to its page, not this list, which already sits inside it.
    return list;
}

UIColorBox* NewSectionListPage(uint32 listOptions, float minHeight, UIList** list)
{
    UIColorBox* root = NewSettingsPageRoot(8);
    UIElement* scroller = nullptr;
    *list = NewSettingsList(listOptions, 400, minHeight, &scroller);
    // The list is made before this row because the buttons capture it, though the row stands above
    // it.
    root->AddChild(NewCollapseExpandRow(*list));
    root->AddChild(scroller);
    return root;
}

UIListItem* AddSettingsSection(UIList* list, const char* title, int32* expandedState)
{
    PFont* bold = FontManager::Get()->BoldFont();
    UIListItem* section = list->AddTextItem(title, -1, nullptr, bold);
    if (bold != nullptr)
        bold->Release();
    section->SetSelectable(false);
    // The row keeps the address, not the value, so the integer must live as long as the section.
    section->boundExpandedFlag = expandedState;
    return section;
}

void ApplySectionState(UIList* list, UIListItem* section)
{
    // Zero collapses the section and any other value expands it; a section without a bound state
    // stays as it is.
    if (section->boundExpandedFlag != nullptr)
        list->SetItemExpanded(section, *section->boundExpandedFlag != 0);
}

UIListItem* AddSettingsRow(UIList* list, UIListItem* section, UIElement* element)
{
    UIListItem* row = list->AddElementItem(element, -1, section);
    row->SetSelectable(false);
    return row;
}

UIElement* NewSettingsSpacer(float width, float height)
{
    // Minimum and maximum are equal and the weights zero, so a 10 by 4 spacer stays 10 by 4.
    return new UIElement(PRect(0, 0, width, height), "spacer", 0, width, width, height, height, 0, 0);
}
