// UITabView: tabs and pages, the tab buttons and their cached bitmaps, arranging the strip,
// laying out and selecting pages, limits, drawing, presses and the window's hit test.
#include "ui/widgets/UITabView.h"

#include <algorithm>
#include <cstring>

#include "core/PMutex.h"
#include "draw/ColorBlend.h"
#include "draw/DrawList.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// These two are looked up like colours but yield a small strength, 1 and 2 when there is no colour
// manager. MakeTabButton turns it into a highlight.
constexpr uint32 kUnselectedShading = 0xEEFFFF;
constexpr uint32 kSelectedShading = 0xEFFFFF;

// Registered for the whole window system, so it also gets other kinds of element, for which it
// answers true.
bool layeredHitTest(UIElement* element, PPoint point)
{
    auto* view = dynamic_cast<UITabView*>(element);
    return view == nullptr || view->LayeredElementHitTest(point);
}

PMutex* lockOf(const UIElement* element)
{
    return element->Window() != nullptr ? element->Window()->WindowLock() : nullptr;
}

} // namespace

// Button and bitmap go together, because the bitmap is a picture of the button. The next
// ArrangeTabs makes again what it finds missing. Calling this twice does no harm, as the pointers
// are nulled and deleting null is allowed.
void UITabRecord::DropButton()
{
    delete button;
    button = nullptr;
    delete bitmap;
    bitmap = nullptr;
}

UITabView::UITabView(uint32 options)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW, 1,
          64000, 1, 64000, 0, 0),
      fOptions(options)
{
    SetGroupType(kGroupKind);
    // The hook is static and takes the same function from each view, so setting it again changes
    // nothing.
    UIWindowBase::SetLayeredElementHitTest(&layeredHitTest);
}

// Frees the records with their buttons and bitmaps. The pages are not deleted here.
UITabView::~UITabView()
{
    for (UITabRecord* tab : fTabs) {
        tab->DropButton();
        delete tab;
    }
}

uint32 UITabView::resolved(uint32 value) const
{
    UIColorManager* manager = UIColorManager::Get();
    if (manager != nullptr)
        return manager->GetColor(value);
    // Without a manager, known tokens get fixed values and anything else is returned as it is, so
    // a plain colour passes through.
    switch (value) {
    case 0xe00000: return 0xff505050;
    case 0xe10000: return 0xff089efd;
    case 0xe20000: return 0xffe6e6e6;
    case 0xe30000: return 0xff000000;
    case 0xf00000: return 0xff1f1f1f;
    case kUnselectedShading: return 1;
    case kSelectedShading: return 2;
    default: return value;
    }
}

// A new view is 1 by 1, so a wider frame tells that it has been given a real size. Adding tabs
// before that does not lay them out.
bool UITabView::inWindowWiderThanOne() const
{
    return Window() != nullptr && Frame().Width() > 1;
}

// Builds the drawing list for one tab and hands it to the caller; the record keeps it in button,
// and DropButton deletes it. A width or height of zero or less asks for the natural size, which is
// how ArrangeTabs measures the tabs.
DrawList* UITabView::MakeTabButton(UITabView* view, const char* title, float* advance,
    float width, float height, bool selected, UITabRecord* tab)
{
    // Custom colours show only while the tab is selected.
    const bool custom = selected && tab != nullptr && tab->customColors;
    const uint32 fill = view->resolved(selected
            ? (custom ? tab->customTabColor : view->fSelectedTabColor)
            : view->fTabColor);
    const uint32 text = view->resolved(selected
            ? (custom ? tab->customTextColor : view->fSelectedTabTextColor)
            : view->fTabTextColor);
    const uint32 shading = view->resolved(selected ? kSelectedShading : kUnselectedShading);
    uint32 top = fill;
    // Strengths 1 to 3 blend white into the top colour with 0x20, 0x40 or 0x60 in the top byte,
    // giving a gradient down to the fill. Other values leave the tab flat.
    if (shading >= 1 && shading <= 3)
        top = BlendColors(fill, (0x20u * shading) << 24 | 0xffffff);
    PFont* font = FontManager::Get()->GetFont("system", 0, 0, 0);
    // The size is known only after the title has been measured, so the real bounds are set at the
    // end and the items laid out then.
    auto* list = new DrawList(PRect(0, 0, -1, -1));
    list->AddItem(0, ANCHOR_START, 0, ANCHOR_START, 0, ANCHOR_END, 0, ANCHOR_END, top, fill, 0,
        1);
    list->AddTextItem(0, ANCHOR_CENTER, -1, ANCHOR_CENTER, text, title, font, 1);
    RichText measure(title, font, text);
    int32 tw = 0, th = 0;
    measure.Size(&tw, &th);
    const bool compact = (view->fOptions & TABVIEW_COMPACT) != 0;
    const float padding = compact ? 1 : 3;
    const float margin = UIScale(0.66f) - (compact ? 4 : 0);
    // A title 40 wide with a margin of 10 gives 40 + 20 + 8 = 68. The advance is 4 less, 64, so
    // the next tab overlaps this one by 4.
    const float w = width > 0 ? width : float(tw) + 2 * margin + 8;
    const float h = height > 0 ? height : float(th) + 2 * padding;
    *advance = w - 4;
    list->SetBounds(PRect(0, 0, w, h));
    list->LayoutItems();
    return list;
}

