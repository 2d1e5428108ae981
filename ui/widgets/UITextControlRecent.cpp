// The text field's recent entries: the arrow at the right end of its box and the menu of
// earlier entries it opens.
#include <cmath>
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/RecentItems.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Highlighted while the menu is open.
constexpr float kArrowAreaWidth = 16;
constexpr uint32 kSelectionToken = 0xF10000;
constexpr uint32 kArrowToken = 0xB20000;

} // namespace

void UITextControl::SetRecentItems(const char* name, Context* context, RecentHandler chosen)
{
    if (context == nullptr || name == nullptr)
        return;
    // Fields attached under the same name share one list.
    fRecentItems = dynamic_cast<RecentItemsHandler*>(context->FindChild(name));
    if (fRecentItems == nullptr)
        fRecentItems = new RecentItemsHandler(name, context);
    fOnRecentChosen = std::move(chosen);
}

bool UITextControl::inRecentArrow(PPoint point) const
{
    return fRecentItems != nullptr && point.x > fTextBox.right - UIScale(1.0f);
}

// Mouse job thread: waits while the menu is open. Taking an entry calls no change
// handler and posts nothing; the chosen function may.
void UITextControl::openRecentMenu()
{
    UIWindowBase* window = Window();
    fRecentMenuOpen.store(true);
    Invalidate(true);
    const char* entry = fRecentItems->Go(PPoint(fTextBox.right, fTextBox.top), window, this);
    const PString chosen(entry != nullptr ? entry : "");
    fRecentMenuOpen.store(false);
    {
        UIWindowLocker locker(window);
        if (entry != nullptr) {
            fValue = chosen;
            fText->SetText(RichText::Escape(chosen.String()));
            fEditorOpen = false;
        }
        Invalidate();
    }
    if (entry != nullptr && fOnRecentChosen)
        fOnRecentChosen(fRecentItems);
}

void UITextControl::drawRecentArrow(PBitmap& bitmap)
{
    UIColorManager* colors = UIColorManager::Get();
    if (fRecentMenuOpen.load()) {
        const uint32 selection = colors != nullptr ? colors->GetColor(kSelectionToken)
                                                   : 0xFF089EFD;
        PBitmap::FillRect(bitmap,
            PRect(fTextBox.right - kArrowAreaWidth, fTextBox.top, fTextBox.right,
                fTextBox.bottom),
            1, selection);
    }
    const int size = int(UIScale(1.0f));
    PBitmap* icon = GetIcon('arrv', colors != nullptr ? colors->GetColor(kArrowToken) : 0xFFECECEC,
        size, size);
    if (icon == nullptr)
        return;
    const float left = fTextBox.right - float(icon->Width());
    const float top = fTextBox.top + std::floor((fTextBox.Height() - float(icon->Height())) / 2);
    PBitmap::BlitAlpha(bitmap, *icon,
        PRect(left, top, left + float(icon->Width()), top + float(icon->Height())), 1);
}
