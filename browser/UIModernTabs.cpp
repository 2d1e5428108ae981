// The tab strip's construction, its tab records and buttons: adding, selecting, removing
// and relabelling tabs.
#include "browser/UIModernTabs.h"

#include <cmath>

#include "browser/BrowserPreferences.h"
#include "core/AsyncJob.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/platform/MouseCursor.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Keeps one record per tab in fTabs and one button per tab in the container; a tab's index is its
// place in fTabs. Handlers look their button up when they run, because indexes shift as tabs go,
// and then call SelectTab, RemoveTab or one of the owner's callbacks. SelectTab leaves a single
// tab unhidden and shows its element, through stackView when there is one and directly otherwise.
// Changes to a label size the button again and then call LayoutTabs. Methods that take the window
// lock call each other while holding it, so the lock has to allow nesting.
constexpr uint64 kTabButtonOptions = 0x4021;
constexpr uint32 kHighlightToken = 0xa30000;
constexpr uint32 kSmallIconToken = 0xff0000;

// The container holds the tab buttons without arranging them: the strip places each one.
class TabContainer : public UIElement {
public:
    TabContainer() : UIElement(1, "tab_container", 0, 0) { SetSpacing(0); }
    bool Layout(float, float) override { return false; }
    void CalculateLimits() override
    {
        const float height = FontManager::Get()->LineHeight(nullptr, nullptr);
        // One text line high and 64 wide by preference, whatever the number of tabs, so adding
        // tabs does not make the strip ask for more room.
        SetSizeLimits(64, 64000, height, height, 0, 0);
        SetPreferredSize(64, height);
    }
};

} // namespace

float UIModernTabs::lineHeight()
{
    return FontManager::Get()->LineHeight(nullptr, nullptr);
}

// "/home/music" becomes "music". The root is returned whole, since nothing follows its slash and
// the label would be empty.
PString UIModernTabs::FolderLabel(const PString& title)
{
    if (title.Equals("/"))
        return title;
    return title.AfterLastChar('/');
}

// The container and both scroll buttons are made in every case, the new-tab button only when its
// flag is set, so fNewTabButton can stay null and its users must test for that.
UIModernTabs::UIModernTabs(int32 flags)
    : UIElement(1, "modern_tabs", 0, 0), runAsync(RunAsyncJob), fFlags(flags),
      fAnchor(std::make_shared<Anchor>())
{
    // The anchor is shared and can outlive the strip. The destructor clears this pointer, so a
    // holder of the anchor can tell that the strip is gone.
    fAnchor->strip = this;
    SetFlags(Flags() | UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS
        | UI_SHOW_HELP_TEXT | UI_WILL_DRAW);
    SetSpacing(0);
    const float height = lineHeight();
    SetSizeLimits(64, 64000, height, height, 0, 0);

    fContainer = new TabContainer();
    AddChild(fContainer);

    if ((flags & TABS_NEW_TAB_BUTTON) != 0) {
        fNewTabButton = makeIconButton('add+', true, "Open new tab", 0x320000);
        if ((flags & TABS_NEW_TAB_BUTTON_OPTIONS) != 0)
            fNewTabButton->SetFlags(fNewTabButton->Flags() + 0x3001000);
        // The callback is tested at the click, not here, so the owner may set it after
        // construction.
        fNewTabButton->SetHandler([this](UIButton* button) {
            if (onNewTabClicked)
                onNewTabClicked(this, button, button->LastButtons(), button->LastModifiers());
        });
        if ((flags & TABS_NEW_TAB_ON_DRAG_HOVER) != 0) {
            // The wait is read once; a later change of the preference does not reach a button that
            // already exists.
            fNewTabButton->SetDragHoverHandler(GetBrowserPreferences().dragOverMenusWait.load(),
                [this](UIButton* button) {
                    if (onNewTabClicked)
                        onNewTabClicked(this, button, button->LastButtons(), button->LastModifiers());
                });
        }
        AddChild(fNewTabButton);
    }
    fScrollLeftButton = makeIconButton('lst<', false, "Scroll tabs left", 0x330000);
    fScrollLeftButton->SetHandler([this](UIButton* button) { scrollButtonClicked(button, true); });
    AddChild(fScrollLeftButton);
    fScrollRightButton = makeIconButton('lst>', false, "Scroll tabs right", 0x330000);
    fScrollRightButton->SetHandler([this](UIButton* button) { scrollButtonClicked(button, false); });
    AddChild(fScrollRightButton);
}