void UITabView::renderButton(UITabRecord* tab, float width, float height)
{
    // Dropping the old button also drops its bitmap, which makes ArrangeTabs paint the tab again
    // at the new size.
    tab->DropButton();
    const bool selected = fTabs.IndexOf(tab) == fCurrent;
    tab->button = fTabFactory(this, tab->title.String(), &tab->advance, width, height,
        selected, tab);
}

// Works in three passes: measure the tabs at their natural size, rebuild those that are too small
// for the common size, then place them and paint missing bitmaps. The last pass also brings the
// pages' visibility in line with fCurrent. Places are relative to the view's corner, and Draw and
// hitsTab add the frame's position.
void UITabView::ArrangeTabs(PRect rect)
{
    PMutexLocker lock(lockOf(this));
    fRowCount = 1;
    fRowHeight = 0;
    float widest = 0;
    for (UITabRecord* tab : fTabs) {
        if (tab->tabHidden)
            continue;
        if (tab->button == nullptr)
            renderButton(tab, -1, -1);
        const PRect bounds = tab->button->Bounds();
        fRowHeight = std::max(fRowHeight, bounds.Height());
        widest = std::max(widest, bounds.Width());
    }
    const bool equal = (fOptions & TABVIEW_EQUAL_WIDTHS) != 0;
    // The strip has one row height, so with tabs 24 and 28 high the first is built again at 28.
    // With equal widths, narrower tabs are stretched to the widest in the same way.
    for (UITabRecord* tab : fTabs) {
        if (tab->tabHidden || tab->button == nullptr)
            continue;
        const PRect bounds = tab->button->Bounds();
        if (bounds.Height() < fRowHeight || (equal && bounds.Width() < widest))
            renderButton(tab, equal ? widest : -1, fRowHeight);
    }
    float x = 0, y = 0;
    for (int32 i = 0; i < fTabs.Count(); i++) {
        UITabRecord* tab = fTabs.ItemAt(i);
        if (tab->button != nullptr) {
            const float width = tab->button->Bounds().Width();
            // The first tab never wraps, since that would leave an empty row above it when it is
            // wider than the view.
            if ((fOptions & TABVIEW_WRAP) != 0 && x + width > rect.Width() && i > 0) {
                fRowCount++;
                x = 0;
                y += fRowHeight;
            }
            // The place has the tab's full width although x moves on only by the advance, so
            // neighbours overlap.
            tab->place = PRect(x, y, x + width, y + fRowHeight);
            if (tab->bitmap == nullptr) {
                tab->bitmap = new PBitmap(PRect(0, 0, width, fRowHeight), 4);
                // Starting from zero leaves the pixels outside the tab's shape transparent, and
                // hitsTab relies on that to ignore them.
                PBitmap::FillRect(*tab->bitmap, tab->bitmap->Bounds(), 0, 0);
                tab->button->SetBounds(PRect(0, 0, width, fRowHeight));
                tab->button->LayoutItems();
                tab->button->Draw(tab->bitmap);
            }
        }
        // pageHidden records what was last done to the page, so Show and Hide are called only when
        // the state has to change.
        const bool current = i == fCurrent;
        if (current && tab->pageHidden) {
            tab->page->Show();
            tab->pageHidden = false;
        } else if (!current && !tab->pageHidden) {
            tab->page->Hide();
            tab->pageHidden = true;
        }
        if (tab->button != nullptr)
            x += tab->advance;
    }
}

