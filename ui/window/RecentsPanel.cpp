// The recents panel: building its rows, the functions their buttons run, and opening it
// beside its anchor.
#include "ui/window/RecentsPanel.h"

#include <cmath>
#include <memory>

#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/RecentsPanelEntries.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kLabelColor = 0xff0000;      // "Label color"
constexpr uint32 kNormalText = 0xf30000;      // "Normal text"
constexpr uint32 kSelection = 0xf10000;       // "Global selection active"
constexpr uint32 kRemoveHover = 0xa30000;     // "SVG button hover color"

// A blank of fixed size that only holds the rows apart.
UIElement* gap(float height)
{
    return new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 1, height, height, -2, 0);
}

// An indented line of half-transparent text under the entry's button.
UIElement* detailLine(const PString& text, float indent)
{
    auto* line = new UIElement(1, nullptr, 0, 0);
    line->SetSpacing(0);
    line->AddChildQuietly(
        new UIElement(PRect(0, 0, 1, 1), nullptr, 0, indent, indent, 1, 1, 0, 0));
    // Swaps the alpha byte for 0x80 and keeps the colour: 0xFFECECEC becomes 0x80ECECEC.
    const uint32 color = (UIColorManager::Get()->GetColor(kNormalText) & 0x00ffffff) | 0x80000000;
    line->AddChildQuietly(new UILabel(text.String(), nullptr, color, false));
    return line;
}

// The path travels in the button's message and is read back from there on a press. The handler
// must not refer to item, which is freed when BuildRecentsPanel returns.
UIButton* entryButton(UIWindowBase* window, const recent_item& item, float radius,
    const RecentPathFunction& onOpen)
{
    PMessage message('RcIt');
    message.AddString("ripath", item.path);
    // Titles and remarks name files and folders: never markup.
    auto* button = new UIButton(RichText::Escape(RecentItemLabel(item).String()).String(),
        &message);
    button->ClearLayoutRules();
    button->SetSizeLimits(1, 64000, 1, 64000, 0, 0.5f);
    button->SetKind(BUTTON_KIND_FLAT);
    button->SetFaceColor(0);
    button->SetRoundHighlight(kSelection, int32(radius), false);
    // Captures the window pointer and its own copy of onOpen. The function runs first, before this
    // handler takes the window lock, and the layer is closed afterwards.
    button->SetHandler([window, onOpen](UIButton* chosen) {
        const char* path = chosen->Message()->GetString("ripath");
        // An empty onOpen is allowed: the press then only closes the layer. A message without a
        // path passes an empty string, not null.
        if (onOpen)
            onOpen(path != nullptr ? path : "");
        // Closing deletes this button and the function running now: only locals after it.
        UIWindowBase* target = window;
        // If the lock is refused, nothing is closed.
        if (target->LockWindow()) {
            target->CloseTopLayer(true);
            target->UnlockWindow();
        }
    });
    return button;
}

// The handler holds path by value, since the entry it came from is gone by the time of a press.
// Panel and row are plain pointers, so the handler relies on the panel living as long as its
// buttons.
UIButton* removeButton(UIWindowBase* window, UIElement* panel, UIElement* row,
    const PString& path, float radius, const RecentPathFunction& onRemove)
{
    auto* button = new UIButton("Remove", nullptr);
    button->SetIconButton('clea', 'clea', true, "Remove entry", 0, 1.0f, 0, 0);
    button->SetRoundHighlight(kRemoveHover, int32(radius), false);
    button->SetHandler([window, panel, row, path, onRemove](UIButton*) {
        // Called without a test for an empty function, because entryRow creates this button only
        // when onRemove is set. It runs before this handler takes the window lock.
        onRemove(path.String());
        // Removing the row deletes this button and the function running now: only locals
        // after it. The panel stays open around the rows that are left.
        UIWindowBase* target = window;
        UIElement* column = panel;
        UIElement* removed = row;
        if (!target->LockWindow())
            return;
        // A row that is no longer a child of the column is left alone, so it is not removed a
        // second time.
        if (column->IndexOfChild(removed) >= 0) {
            column->RequestLayout(0, PPoint());
            column->RemoveChild(removed, true);
        }
        target->UnlockWindow();
    });
    return button;
}