UIModernTabs::~UIModernTabs()
{
    fAnchor->strip = nullptr;
}

// The button is returned without a parent, and the caller has to add it. Colour 0 is passed unless
// TABS_COLOR_ICONS is set, whereas makeSmallButton looks its colour up in every case.
UIButton* UIModernTabs::makeIconButton(int32 icon, bool momentary, const char* help, uint32 token)
{
    const uint32 colour = (fFlags & TABS_COLOR_ICONS) != 0 ? UIColorManager::Get()->GetColor(token) : 0;
    auto* button = new UIButton("", nullptr);
    button->SetIconButton(icon, icon, momentary, help, -1, 1.0f, colour, 0);
    button->SetRoundHighlight(kHighlightToken, int32(std::floor(0.5f * lineHeight())), false);
    return button;
}

UIButton* UIModernTabs::makeSmallButton(int32 icon, const char* help)
{
    // The icon size follows the text: a line height of 21 gives 14, and the highlight below gets
    // 7.
    const int32 size = int32(std::floor(0.7f * lineHeight()));
    auto* button = new UIButton("", nullptr);
    button->SetIconButton(icon, icon, true, help, size, 1.0f, UIColorManager::Get()->GetColor(kSmallIconToken), 0);
    button->SetRoundHighlight(kHighlightToken, int32(std::floor(0.5f * float(size))), false);
    button->SetFaceColor(0);
    return button;
}

// Fits a tab's button to its present label and paddings. A maxWidth of 0 sets no cap; with 200, a
// button that prefers 260 becomes 200 wide. Call it after each change of label or padding, and
// LayoutTabs after that.
void UIModernTabs::sizeTabButton(UIButton* button, float maxWidth)
{
    button->ResetPreferredSize();
    float width = 0, height = 0;
    button->GetPreferredSize(&width, &height);
    if (maxWidth > 0 && width > maxWidth)
        width = maxWidth;
    float minWidth = 0, maxW = 0, minHeight = 0, maxHeight = 0;
    button->GetSizeLimits(&minWidth, &maxW, &minHeight, &maxHeight, nullptr, nullptr);
    // A minimum above the cap would contradict the width chosen, so it is lowered to the cap.
    if (maxWidth > 0 && minWidth > maxWidth)
        button->SetSizeLimits(maxWidth, maxW, minHeight, maxHeight, 0, 0);
    button->SetPreferredSize(width, height);
    // The frame starts at the origin and is not the tab's place in the strip. AddTab measures from
    // it when it places the small buttons inside the tab.
    button->SetFrame(PRect(0, 0, width, height));
}