void UITabView::LayoutPages(PRect rect)
{
    PMutexLocker lock(lockOf(this));
    // The tabs are arranged before the strip's height is asked for, because arranging sets the row
    // count and row height.
    ArrangeTabs(rect);
    const float strip = StripHeight();
    UIElement* page = PageAt(fCurrent);
    if (page != nullptr) {
        page->MoveTo(PPoint(rect.left, rect.top + strip), false);
        float width = rect.Width();
        // A view 300 by 200 with a strip of 24 leaves the page 300 by 176.
        float height = rect.Height() - strip;
        if (page->GroupType() != 0) {
            bool again = page->Layout(width, height);
            // Repeats while the page asks for it, at most ten times, with a size clamped to its
            // latest limits.
            for (int32 round = 0; again && round < 10; round++) {
                page->CalculateLimits();
                float minW, maxW, minH, maxH;
                page->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
                // The inner max keeps the upper bound from falling below the lower one, which
                // std::clamp requires, so the minimum wins when the two conflict.
                width = std::clamp(width, minW, std::max(minW, maxW));
                height = std::clamp(height, minH, std::max(minH, maxH));
                again = page->Layout(width, height);
            }
        }
        // Whatever size the rounds arrived at, the page finally fills the area under the strip.
        page->ResizeTo(rect.Width(), rect.Height() - strip, false);
    }
    Invalidate();
}

// Keeps the frame's corner and uses only the new size. It returns false in each case, so the view
// never asks its parent for another round.
bool UITabView::Layout(float width, float height)
{
    if (GroupType() == kGroupKind) {
        const PRect f = Frame();
        LayoutPages(PRect(f.left, f.top, f.left + width, f.top + height));
    }
    return false;
}

void UITabView::FontSizeChanged()
{
    // Buttons are measured with the font, so they must all be built again.
    for (UITabRecord* tab : fTabs)
        tab->DropButton();
    ArrangeTabs(Frame());
}

// Takes a page that must not be null. A null title falls back to the page's name and then to an
// empty one, and an index outside the list appends the tab.
void UITabView::AddTab(const char* title, UIElement* page, int32 index,
    UITabRecord::NotifyFunction notify)
{
    auto* tab = new UITabRecord();
    tab->page = page;
    tab->title.SetTo(title != nullptr ? title : (page->Name() != nullptr ? page->Name() : ""));
    tab->notify = notify;
    if (index >= 0 && index < fTabs.Count())
        fTabs.AddItem(tab, index);
    else
        fTabs.Add(tab);
    // A page that already has a parent or a window is left where it is.
    if (page->Window() == nullptr && page->Parent() == nullptr)
        AddChild(page);
    // Every page but the current one starts hidden.
    if (fTabs.IndexOf(tab) != fCurrent) {
        page->Hide();
        tab->pageHidden = true;
    }
    if (inWindowWiderThanOne())
        LayoutPages(Frame());
}

// Picks the right neighbour, or the left one for the last tab. Of three tabs, leaving 1 gives 2
// and leaving 2 gives 1; a lone tab gives 0.
int32 UITabView::nextCurrentAfterLeaving(int32 index) const
{
    if (index < fTabs.Count() - 1)
        return index + 1;
    return std::max(index - 1, 0);
}

