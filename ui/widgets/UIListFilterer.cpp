// UIListFilterer: building the search row and handing the typed text to the list.
#include "ui/widgets/UIListFilterer.h"

#include <mutex>

#include "draw/FontManager.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kFieldOptions = 0xE3;
constexpr uint32 kLabelColor = 0xFF0000;
constexpr uint32 kButtonHoverColor = 0xA30000;

} // namespace

struct UIListFilterer::Pending {
    std::mutex mutex;
    UIListFilterer* filterer; // null once the filterer is deleted
    PString text;
    bool waiting = false;
};

UIListFilterer::UIListFilterer(UIList* list)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW, 1,
          64000, 1, 64000, 0, 0),
      fList(list), fPending(std::make_shared<Pending>())
{
    fPending->filterer = this;
    fGroupKind = 1;
    AddChild(new UILabel("['sear']", nullptr, kLabelColor, true));

    fField = new UITextControl(160, kFieldOptions);
    fField->SetText("");
    fField->SetSizeLimits(80, 2000, 10, 200, 0, 0);
    fField->FixHeightToPreferred();
    fField->SetHelpText("Search by text");
    fField->SetTypingHandler([this](UITextControl* field) { textChanged(field); });
    // The end of an edit leaves the field with the accepted text, or the old one after
    // Escape: the filter follows it there too.
    fField->SetChangeHandler([this](UITextControl* field) { textChanged(field); });
    AddChild(fField);

    fResetButton = new UIButton("X", [this](UIButton*) { reset(); });
    fResetButton->SetIconButton('clea', 'clea', true, "Reset search", -1, 1.0f, 0, 0);
    const float lineHeight = FontManager::Get()->LineHeight(nullptr, nullptr);
    fResetButton->SetRoundHighlight(kButtonHoverColor, int32(lineHeight / 2), false);
    AddChild(fResetButton);
}

UIListFilterer::~UIListFilterer()
{
    std::lock_guard<std::mutex> lock(fPending->mutex);
    fPending->filterer = nullptr;
}

void UIListFilterer::textChanged(UITextControl* field)
{
    if (fList == nullptr)
        return;
    UIWindowBase* window = fList->Window();
    if (window == nullptr)
        return;
    const PString text = field->Text();
    if (window->TryLockWindow()) {
        {
            std::lock_guard<std::mutex> lock(fPending->mutex);
            fPending->waiting = false;
        }
        fList->SetFilterText(text.String());
        window->UnlockWindow();
        return;
    }
    bool posted = false;
    {
        std::lock_guard<std::mutex> lock(fPending->mutex);
        fPending->text = text;
        posted = fPending->waiting;
        fPending->waiting = true;
    }
    if (!posted) {
        std::shared_ptr<Pending> pending = fPending;
        window->PostLambda([pending, window] { applyPending(pending, window); });
    }
}

void UIListFilterer::applyPending(const std::shared_ptr<Pending>& pending,
    UIWindowBase* window)
{
    // Fails only while the window quits (its lock bound to the quitting thread).
    if (!window->LockWindow())
        return;
    UIListFilterer* filterer = nullptr;
    PString text;
    {
        std::lock_guard<std::mutex> lock(pending->mutex);
        filterer = pending->waiting ? pending->filterer : nullptr;
        text = pending->text;
        pending->waiting = false;
    }
    // The filterer and its list are deleted only under the window lock held here.
    if (filterer != nullptr && filterer->fList != nullptr)
        filterer->fList->SetFilterText(text.String());
    window->UnlockWindow();
}

void UIListFilterer::reset()
{
    fField->SetText("");
    fField->NotifyTyping();
}
