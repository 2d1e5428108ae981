// UITextControl: construction, text and label, the text box and preferred size, drawing,
// opening the flying editor and taking its end and keys back.
#include "ui/widgets/UITextControl.h"

#include <algorithm>
#include <mutex>

#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/RecentItems.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

// The way from the window's editor back to its field. The editor calls back on the main
// thread (or on a thread that ends it) without the window lock, possibly after the field is
// gone; the field is deleted under the window lock (a closing layer) and cuts the link under
// the link's mutex. Both locks are taken in that order, window first.
struct UITextControl::Link {
    std::recursive_mutex mutex;
    UITextControl* field; // null once the field is deleted

    // Runs the function with the field, under its window's lock and the link's, while the
    // field lives; nothing runs while the window closes. The window is the one whose editor
    // calls: it lives while its editor calls back.
    template <typename Function>
    void withField(UIWindowBase* window, Function function)
    {
        if (!window->LockWindow())
            return;
        {
            std::lock_guard<std::recursive_mutex> guard(mutex);
            if (field != nullptr)
                function(*field);
        }
        window->UnlockWindow();
    }
};

namespace {

constexpr uint32 kFieldFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS
    | UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT;

uint32 tokenColor(uint32 token, uint32 fallback)
{
    UIColorManager* manager = UIColorManager::Get();
    return manager != nullptr ? manager->GetColor(token) : fallback;
}

float lineHeight(float* halfLeading)
{
    float inset = 0;
    const float height = FontManager::Get()->LineHeight(&inset, nullptr);
    if (halfLeading != nullptr)
        *halfLeading = inset;
    return height;
}

} // namespace

UITextControl::UITextControl(float width, const char* label, float labelWidth, uint32 options,
    const PMessage* message)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kFieldFlags, 1, 64000, 1, 64000, 0, 0)
{
    init(std::max(width, 32.0f), label, labelWidth, options);
    SetMessage(message);
}

UITextControl::UITextControl(const char* label, float labelWidth, uint32 options)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kFieldFlags, 1, 64000, 1, 64000, 0, 0)
{
    init(std::max(Frame().Width(), 10.0f), label, labelWidth, options);
}

UITextControl::UITextControl(float width, const char* label, float labelWidth, uint32 options)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kFieldFlags, 1, 64000, 1, 64000, 0, 0)
{
    init(std::max(width, 10.0f), label, labelWidth, options);
}

UITextControl::UITextControl(float width, uint32 options)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kFieldFlags, 1, 64000, 1, 64000, 0, 0)
{
    init(std::max(width, 10.0f), nullptr, -1, options);
}

void UITextControl::init(float width, const char* label, float labelWidth, uint32 options)
{
    fLink = std::make_shared<Link>();
    fLink->field = this;
    fWidth = width;
    fLabelWidth = labelWidth;
    fOptions = options;
    fLabelAbove = (options & TEXTFIELD_LABEL_ABOVE) != 0 ? 1 : 0;
    if (label != nullptr && label[0] != '\0')
        fLabel = new RichText(label, nullptr, 0xff000000);
    fText = new RichText("", nullptr, 0xff000000);
    fTextHeight = lineHeight(nullptr);
    UpdateTextBox();
    fEditorOpen = false;
}

UITextControl::~UITextControl()
{
    {
        std::lock_guard<std::recursive_mutex> lock(fLink->mutex);
        fLink->field = nullptr;
    }
    closeOwnEditor();
    delete fText;
    delete fLabel;
    delete fMessage;
}

void UITextControl::DetachedFromWindow()
{
    closeOwnEditor();
    UIElement::DetachedFromWindow();
}

void UITextControl::closeOwnEditor()
{
    if (ownsOpenEditor())
        Window()->CloseFlyingTextControl();
    fEditorOpen = false;
}

bool UITextControl::ownsOpenEditor()
{
    if (!fEditorOpen || Window() == nullptr)
        return false;
    std::shared_ptr<UIFlyingTextControl> mine = fEditor.lock();
    return mine != nullptr && Window()->FlyingTextControl() == mine;
}

UITextControl* UITextControl::SetText(const char* text)
{
    if (text == nullptr)
        return this;
    fText->SetText(RichText::Escape(text));
    fValue.SetTo(text);
    fEditorOpen = false;
    Invalidate();
    return this;
}

UITextControl* UITextControl::SetTextString(const PString& text)
{
    return SetText(text.String());
}

PString UITextControl::Text()
{
    if (ownsOpenEditor())
        return Window()->FlyingText();
    return fValue;
}

PString& UITextControl::GetText(PString& text)
{
    text = Text();
    return text;
}

void UITextControl::SetLabel(const char* label)
{
    if (fLabel == nullptr)
        fLabel = new RichText(label, nullptr, 0xff000000);
    else
        fLabel->SetText(label);
    UpdateTextBox();
    Invalidate();
}

const char* UITextControl::Label() const
{
    return fLabel != nullptr ? fLabel->Text() : "";
}

void UITextControl::SetLabelWidth(float width)
{
    fLabelWidth = width;
    UpdateTextBox();
    Invalidate();
}