void UITabView::RemoveTab(int32 index)
{
    UITabRecord* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return;
    PMutexLocker lock(lockOf(this));
    // Works out the index for the list as it will be after the removal. With four tabs, removing
    // current tab 1 keeps 1, where its right neighbour moves in; removing current tab 3 gives 2;
    // removing tab 0 while 2 is current gives 1.
    int32 current = fCurrent;
    if (index == fCurrent)
        current = index < fTabs.Count() - 1 ? index : index - 1;
    else if (index < fCurrent)
        current = fCurrent - 1;
    fTabs.RemoveItemAt(index);
    tab->DropButton();
    // The page is taken out of the view but not deleted.
    RemoveChild(tab->page, false);
    delete tab;
    // No tab counts as current until SelectTab has chosen one. The forced call goes through even
    // if the index is the same as before.
    fCurrent = -1;
    if (fTabs.Count() > 0)
        SelectTab(std::max(current, 0), true);
    else
        fCurrent = 0;
    LayoutPages(Frame());
    Invalidate();
}

void UITabView::SetTabTitle(int32 index, const char* title)
{
    UITabRecord* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return;
    tab->title.SetTo(title != nullptr ? title
                                      : (tab->page->Name() != nullptr ? tab->page->Name() : ""));
    // The old button shows the old title, so it is dropped and LayoutPages builds a new one.
    tab->DropButton();
    LayoutPages(Frame());
}

// Works only in a window whose lock can be had; otherwise it returns false and changes nothing.
// The former page is removed without being deleted.
bool UITabView::ReplacePage(int32 index, UIElement* page)
{
    UITabRecord* tab = fTabs.ItemAt(index);
    UIWindowBase* window = Window();
    if (tab == nullptr || window == nullptr || !window->LockWindow())
        return false;
    RemoveChild(tab->page, false);
    tab->page = page;
    AddChild(page);
    // The new page is taken to be visible. If its tab is not the current one, the arranging in
    // LayoutPages then hides it.
    tab->pageHidden = false;
    LayoutPages(Frame());
    window->UnlockWindow();
    return true;
}

void UITabView::ShowTab(int32 index)
{
    if (UITabRecord* tab = fTabs.ItemAt(index)) {
        tab->tabHidden = false;
        LayoutPages(Frame());
    }
}

void UITabView::HideTab(int32 index)
{
    UITabRecord* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return;
    tab->tabHidden = true;
    // The current tab passes its place to a neighbour, but a lone tab stays current even when
    // hidden.
    if (index == fCurrent && fTabs.Count() > 1)
        SelectTab(nextCurrentAfterLeaving(index), true);
    LayoutPages(Frame());
}

void UITabView::SetTabCustomColors(int32 index, uint32 tabColor, uint32 textColor)
{
    UITabRecord* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return;
    tab->customColors = true;
    tab->customTabColor = tabColor;
    tab->customTextColor = textColor;
    // The colours are painted into the button's bitmap, so it has to be made again.
    tab->DropButton();
    if (inWindowWiderThanOne())
        LayoutPages(Frame());
}

// Shows the new page, hides the others, recomputes the limits, lays out and then informs the
// listeners. A negative index is ignored and one past the end selects the last tab. With force,
// the work is done even if the tab is already current, as RemoveTab and HideTab need.
void UITabView::SelectTab(int32 index, bool force)
{
    if (index < 0)
        return;
    index = std::min(index, std::max(fTabs.Count() - 1, 0));
    {
        UIWindowLocker locker(Window());
        if (!force && index == fCurrent)
            return;
        for (int32 i = 0; i < fTabs.Count(); i++) {
            UITabRecord* tab = fTabs.ItemAt(i);
            // Only tabs whose page really changes are handled. Each is notified before its page is
            // shown or hidden, while fCurrent still has the old value. Its button is dropped
            // because selected and unselected tabs look different.
            if (i == index && tab->pageHidden) {
                if (tab->notify != nullptr)
                    tab->notify(this, i, 'Sele');
                tab->page->Show();
                tab->pageHidden = false;
                tab->DropButton();
            } else if (i != index && !tab->pageHidden) {
                if (tab->notify != nullptr)
                    tab->notify(this, i, 'Dese');
                // The size of the page being left is remembered, for all tabs at once when they
                // share one size. CalculateLimits then uses it as the preferred size.
                const PRect frame = tab->page->Frame();
                if ((fOptions & TABVIEW_ONE_PAGE_SIZE) != 0) {
                    for (UITabRecord* other : fTabs) {
                        other->pageWidth = frame.Width();
                        other->pageHeight = frame.Height();
                    }
                } else {
                    tab->pageWidth = frame.Width();
                    tab->pageHeight = frame.Height();
                }
                tab->page->Hide();
                tab->pageHidden = true;
                tab->DropButton();
            }
        }
        // Must come before CalculateLimits, which reads the limits of the page at fCurrent.
        fCurrent = index;
        CalculateLimits();
        if ((fOptions & TABVIEW_RESIZE_ON_CHANGE) != 0) {
            if (Window() != nullptr) {
                const PRect f = Frame();
                // The preferred size already includes the strip, so it serves as the size of the
                // whole view. The same size is then requested from the layout.
                LayoutPages(PRect(f.left, f.top, f.left + fPreferredWidth,
                    f.top + fPreferredHeight));
            }
            RequestLayout(2, PPoint(fPreferredWidth, fPreferredHeight));
            Invalidate();
        } else if (Window() != nullptr) {
            LayoutPages(Frame());
        }
    }
    // The listeners are called after the locker above has gone out of scope and see the new tab as
    // current.
    if (fOnTabChanged)
        fOnTabChanged(this);
    if (fOnSelect != nullptr)
        fOnSelect(this, fCurrent);
}

