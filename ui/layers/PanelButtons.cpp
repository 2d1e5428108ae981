// The standard panels' button row, their closing from inside and their size reports.
#include "ui/layers/PanelButtons.h"

#include "draw/FontManager.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

// AddPanelButtonRow appends a gap and a row of buttons of equal width to a panel, and both buttons
// end in ClosePanelOf. That function climbs from the pressed button to its root ancestor and
// closes the layer belonging to it, so a button needs no layer id and can be made before the layer
// exists. ReportPanelSize works separately, through the layer's resize callback.
UIButton* rowButton(const char* label, float width, UIButtonHandler handler)
{
    auto* button = new UIButton(label, std::move(handler));
    // The width first, then the pin: rules apply in the order they were set.
    button->ClearLayoutRules();
    button->SetLayoutRule(UI_SET_PREFW, width);
    button->FixSizeToPreferred();
    // A parent measures only its groups again: the rules take effect now.
    button->CalculateLimits();
    return button;
}

} // namespace

void AddPanelButtonRow(UIElement* panel, int32 buttons, std::function<void()> onOK)
{
    auto* gap = new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 1, 2, 2, -2, 0);
    gap->SetPreferredSize(1, 2);
    panel->AddChildQuietly(gap);
    auto* row = new UIElement(1, nullptr, 0, 0);
    panel->AddChildQuietly(row);
    row->AddChildQuietly(new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 2000, 1, 1, 1, 0));
    float width = 0;
    // One measured text sets the width of both buttons, so "OK" does not come out narrower than
    // "Cancel".
    FontManager::Get()->TextWidth("____Cancel____", &width, nullptr, nullptr);
    if ((buttons & MODAL_CANCEL) != 0)
        row->AddChildQuietly(rowButton("Cancel", width, [](UIButton* button) {
            ClosePanelOf(button);
        }));
    if ((buttons & MODAL_OK) != 0) {
        UIButton* ok = rowButton("OK", width, [onOK = std::move(onOK)](UIButton* button) {
            // onOK runs before the panel closes, so it can still read the panel's fields; an empty
            // function is skipped.
            if (onOK)
                onOK();
            ClosePanelOf(button);
        });
        row->AddChildQuietly(ok);
        panel->SetUserData(ok);
    }
}

void ClosePanelOf(UIElement* element)
{
    // An element that is in no window has no layer to close, so nothing happens.
    UIWindowBase* window = element->Window();
    if (window == nullptr || !window->LockWindow())
        return;
    UILayerRecord* record = window->FindLayer(window->LayerIdOf(element->RootAncestor()));
    window->UnlockWindow();
    window->CloseLayerRecord(record, true, true);
}

void ReportPanelSize(UIWindowBase* window, layer_id id, float* widthOut, float* heightOut)
{
    // The two pointers are kept in the callback, so their targets must outlive the layer. Nothing
    // is written when the panel opens, just after a resize.
    window->SetLayerResizeCallback(id, [window, widthOut, heightOut](layer_id layer) {
        UIElement* panel = window->GetLayerInfo(layer, nullptr, nullptr, nullptr, nullptr);
        if (panel == nullptr)
            return;
        if (widthOut != nullptr)
            *widthOut = panel->Frame().Width();
        if (heightOut != nullptr)
            *heightOut = panel->Frame().Height();
    });
}