// Builds record and button completely before either joins the strip, then selects the new tab or
// hides its element. The title is stored whole even when the label shows just the last folder
// name.
void UIModernTabs::AddTab(const char* title, UIElement* element, void* userPointer, bool select,
    bool parentButton, int32 maxWidth, uint32 idBit, bool fullTitle)
{
    UIWindowLocker locker(Window());
    auto* tab = new TabInfo();
    tab->title.SetTo(title);
    tab->hidden = fTabs.Count() > 0;
    tab->showParentButton = parentButton;
    tab->element = element;
    tab->userPointer = userPointer;
    tab->idBit = idBit;
    // Kept in the record so that later relabelling applies the same cap; 0 means none.
    tab->maxWidth = maxWidth > 0 ? float(maxWidth) : 0;

    const float line = lineHeight();
    const PString label = fullTitle ? tab->title : FolderLabel(tab->title);
    // Labels are rich text, so a title holding something like "[b]" has to be escaped to appear as
    // written.
    auto* button = new UIButton(RichText::Escape(label.String()).String(), nullptr);
    tab->button = button;
    button->SetSizeLimits(-1, -1, -1, -1, 0, 0);
    button->SetFlags(kTabButtonOptions | ((fFlags & TABS_DRAGGABLE) != 0 ? uint64(BUTTON_DRAG_SOURCE) : 0));
    // The qualified calls reach the element's own flags; the button's SetFlags above takes button
    // options.
    button->UIElement::SetFlags(button->UIElement::Flags() | UI_RADIO_BUTTON);
    button->ClearLayoutRules();
    button->FixHeightToPreferred();
    if (maxWidth > 0)
        button->SetLayoutRule(UI_SET_MAXW, float(maxWidth));
    button->SetLabelWrapMode(1);
    button->SetKind(BUTTON_KIND_PUSH);
    button->SetFaceColor(0xe00000);
    button->SetFaceColor2(0xc00000);
    button->SetFaceColor3(0);
    button->SetEdge(0, -1, -1);
    button->SetSelectedEdge(0, -1, -1);
    // Room around the label, widened further down by the width of a parent button. With a line
    // height of 20 it starts at 30 and the label at 10; a parent button 14 wide makes that 44 and
    // 24.
    float padding = std::floor(1.5f * line);
    button->SetPaddings(-1, padding);
    button->SetLabelX(std::floor(0.5f * line));
    button->SetHelpText(RichText::Escape(tab->title.String()));

    button->SetHandler([this](UIButton* clicked) {
        // Looked up at the click: an index captured when the tab was added would be wrong once an
        // earlier tab is removed or the tabs are reordered.
        const int32 index = indexOfButton(clicked);
        if (index >= 0)
            SelectTab(index);
    });
    if ((fFlags & TABS_DRAGGABLE) != 0) {
        button->SetDragStartHandler([this](UIButton* dragged, PPoint start) {
            DragHead(dragged, start);
            // Told after DragHead has returned, so the owner sees the order that the drag left.
            if (onTabsReordered)
                onTabsReordered(this);
            Invalidate();
        });
    }
    if ((fFlags & TABS_SELECT_ON_DRAG_HOVER) != 0) {
        button->SetDragHoverHandler(GetBrowserPreferences().dragOverMenusWait.load(),
            [this](UIButton* hovered) { hoverSelect(hovered); });
    }
    // Sized here because the small buttons below are placed from this frame, and once more after
    // them because the parent button changes the paddings.
    sizeTabButton(button, float(maxWidth));

    const float smallOffset = std::floor(0.3f * line);
    // This is the one place that makes a parent button; ShowParentButton later changes just the
    // record's flag.
    if ((fFlags & TABS_PARENT_BUTTONS) != 0 && parentButton) {
        UIButton* parent = makeSmallButton('^up!', "Open parent folder");
        tab->parentButton = parent;
        parent->SetHandler([this](UIButton* small) {
            const int32 index = indexOfSmallButton(small);
            if (index >= 0 && onParentFolder)
                onParentFolder(this, index);
        });
        const int64 delay = GetBrowserPreferences().dragOverMenusWait.load();
        parent->SetDragHoverHandler(delay, [this](UIButton* small) {
            const int32 index = indexOfSmallButton(small);
            if (index >= 0 && onParentFolderDragHover)
                onParentFolderDragHover(this, index);
        });
        // The period is twice the wait: 500 gives 1000.
        parent->SetDragHoverPeriod(2 * delay);
        button->AddChild(parent);
        parent->ResetPreferredSize();
        float width = 0, height = 0;
        parent->GetPreferredSize(&width, &height);
        const PRect tabFrame = button->Frame();
        // Centred, with a half pixel rounded up: heights 20 and 13 give 3.5 + 0.6, so 4, while 20
        // and 14 give 3.
        const float y = std::floor((tabFrame.Height() - height) * 0.5f + 0.6f);
        parent->SetFrame(PRect(smallOffset, y, smallOffset + width, y + height));
        button->SetLabelX(std::floor(width + 0.5f * line));
        padding += width;
        button->SetPaddings(-1, padding);
    }
    if ((fFlags & TABS_CLOSE_BUTTONS) != 0) {
        UIButton* close = makeSmallButton('clea', "Close tab");
        tab->closeButton = close;
        close->SetHandler([this](UIButton* small) {
            const int32 index = indexOfSmallButton(small);
            if (index < 0)
                return;
            // The owner is told while the tab is still in place. The same index is used right
            // after, so the callback must not shift the tabs.
            if (onCloseTab)
                onCloseTab(this, index);
            RemoveTab(index);
        });
        button->AddChild(close);
        close->ResetPreferredSize();
        float width = 0, height = 0;
        close->GetPreferredSize(&width, &height);
        const PRect tabFrame = button->Frame();
        // Measured from the right edge: in a tab 120 wide, a button of 14 with an offset of 6
        // starts at 100, and the label's right margin becomes 20.
        const float x = tabFrame.right - width - smallOffset;
        const float y = std::floor((tabFrame.Height() - height) * 0.5f + 0.6f);
        close->SetFrame(PRect(x, y, x + width, y + height));
        button->SetLabelRightMargin(tabFrame.Width() - x);
    }
    sizeTabButton(button, float(maxWidth));

    fTabs.Add(tab);
    fContainer->AddChild(button);
    if (select) {
        SelectTab(fTabs.Count() - 1);
    } else {
        if (element != nullptr && !element->IsHidden(element->Parent()))
            element->Hide();
        // Set even for the first tab, so a strip filled without selecting has no current tab and
        // CurrentTab gives -1.
        tab->hidden = true;
        LayoutTabs(-1);
    }
}