UIElement* UITabView::PageAt(int32 index) const
{
    UITabRecord* tab = fTabs.ItemAt(index);
    return tab != nullptr ? tab->page : nullptr;
}

// Compares whole titles with case and returns the first match. A null title matches nothing and
// gives -1.
int32 UITabView::FindTab(const char* title) const
{
    for (int32 i = 0; i < fTabs.Count(); i++)
        if (title != nullptr && strcmp(fTabs.ItemAt(i)->title.String(), title) == 0)
            return i;
    return -1;
}

int32 UITabView::FindTabByPageName(const char* name) const
{
    for (int32 i = 0; i < fTabs.Count(); i++) {
        // Pages without a name are passed over.
        const char* pageName = fTabs.ItemAt(i)->page->Name();
        if (name != nullptr && pageName != nullptr && strcmp(pageName, name) == 0)
            return i;
    }
    return -1;
}

int32 UITabView::FindTabByTag(int32 tag) const
{
    for (int32 i = 0; i < fTabs.Count(); i++)
        if (fTabs.ItemAt(i)->page->Tag() == tag)
            return i;
    return -1;
}

void UITabView::SetPageSize(const char* title, float width, float height)
{
    SetPageSizeAt(FindTab(title), width, height);
}

void UITabView::SetPageSizeAt(int32 index, float width, float height)
{
    for (int32 i = 0; i < fTabs.Count(); i++) {
        // When all tabs share one page size, the size is stored in each of them, whatever the
        // index.
        if (i == index || (fOptions & TABVIEW_ONE_PAGE_SIZE) != 0) {
            fTabs.ItemAt(i)->pageWidth = width;
            fTabs.ItemAt(i)->pageHeight = height;
        }
    }
}

bool UITabView::GetPageSize(int32 index, float* width, float* height, PString* title) const
{
    const UITabRecord* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return false;
    if (title != nullptr)
        *title = tab->title;
    // Without a stored size, width and height are left untouched although the result is true, so
    // callers should set them beforehand.
    if (tab->pageWidth > 0 && tab->pageHeight > 0) {
        *width = tab->pageWidth;
        *height = tab->pageHeight;
    }
    return true;
}

// Gives the size the page has now, where GetPageSize gives the stored one.
bool UITabView::GetTabInfo(int32 index, float* width, float* height, PString* title) const
{
    const UITabRecord* tab = fTabs.ItemAt(index);
    if (tab == nullptr)
        return false;
    if (title != nullptr)
        *title = tab->title;
    *width = tab->page->Frame().Width();
    *height = tab->page->Frame().Height();
    return true;
}

void UITabView::SetOptions(uint32 options)
{
    fOptions = options;
    Invalidate();
}

void UITabView::SetLineColor(uint32 color)
{
    fLineColor = color;
    Invalidate();
}