PMessage* UITextControl::SetMessage(const PMessage* message)
{
    if (message == nullptr) {
        delete fMessage;
        fMessage = nullptr;
    } else if (fMessage == nullptr) {
        fMessage = new PMessage(*message);
    } else {
        *fMessage = *message;
    }
    return fMessage;
}

void UITextControl::NotifyChanged()
{
    if (fOnChange)
        fOnChange(this);
}

void UITextControl::NotifyTyping()
{
    if (fOnTyping)
        fOnTyping(this);
}

float UITextControl::labelExtent()
{
    fLabelHeight = 0;
    if (fLabel == nullptr)
        return 0;
    int32 width = 0, height = 0;
    fLabel->Size(&width, &height);
    fLabelHeight = float(height);
    if (fLabelAbove != 0) {
        fLabelWidth = float(height) + 8;
        return fLabelWidth;
    }
    return fLabelWidth >= 0 ? fLabelWidth : float(width) + 8;
}

void UITextControl::UpdateTextBox()
{
    const float b = (fOptions & TEXTFIELD_FRAME) != 0 ? 1 : 0;
    const float l = labelExtent();
    float halfLeading = 0;
    lineHeight(&halfLeading);
    fTextInsetX = 4;
    fTextInsetY = halfLeading - b;
    const PRect f = Frame();
    if (fLabelAbove != 0)
        fTextBox = PRect(f.left + b, f.top + l + b, f.right - b, f.bottom - b);
    else
        fTextBox = PRect(f.left + l + b, f.top + b, f.right - b, f.bottom - b);
}

void UITextControl::MoveTo(PPoint point, bool invalidate)
{
    if (point == Frame().LeftTop())
        return;
    UIElement::MoveTo(point, invalidate);
    UpdateTextBox();
}

void UITextControl::ResizeTo(float width, float height, bool invalidate)
{
    if (width == Frame().Width() && height == Frame().Height())
        return;
    UIElement::ResizeTo(width, height, invalidate);
    UpdateTextBox();
}

void UITextControl::ResetPreferredSize()
{
    int32 lw = 0, lh = 0;
    if (fLabel != nullptr)
        fLabel->Size(&lw, &lh);
    const float d = lineHeight(nullptr);
    const float c = std::max(fLabelWidth, fLabel != nullptr ? float(lw) + 8 : 0.0f);
    const uint32 flags = Flags();
    if ((fOptions & TEXTFIELD_SINGLE_LINE) != 0) {
        fTextHeight = fMinHeight = fMaxHeight = d;
    } else {
        fTextHeight = std::max(fTextHeight, d);
        fMinHeight = std::max(fMinHeight, fTextHeight);
        fMaxHeight = std::max(fMaxHeight, fTextHeight);
    }
    const float labelRow = fLabel != nullptr ? float(lh) + 8 : 0;
    if (fLabelAbove == 0) {
        fPreferredHeight = std::max(fTextHeight, float(lh));
        fPreferredWidth = c + fWidth;
        if (flags & UI_ADJUST_MINIMUM_WIDTH)
            fMinWidth = c + 32;
        if (flags & UI_ADJUST_MINIMUM_HEIGHT)
            fMinHeight = std::max(d, float(lh));
    } else {
        fPreferredWidth = std::max(fWidth, c);
        fPreferredHeight = fTextHeight + labelRow;
        if (flags & UI_ADJUST_MINIMUM_WIDTH)
            fMinWidth = c;
        if (flags & UI_ADJUST_MINIMUM_HEIGHT)
            fMinHeight = d + labelRow;
    }
    fMaxWidth = (flags & UI_ADJUST_MAXIMUM_WIDTH) ? fPreferredWidth
                                                  : std::max(fMaxWidth, fMinWidth);
    fMaxHeight = (flags & UI_ADJUST_MAXIMUM_HEIGHT) ? fPreferredHeight
                                                    : std::max(fMaxHeight, fMinHeight);
    ApplyLimits();
}