// Can be called with an index outside the range: with three tabs, 7 selects the last and -1 the
// first. An empty strip is left as it is, without a notification.
void UIModernTabs::SelectTab(int32 index)
{
    UIWindowLocker locker(Window());
    const int32 count = fTabs.Count();
    if (count == 0)
        return;
    index = index < 0 ? 0 : (index >= count ? count - 1 : index);
    for (int32 i = 0; i < count; i++) {
        TabInfo* tab = fTabs.ItemAt(i);
        const bool selected = i == index;
        tab->hidden = !selected;
        // With a stack view, showing the element is left to it. Otherwise Show and Hide are called
        // only where the state differs, so selecting the same tab twice does not repeat them.
        if (stackView == nullptr && tab->element != nullptr) {
            const bool elementHidden = tab->element->IsHidden(tab->element->Parent());
            if (selected && elementHidden)
                tab->element->Show();
            else if (!selected && !elementHidden)
                tab->element->Hide();
        }
        tab->button->SetValue(selected ? 1 : 0);
    }
    if (stackView != nullptr)
        stackView->ShowElement(fTabs.ItemAt(index)->element);
    // Called under the window lock and on every selection, even of the tab already current.
    // Records, buttons and elements are up to date by then, so CurrentTab already gives the new
    // index.
    if (onTabSelected)
        onTabSelected(this, index);
    // The notification may have closed tabs; the selection then moves to the last one.
    if (index < fTabs.Count())
        LayoutTabs(index);
    else
        SelectTab(fTabs.Count() - 1);
}

// An index without a tab does nothing. Button and element are removed first, because the record
// that names them leaves the list after that.
void UIModernTabs::RemoveTab(int32 index)
{
    UIWindowLocker locker(Window());
    TabInfo* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return;
    fContainer->RemoveChild(tab->button, true);
    if (stackView != nullptr)
        stackView->RemoveElement(tab->element);
    else if (tab->element != nullptr && tab->element->Parent() != nullptr)
        tab->element->Parent()->RemoveChild(tab->element, true);
    fTabs.RemoveItemAt(index);
    // The tab that moved into the freed place is selected, or the one before it when the last was
    // removed. Of A, B and C, removing B selects C at index 1, and removing C selects B. This
    // happens whether or not the removed tab was the current one.
    if (index < fTabs.Count())
        SelectTab(index);
    else if (index > 0)
        SelectTab(index - 1);
    else
        LayoutTabs(-1);
}

// Only a stack view's elements go along with the buttons; without one, the elements stay with
// their parents. onTabSelected is not called.
void UIModernTabs::RemoveAllTabs()
{
    fTabs.MakeEmpty();
    fContainer->RemoveAllChildren(true, true);
    if (stackView != nullptr)
        stackView->RemoveAllChildren(true, true);
}

// Derived from the records' hidden flags rather than stored, so code that changes those flags
// changes the current tab.
int32 UIModernTabs::CurrentTab() const
{
    for (int32 i = 0; i < fTabs.Count(); i++) {
        if (!fTabs.ItemAt(i)->hidden)
            return i;
    }
    return -1;
}

// Null stands both for an index without a tab and for a tab added with a null pointer.
void* UIModernTabs::TabPointerAt(int32 index) const
{
    const TabInfo* tab = fTabs.ItemAt(index);
    return tab != nullptr ? tab->userPointer : nullptr;
}

UIElement* UIModernTabs::TabElementAt(int32 index) const
{
    const TabInfo* tab = fTabs.ItemAt(index);
    return tab != nullptr ? tab->element : nullptr;
}

// The owner's pointer serves as the key for SetTabTitle and ShowParentButton. If two tabs share
// one, the lower index is found.
int32 UIModernTabs::FindTabIndexWithPointer(void* userPointer) const
{
    for (int32 i = 0; i < fTabs.Count(); i++) {
        if (fTabs.ItemAt(i)->userPointer == userPointer)
            return i;
    }
    return -1;
}

int32 UIModernTabs::indexOfButton(const UIButton* button) const
{
    for (int32 i = 0; i < fTabs.Count(); i++) {
        if (fTabs.ItemAt(i)->button == button)
            return i;
    }
    return -1;
}