// Only stores the colours. Draw rebuilds the buttons when it finds that the resolved tab colour
// differs from the one it cached.
void UITabView::SetTabColors(uint32 tabColor, uint32 selectedTabColor)
{
    fTabColor = tabColor;
    fSelectedTabColor = selectedTabColor;
}

void UITabView::SetTabTextColors(uint32 textColor, uint32 selectedTextColor, PFont* font)
{
    fTabTextColor = textColor;
    fSelectedTabTextColor = selectedTextColor;
    // A null font keeps the one set before.
    if (font != nullptr)
        fTabFont = font;
}

// Each null pointer is skipped. The colours come out resolved, not as tokens, and the two shadings
// come out as strengths.
void UITabView::GetTabColors(uint32* tab, uint32* selected, uint32* text, uint32* selectedText,
    uint32* unselectedShading, uint32* selectedShading, PFont** font) const
{
    if (tab != nullptr)
        *tab = resolved(fTabColor);
    if (selected != nullptr)
        *selected = resolved(fSelectedTabColor);
    if (text != nullptr)
        *text = resolved(fTabTextColor);
    if (selectedText != nullptr)
        *selectedText = resolved(fSelectedTabTextColor);
    if (unselectedShading != nullptr)
        *unselectedShading = resolved(kUnselectedShading);
    if (selectedShading != nullptr)
        *selectedShading = resolved(kSelectedShading);
    if (font != nullptr)
        *font = fTabFont;
}

void UITabView::SetOnTabChanged(std::function<void(UITabView*)> function)
{
    fOnTabChanged = std::move(function);
}

// Returns the number of tabs, including those that had no button to drop.
int32 UITabView::ReleaseTabButtons()
{
    for (UITabRecord* tab : fTabs)
        tab->DropButton();
    return fTabs.Count();
}

void UITabView::CalculateLimits()
{
    UIElement* page = PageAt(fCurrent);
    if (page != nullptr) {
        ChildLimitSums sums;
        SumChildLimits(page, true, sums);
        float minW, maxW, minH, maxH, prefW, prefH;
        page->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
        page->GetPreferredSize(&prefW, &prefH);
        fMinHeight = minH;
        fMaxHeight = maxH;
        fPreferredHeight = prefH;
        if ((fOptions & TABVIEW_ONE_PAGE_SIZE) == 0) {
            fMinWidth = minW;
            fMaxWidth = maxW;
            fPreferredWidth = prefW;
            // The larger of the two is taken so that the maximum never falls below the minimum.
            if (Flags() & UI_MAXIMUM_WIDTH_IS_MINIMUM_OF_MAXWS)
                fMaxWidth = std::max(sums.smallestMaxWidth, fMinWidth);
            if (Flags() & UI_MAXIMUM_HEIGHT_IS_MINIMUM_OF_MAXHS)
                fMaxHeight = std::max(sums.smallestMaxHeight, fMinHeight);
        } else {
            fMinWidth = sums.maxMinWidth;
            fMaxWidth = sums.maxMaxWidth;
            fPreferredWidth = std::max(prefW, fMinWidth);
            const UITabRecord* tab = fTabs.ItemAt(fCurrent);
            // A remembered size replaces the page's own preference only when both sides are
            // positive.
            if (tab->pageWidth > 0 && tab->pageHeight > 0) {
                fPreferredWidth = tab->pageWidth;
                fPreferredHeight = tab->pageHeight;
            }
        }
    }
    // The page's heights do not include the strip, so it is added here: a page of 176 and a strip
    // of 24 make 200. LayoutPages takes the same amount off again.
    const float strip = StripHeight();
    fMinHeight += strip;
    fMaxHeight += strip;
    fPreferredHeight += strip;
    ApplyLimits();
}