void UITextControl::Draw(PBitmap& bitmap, PRect)
{
    const bool manager = UIColorManager::Get() != nullptr;
    uint32 labelColor = manager ? tokenColor(0xFF0000, 0) : 0xff000000;
    uint32 textColor = manager ? tokenColor(fEditing ? 0xEB0000 : 0xEA0000, 0) : 0xff000000;
    const uint32 background =
        manager ? tokenColor(fEditing && IsEnabled() ? 0xE90000 : 0xE80000, 0) : 0xffffffff;
    const uint32 border =
        manager ? tokenColor(fEditing && IsEnabled() ? 0xED0000 : 0xEC0000, 0) : 0xff0000ff;
    if (!IsEnabled() && Window() != nullptr) {
        labelColor = Window()->TintColor(labelColor);
        textColor = Window()->TintColor(textColor);
    }
    const bool framed = (fOptions & TEXTFIELD_FRAME) != 0;
    const PRect f = Frame();
    if (fLabel != nullptr) {
        fLabel->SetColor(labelColor);
        fLabel->Draw(&bitmap, f.LeftTop() + PPoint(0, framed ? 4 : 3));
    }
    UpdateTextBox();
    PBitmap::FillRect(bitmap, fTextBox, 1, background);
    fText->SetColor(textColor);
    const PRect savedClip = bitmap.clip;
    bitmap.clip = savedClip.Intersection(fTextBox);
    if (bitmap.clip.IsNonEmpty())
        fText->Draw(&bitmap, fTextBox.LeftTop() + PPoint(fTextInsetX, fTextInsetY));
    bitmap.clip = savedClip;
    if (framed) {
        const float l = fLabel != nullptr ? labelExtent() : 0;
        const PRect box = fLabelAbove != 0 ? PRect(f.left, f.top + l, f.right, f.bottom)
                                           : PRect(f.left + l, f.top, f.right, f.bottom);
        PBitmap::FillRect(bitmap, box.LeftStrip(1), 1, border);
        PBitmap::FillRect(bitmap, box.TopStrip(1).InsetByCopy(1, 0), 1, border);
        PBitmap::FillRect(bitmap, box.RightStrip(1), 1, border);
        PBitmap::FillRect(bitmap, box.BottomStrip(1).InsetByCopy(1, 0), 1, border);
    }
    if ((fOptions & TEXTFIELD_EDIT_WHEN_DRAWN) != 0) {
        fOptions &= ~uint32(TEXTFIELD_EDIT_WHEN_DRAWN);
        MouseDown(fTextBox.LeftTop(), 1, 1, 0);
    }
    if (fRecentItems != nullptr)
        drawRecentArrow(bitmap);
}

// A press comes on the mouse thread while the main thread draws the field: the field's state
// changes under the window's lock, and the editor opens (and the recent menu) after it is let
// go, since opening may wait for an earlier edit to end.
void UITextControl::MouseDown(PPoint point, uint32, int32, uint32)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    PRect editorRect;
    PString initial;
    int32 generation = 0;
    bool onRecentArrow = false;
    {
        UIWindowLocker locker(window, false);
        if (!fTextBox.Contains(point) || (fOptions & TEXTFIELD_READ_ONLY) != 0)
            return;
        onRecentArrow = inRecentArrow(point);
        if (!onRecentArrow) {
            fEditing = true;
            InvalidateRect(fTextBox.InsetByCopy(-2, -2));
            editorRect = fTextBox.InsetByCopy(1, 1);
            initial = ownsOpenEditor() ? window->FlyingText() : fValue;
            generation = ++fGeneration;
            fEditorOpen = true;
        }
    }
    if (onRecentArrow) {
        openRecentMenu();
        return;
    }
    std::shared_ptr<Link> link = fLink;
    // Opening ends an editor that is still open, this field's own included, on this
    // thread: the generation tells that earlier edit's end from this one's.
    window->RunFlyingTextControl(editorRect, initial.String(),
        [window, link, generation](PString text, bool accepted) {
            link->withField(window,
                [&](UITextControl& field) { field.editingEnded(generation, text, accepted); });
        },
        [window, link](PString, char key) {
            link->withField(window, [key](UITextControl& field) { field.keyTyped(key); });
        },
        false, nullptr, false, int32(fOptions));
    UIWindowLocker locker(window, false);
    fEditing = true;
    fEditor = window->FlyingTextControl();
}

void UITextControl::editingEnded(int32 generation, const PString& text, bool accepted)
{
    UIWindowBase* window = Window();
    if (window == nullptr || generation <= fEndedGeneration)
        return;
    fEndedGeneration = generation;
    if (accepted) {
        fValue = text;
        fText->SetText(RichText::Escape(text.String()));
        if (fRecentItems != nullptr && !text.IsEmpty())
            fRecentItems->Add(text.String());
    }
    if (generation == fGeneration) {
        fEditorOpen = false;
        fEditing = false;
    }
    Invalidate();
    window->Update();
    // A handler may delete the field (closing the layer that holds it): it runs from a copy.
    if (const Handler onChange = fOnChange)
        onChange(this);
    else if (fMessage != nullptr)
        postMessage(true);
}

void UITextControl::keyTyped(char key)
{
    if (Window() == nullptr)
        return;
    if (key == 9 && fOnTab) {
        const Handler onTab = fOnTab;
        onTab(this);
        return;
    }
    if (const Handler onTyping = fOnTyping)
        onTyping(this);
    else if (fMessage != nullptr)
        postMessage(false);
}

void UITextControl::postMessage(bool enterPressed)
{
    fMessage->RemoveName("enterpressed");
    fMessage->RemoveName("element");
    fMessage->AddBool("enterpressed", enterPressed);
    fMessage->AddPointer("element", this);
    PMessage copy(*fMessage);
    Window()->PostMessageFrom(copy, GetContext());
}

void UITextControl::PostEditClick()
{
    UpdateTextBox();
    if (Window() != nullptr)
        Window()->PostMouseDown(fTextBox.LeftTop());
}

void UITextControl::MouseMoved(PPoint, UITransitMode, PMessage*) {}

void UITextControl::Notify(uint32) {}