// Parent and close buttons are children of their tab's button, so the parent leads to the tab. If
// the parent is no button the cast gives null, which matches no tab and yields -1.
int32 UIModernTabs::indexOfSmallButton(const UIButton* small) const
{
    return indexOfButton(dynamic_cast<const UIButton*>(small->Parent()));
}

void UIModernTabs::SetTabTitle(void* userPointer, const char* title)
{
    UIWindowLocker locker(Window());
    const int32 index = FindTabIndexWithPointer(userPointer);
    if (index < 0)
        return;
    TabInfo* tab = fTabs.ItemAt(index);
    tab->title.SetTo(title);
    const PString escaped = RichText::Escape(tab->title.String());
    tab->button->SetLabel(escaped, true);
    tab->button->SetHelpText(escaped);
    // The new label changes the preferred width, so the cap from the record has to be applied
    // again.
    sizeTabButton(tab->button, tab->maxWidth);
    LayoutTabs(-1);
}

void UIModernTabs::ShowParentButton(void* userPointer, bool show)
{
    UIWindowLocker locker(Window());
    const int32 index = FindTabIndexWithPointer(userPointer);
    if (index < 0)
        return;
    TabInfo* tab = fTabs.ItemAt(index);
    tab->showParentButton = show;
    sizeTabButton(tab->button, tab->maxWidth);
    LayoutTabs(-1);
}

void UIModernTabs::ShowFullPaths(bool full)
{
    UIWindowLocker locker(Window());
    for (int32 i = 0; i < fTabs.Count(); i++) {
        TabInfo* tab = fTabs.ItemAt(i);
        // Only the label changes; the help text goes on showing the whole title.
        const PString label = full ? tab->title : FolderLabel(tab->title);
        tab->button->SetLabel(RichText::Escape(label.String()), true);
        sizeTabButton(tab->button, tab->maxWidth);
    }
    LayoutTabs(-1);
}

// Stops at the last tab instead of wrapping round. When tabs exist but none is current, it selects
// the first.
void UIModernTabs::NextTab()
{
    const int32 current = CurrentTab();
    if (fTabs.Count() == 0 || current == fTabs.Count() - 1)
        return;
    SelectTab(current < 0 ? 0 : current + 1);
}

void UIModernTabs::PreviousTab()
{
    const int32 current = CurrentTab();
    // Covers both the first tab and -1 for no current tab.
    if (current <= 0)
        return;
    SelectTab(current - 1);
}

// Gives the lowest bit that no tab holds: with 1, 2 and 8 in use the result is 4. Once all 32 are
// taken it returns 1, which is then shared, so the result is unique only up to 32 tabs.
uint32 UIModernTabs::FreeTabBit() const
{
    uint32 used = 0;
    for (int32 i = 0; i < fTabs.Count(); i++)
        used |= fTabs.ItemAt(i)->idBit;
    for (int32 n = 0; n < 32; n++) {
        if ((used & (1u << n)) == 0)
            return 1u << n;
    }
    return 1;
}

void UIModernTabs::SetTabIdBit(int32 index, uint32 idBit)
{
    TabInfo* tab = fTabs.ItemAt(index);
    if (tab != nullptr)
        tab->idBit = idBit;
}

PRect UIModernTabs::NewTabButtonFrame() const
{
    if (fNewTabButton != nullptr)
        return fNewTabButton->Frame();
    // Without the button, a stretch 20 wide at the right end stands in for it: a strip ending at
    // 300 gives 280 to 300.
    return PRect(fFrame.right - 20, fFrame.top, fFrame.right, fFrame.bottom);
}

// A press on the strip itself does nothing; the buttons act through their own handlers.
void UIModernTabs::MouseDown(PPoint, uint32, int32, uint32)
{
}

void UIModernTabs::MouseWheel(PPoint, float, uint32)
{
}

void UIModernTabs::HelpTextAt(PPoint)
{
}

void UIModernTabs::MouseMoved(PPoint point, UITransitMode transit, PMessage*)
{
    if (!IsEnabled())
        return;
    const bool before = fMouseInside;
    if (transit == UI_EXITED) {
        // The cursor is put back on leaving, except during a tab drag, which can carry the pointer
        // outside the strip.
        fMouseInside = false;
        if (!fDragging)
            SetMouseCursor(0, Window());
    } else {
        fMouseInside = fFrame.Contains(point);
    }
    // Redrawn only when the pointer crosses the edge, not on each move inside.
    if (before != fMouseInside)
        Invalidate();
}