// Stacks the button line, the optional extra line, the date line and a blank. The row is created
// before its buttons because the remove button's handler needs the row's pointer.
UIElement* entryRow(UIWindowBase* window, UIElement* panel, const recent_item& item,
    float lineHeight, float textHeight, const RecentPathFunction& onOpen,
    const RecentPathFunction& onRemove)
{
    // Half the line height, rounded down, rounds the highlight's ends: a line height of 25 gives
    // 12.
    const float radius = std::floor(lineHeight / 2);
    auto* row = new UIElement(2, nullptr, 0, 0);
    row->SetSpacing(1);
    UIElement* buttonLine = entryButton(window, item, radius, onOpen);
    // Only a row with a remove button needs the extra horizontal element; otherwise the entry's
    // button goes straight into the row.
    if (onRemove) {
        auto* line = new UIElement(1, nullptr, 0, 0);
        line->AddChildQuietly(buttonLine);
        line->AddChildQuietly(removeButton(window, panel, row, item.path, radius, onRemove));
        buttonLine = line;
    }
    row->AddChildQuietly(buttonLine);
    // The extra line comes from the message and is escaped, as a label would read it as markup.
    // The date line is built from fixed words and a formatted date and needs no escaping.
    if (!item.info3.IsEmpty())
        row->AddChildQuietly(detailLine(RichText::Escape(item.info3.String()), lineHeight));
    row->AddChildQuietly(detailLine(RecentItemDateLine(item), lineHeight));
    row->AddChildQuietly(gap(std::floor(textHeight * 0.5f)));
    return row;
}

} // namespace

// Builds the whole column before it belongs to a layer, hence the quiet adding of children. Each
// row's handlers get their own copies of the two functions, so these outlive this call.
UIElement* BuildRecentsPanel(UIWindowBase* window, const PMessage& entries, int32 maxCount,
    const char* heading, RecentPathFunction onOpen, RecentPathFunction onRemove)
{
    FontManager* fonts = FontManager::Get();
    const float lineHeight = fonts->LineHeight(nullptr, nullptr);
    const float textHeight = fonts->TextHeight(nullptr);
    auto* panel = new UIElement(2, nullptr, 0, 0);
    panel->SetSpacing(-1);
    PFont* headingFont = fonts->SmallBoldFont();
    panel->AddChildQuietly(new UILabel(heading, headingFont, kLabelColor, true));
    // Gives back the reference obtained from SmallBoldFont, and only after the label has been
    // built with it.
    if (headingFont != nullptr)
        headingFont->Release();
    panel->AddChildQuietly(gap(textHeight));

    const auto items = ReadRecentItems(entries, maxCount);
    for (const std::unique_ptr<recent_item>& item : items)
        panel->AddChildQuietly(
            entryRow(window, panel, *item, lineHeight, textHeight, onOpen, onRemove));
    // Tested after the cut to maxCount, so a maxCount of 0 shows "None" even when the message has
    // entries.
    if (items.empty())
        panel->AddChildQuietly(new UILabel("None", nullptr, kLabelColor, true));
    return panel;
}

void UIWindowBase::OpenRecentsPanel(Context*, PRect anchor, PMessage* entries,
    int32 maxCount, const char* heading, std::function<void(const char* path)> onOpen,
    std::function<void(const char* path)> onRemove)
{
    // Stands in for a null entries pointer, which so leads to a panel with "None". It has to live
    // only until BuildRecentsPanel returns, as the rows keep copies of what they need.
    const PMessage noEntries;
    UIElement* content = BuildRecentsPanel(this, entries != nullptr ? *entries : noEntries,
        maxCount, heading, std::move(onOpen), std::move(onRemove));
    // The anchor is reduced to the middle of its right edge: for left 100, top 50, right 300,
    // bottom 90 the panel opens at (300, 70).
    OpenStandardModalLayer(PRect(anchor.RightCenter()), SIDE_RIGHT, content, nullptr,
        MODAL_NO_BUTTONS, 0, nullptr, true, false, false, false, -1, -1, nullptr, nullptr);
}
