// UITempoController2: the tempo's text, its gestures and its help text.
#include "ui/values/UITempoController2.h"

#include <cmath>

#include "core/SystemTime.h"
#include "core/ValueFormat.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/platform/InputState.h"
#include "ui/values/PlainValueText.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Every gesture ends in SetTempo, which limits the tempo and rewrites the shown text but calls no
// handler. Dragging, tapping and the wheel wrap SetTempo in a window lock and call notifyChange
// after the lock's scope has closed. Typing takes another way: the entry's session decides whether
// the control may still be touched, and the handler is copied out before it is called.
constexpr uint32 kControllerFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS
    | UI_SHOW_HELP_TEXT | UI_WILL_DRAW;
constexpr float kNoResize = -2;
// Three seconds in microseconds: a longer pause between two taps starts a new run.
constexpr int64 kTapRunGap = 3000000;
constexpr double kMicrosecondsPerMinute = 60000000;
constexpr uint32 kDisabledAlpha = 0x80;
constexpr float kEditorInset = 2;
// The widest tempo the text is sized for.
constexpr float kSizingTempo = 200;

PFont* smallFont()
{
    return FontManager::Get()->SmallFont();
}

} // namespace

UITempoController2::UITempoController2(const char* format)
    : UIElement(kControllerFlags, 1, 64000, 1, 64000, kNoResize, 0),
      fFormat(format != nullptr ? format : "%.2f BPM")
{
    PFont* font = smallFont();
    fText = std::make_unique<RichText>(RichText::Escape(FormatValue(fFormat, 0).String()), font, 0xFF000000);
    // The font reference is given back once the text object has been built; the font may be null.
    if (font != nullptr)
        font->Release();
    FixSizeToPreferred();
}

UITempoController2::~UITempoController2() = default;

PString UITempoController2::Text() const
{
    return FormatValue(fFormat, fTempo);
}

PString UITempoController2::ShownText() const
{
    return PString(fText->Text());
}

void UITempoController2::SetTempo(float tempo)
{
    // A tempo that is no number reads as 0, as untyped text does.
    if (std::isnan(tempo))
        tempo = 0;
    // std::clamp needs its lower bound first, so the limits are sorted in case they are swapped.
    // With the default limits 500 becomes 360 and 5 becomes 10.
    const float low = std::min(fMinimum, fMaximum);
    const float high = std::max(fMinimum, fMaximum);
    fTempo = std::clamp(tempo, low, high);
    // The format is free text, so it is escaped to keep its characters from being read as markup.
    fText->SetText(RichText::Escape(Text().String()));
    Invalidate();
}

void UITempoController2::notifyChange()
{
    if (changeHandler)
        changeHandler(this);
}

void UITempoController2::DetachedFromWindow()
{
    // The entry is closed before the base class detaches, as the call hands over the current
    // window.
    fEntry.CloseOwn(Window());
    UIElement::DetachedFromWindow();
}

void UITempoController2::Draw(PBitmap& bitmap, PRect)
{
    uint32 color = UIColorManager::Get()->GetColor(fHovered ? kPlainHoverColor : kPlainTextColor);
    // Replaces the alpha byte and keeps the colour: 0xFF102030 becomes 0x80102030.
    if (!IsEnabled())
        color = (color & 0x00FFFFFF) | (kDisabledAlpha << 24);
    fText->SetColor(color);
    fText->Draw(&bitmap, Frame().LeftTop(), 1);
}

void UITempoController2::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if (!IsEnabled() || Window() == nullptr)
        return;
    // Only the left button alone opens the editor or drags. Quick taps with another button can
    // arrive as double clicks and must still count as taps, so clicks is not tested for them.
    if (buttons == 1 && clicks > 1)
        openEditor();
    else if (buttons == 1)
        dragTempo(point, (modifiers & kModifierShift) != 0);
    else
        TapTempo();
}

void UITempoController2::dragTempo(PPoint point, bool fine)
{
    UIWindowBase* window = Window();
    TrackVerticalTextDrag(window, point, double(fTempo), fine, [&](double value) {
        // A sample that leaves the tempo as it is causes no redraw and no report.
        if (float(value) == fTempo)
            return true;
        {
            const OptionalWindowLock lock(window);
            SetTempo(float(value));
        }
        notifyChange();
        // The handler may have taken the control out of the window, so the drag is told whether it
        // is still there.
        return window->HasElement(this);
    });
}