void UITabView::Draw(PBitmap& bitmap, PRect)
{
    if ((fOptions & (TABVIEW_NO_STRIP | TABVIEW_NO_STRIP_2)) != 0)
        return;
    const PRect f = Frame();
    // Only the strip is painted here, so a redraw that does not touch it ends at once.
    if (!PRect(f.left, f.top, f.right, f.top + StripHeight())
             .Intersection(bitmap.ClipRect())
             .IsValid())
        return;
    const uint32 tabColor = resolved(fTabColor);
    const uint32 unselected = resolved(kUnselectedShading);
    const uint32 selected = resolved(kSelectedShading);
    // Comparing resolved values catches a change of theme as well as a new token. The cached
    // bitmaps hold the old colours, so all of them are made again.
    if (tabColor != fCachedTabColor || unselected != fCachedUnselectedShading
        || selected != fCachedSelectedShading) {
        ReleaseTabButtons();
        ArrangeTabs(f);
        fCachedTabColor = tabColor;
        fCachedUnselectedShading = unselected;
        fCachedSelectedShading = selected;
    } else {
        for (const UITabRecord* tab : fTabs) {
            // One missing bitmap is enough to arrange the strip, and since that pass fills in the
            // others too, the search can stop.
            if (!tab->tabHidden && tab->bitmap == nullptr) {
                ArrangeTabs(f);
                break;
            }
        }
    }
    const float strip = StripHeight();
    if (fStripColor != 0)
        PBitmap::FillRect(bitmap, PRect(f.left, f.top, f.right, f.top + strip), 0,
            resolved(fStripColor));
    auto blit = [&](const UITabRecord* tab) {
        const PRect place = tab->place.OffsetByCopy(f.LeftTop());
        PBitmap::BlitAlpha(bitmap, *tab->bitmap, place, 1);
    };
    // The other tabs come first, then the line along the strip's last pixel row, then the current
    // tab. That order lets the current tab cover the line and its neighbours' overlapping edges.
    for (int32 i = 0; i < fTabs.Count(); i++) {
        const UITabRecord* tab = fTabs.ItemAt(i);
        if (tab->bitmap != nullptr && !tab->tabHidden && i != fCurrent)
            blit(tab);
    }
    PBitmap::FillRect(bitmap, PRect(f.left, f.top + strip - 1, f.right, f.top + strip), 1,
        fLineColor);
    const UITabRecord* current = fTabs.ItemAt(fCurrent);
    if (current != nullptr && current->bitmap != nullptr && !current->tabHidden)
        blit(current);
}

bool UITabView::hitsTab(const UITabRecord* tab, PPoint point) const
{
    if (tab == nullptr || tab->bitmap == nullptr || tab->tabHidden)
        return false;
    // With the frame at 100, 50 and the tab placed at 20, 0, a point at 130, 55 becomes 10, 5 in
    // the tab's bitmap.
    const PPoint local = point - Frame().LeftTop() - tab->place.LeftTop();
    if (local.x < 0 || local.y < 0 || local.x >= tab->place.Width()
        || local.y >= tab->place.Height())
        return false;
    // Fully transparent pixels do not count, so a point in an overlap can still reach the
    // neighbour seen through them.
    return (tab->bitmap->PixelAt(local) >> 24) != 0;
}

int32 UITabView::tabAt(PPoint point) const
{
    // Goes backwards because later tabs are drawn over earlier ones, so the topmost is found
    // first. The current tab is drawn above them all, which MouseDown deals with itself.
    for (int32 i = fTabs.Count() - 1; i >= 0; i--)
        if (hitsTab(fTabs.ItemAt(i), point))
            return i;
    return -1;
}

void UITabView::MouseDown(PPoint point, uint32, int32, uint32)
{
    UIWindowBase* window = Window();
    if (window != nullptr && !window->LockWindow())
        return;
    // Where the current tab overlaps a neighbour, the press belongs to the current one and selects
    // nothing.
    const bool onCurrent = hitsTab(fTabs.ItemAt(fCurrent), point);
    const int32 hit = onCurrent ? -1 : tabAt(point);
    // The lock covers only the hit test and is given back before SelectTab, which does its own
    // locking.
    if (window != nullptr)
        window->UnlockWindow();
    if (hit >= 0)
        SelectTab(hit, false);
}

// True only over a visible pixel of some tab, so points on the page or in the empty part of the
// strip give false.
bool UITabView::LayeredElementHitTest(PPoint point)
{
    PMutexLocker lock(lockOf(this));
    return tabAt(point) >= 0;
}
