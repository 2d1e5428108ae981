// UIValueSelector<T>: the numeric value field: a number followed by its unit, changed by
// holding an up or down arrow, the mouse wheel, dragging, or typing. The button style
// shows a value face with two small triangles; the plain style only the text, in a colour
// that follows the hover. One template for int, unsigned int, float, double and long long.
#pragma once

#include <functional>
#include <memory>

#include "core/PString.h"
#include "ui/values/FlyingTextEntry.h"
#include "ui/values/PlainValueText.h"
#include "ui/widgets/UIButton.h"

class DataItem;
class RichText;
class UIPopUp;

// Belongs to its window's threads like every button: presses and their modal loops (the
// arrow hold, the drags) run on the window's mouse job thread and change the value under
// the window lock; hover and the wheel arrive on the main thread. Handlers run on the
// thread of the gesture, without the window lock.
template <class T> class UIValueSelector : public UIButton {
public:
    enum : uint32 {
        VALUE_LIVE_NOTIFICATION = 0x01,
        VALUE_DOUBLE_CLICK_EDITING = 0x04,
        VALUE_NO_SECONDARY_DRAG = 0x10,
        VALUE_CUSTOM_TEXTS = 0x20,
        VALUE_PLAIN_STYLE = 0x40,
        VALUE_DEFAULT_FONT = 0x80,
        VALUE_PLURAL_UNIT = 0x100,
        VALUE_LINE_HEIGHT = 0x200,
    };
    // The text editor's longest initial text, in bytes.
    static constexpr int32 kMaxEditorText = 127;

    using Handler = std::function<void(UIValueSelector*)>;

    explicit UIValueSelector(uint32 flags);
    ~UIValueSelector() override;

    // Stores the range, the step (every stored value is a multiple of it; 0 counts as 1),
    // the increment of one arrow or wheel step, the format and the unit (null: none), and
    // shows the widest text until the next SetValue. The value is left as it is.
    void SetRange(T minimum, T maximum, T step, T increment, const char* format,
        const char* unit);
    // Rounds to the step, clamps into the range, writes the bound data item and variable
    // and shows the value. Calls no handler.
    void SetValue(T value);
    // The bound data item's value when one is bound, else the own value.
    T Value() const;
    void SetChangeHandler(Handler handler) { fChangeHandler = std::move(handler); }
    void Increment();
    void Decrement();
    // Rounds the own value in place to a multiple of the step.
    void RoundToStep(T step);
    // The text that sizes the field: the longer of the minimum's and the maximum's texts,
    // or with custom texts the longest text of the values from the minimum up.
    PString WidestText();
    // The value as shown: [custom text] formatted value [" " unit ["s"]].
    PString ValueText(T value) const;

    uint32 SelectorFlags() const { return fFlags; }
    T Minimum() const { return fMinimum; }
    T Maximum() const { return fMaximum; }
    T Step() const { return fStep; }
    T IncrementSize() const { return fIncrement; }
    const PString& Format() const { return fFormat; }
    const PString& Unit() const { return fUnit; }
    bool IsHovered() const { return fHovered; }
    int32 ArrowState() const { return fSpinHighlight; }

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseUp(PPoint point) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override;
    void ResetPreferredSize() override;

    // Assigned by the owner.
    Handler finishedHandler;
    // Fills a new menu of values (plain style): each item's value is read as a 32-bit
    // integer.
    std::function<void(UIPopUp*)> menuBuilder;
    std::function<PString(T)> textFunction;
    std::function<T(const PString&)> parseFunction;
    T* boundVariable = nullptr;        // not owned; written, never read
    DataItem* boundDataItem = nullptr; // not owned; read and written

private:
    PFont* plainFont() const;
    void notifyChange();
    void notifyFinished();
    // The active rectangle in window coordinates.
    PRect activeRect() const;
    void holdArrow(PPoint point, PRect active);
    void dragRange();
    void dragVertically(PPoint point, uint32 modifiers);
    void openValueMenu();
    void openEditor();
    void commitTypedText(const FlyingTextEntry::Session& session, const PString& text,
        bool confirmed);
    void wheelStep(PPoint point, float delta);

    uint32 fFlags;
    T fMinimum = T(0);
    T fMaximum = T(1);
    T fStep = T(1);
    T fIncrement = T(1);
    T fValue = T(0);
    PString fFormat;
    PString fUnit;
    std::unique_ptr<RichText> fPlainText;
    uint32 fTextColor = kPlainTextColor;
    uint32 fHoverColor = kPlainHoverColor;
    bool fHovered = false;
    Handler fChangeHandler;
    // The typed entry; its end may come after the selector is gone.
    FlyingTextEntry fEntry{this};
};

extern template class UIValueSelector<int>;
extern template class UIValueSelector<unsigned int>;
extern template class UIValueSelector<float>;
extern template class UIValueSelector<double>;
extern template class UIValueSelector<long long>;