void UITempoController2::TapTempo()
{
    UIWindowBase* window = Window();
    const int64 now = window != nullptr ? window->Now() : SystemTime();
    // Only the count is reset. Old times may stay in the array, since five new taps push them all
    // out before it is used.
    if (now - fTapTimes[0] > kTapRunGap)
        fTapCount = 0;
    fTapCount++;
    // Shifts from the oldest end, so that no time is overwritten before it has been copied.
    for (int32 i = kTaps - 1; i > 0; i--)
        fTapTimes[i] = fTapTimes[i - 1];
    fTapTimes[0] = now;
    // The count goes on past five, so every further tap in the run gives a new tempo from the
    // latest five.
    if (fTapCount < kTaps)
        return;
    // Four beats between the first and the last of five taps.
    const int64 beat = (fTapTimes[0] - fTapTimes[kTaps - 1]) >> 2;
    // Taps with no time between them would lead to a division by zero. Five taps spanning
    // 2,000,000 microseconds give a beat of 500,000 and so 120 BPM.
    if (beat <= 0)
        return;
    {
        const OptionalWindowLock lock(window);
        SetTempo(float(kMicrosecondsPerMinute / double(beat)));
    }
    notifyChange();
}

void UITempoController2::openEditor()
{
    PString text = Text();
    // Drops the unit's four characters, so "120.00 BPM" is edited as "120.00". Another unit in a
    // custom format stays in the text.
    if (text.EndsWith(" BPM"))
        text = PString(text.String(), text.Length() - 4);
    fEntry.Open(Window(), Frame().InsetByCopy(kEditorInset, kEditorInset), text,
        [this](const FlyingTextEntry::Session& session, const PString& typed, bool accepted) {
            commitTypedText(session, typed, accepted);
        });
}

// Main thread. The control is reached only through the session: it may be gone.
void UITempoController2::commitTypedText(const FlyingTextEntry::Session& session,
    const PString& text, bool accepted)
{
    if (accepted && !text.IsEmpty()) {
        Handler handler;
        // The handler is copied while the session confirms that the control is there, and is
        // called outside that check.
        const bool present = session.IfPresent([&] {
            SetTempo(text.ToFloat());
            handler = changeHandler;
        });
        if (!present)
            return;
        if (handler)
            handler(this);
    }
    // Also reached after a cancelled or empty entry. Presence is checked afresh because the
    // handler may have removed the control.
    session.IfPresent([this] { Invalidate(); });
}

void UITempoController2::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    if (!IsEnabled())
        return;
    if (FollowPlainTextHover(fHovered, Frame().Contains(point), transit, dragged, Window()))
        Invalidate();
}

void UITempoController2::MouseWheel(PPoint, float delta, uint32)
{
    if (!IsEnabled())
        return;
    const float whole = std::floor(fTempo);
    {
        const OptionalWindowLock lock(Window());
        // Steps to whole tempos whatever the size of delta: from 120.5 a turn up gives 121 and a
        // turn down 119.
        SetTempo(delta >= 0 ? whole + 1 : whole - 1);
    }
    notifyChange();
}

void UITempoController2::ResetPreferredSize()
{
    // The text object is borrowed for measuring: it holds the sizing tempo until its width has
    // been read, then gets the real text back. The preferred width thus does not change with the
    // tempo.
    fText->SetText(RichText::Escape(FormatValue(fFormat, kSizingTempo).String()));
    const float width = float(fText->Width());
    fText->SetText(RichText::Escape(Text().String()));
    SetPreferredSize(width, FontManager::Get()->LineHeight(nullptr, nullptr));
    ApplyLimits();
}

void UITempoController2::HelpTextAt(PPoint)
{
    if (fUsingHostTempo) {
        SetHelpText(PString::Format("[b]Tempo[/b] is %.2f BPM (using host tempo).\n\n"
                                    "Click on  '['morh']'  to override the host tempo.\n"
                                    "When the host tempo is used, parts and lines cannot override the tempo.",
            double(fTempo)));
    } else {
        SetHelpText(PString::Format("[b]Tempo[/b] is %.2f BPM.\n\n"
                                    "Use the mouse wheel or drag/Shift-drag for setting the tempo.\n"
                                    "Double-click to enter a value, right-click to set the tempo by tapping.",
            double(fTempo)));
    }
}
