// UIFlyingTextControl: its life on the window, the rules of the keys and the editing of
// the text. Layout, scrolling and drawing are in UIFlyingTextLayout.cpp.
#include "ui/window/UIFlyingTextControl.h"

#include <algorithm>
#include <cmath>

#include "draw/PFont.h"
#include "platform/TextEncoding.h"
#include "ui/KeyCodes.h"
#include "ui/platform/InputState.h"
#include "ui/window/TextEditingPort.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Edits one text as UTF-16 units with a caret and an anchor; the selection is whatever lies
// between them. Keys, typed text and mouse presses change these under fMutex, and afterEdit then
// takes the mutex again by itself, brings the caret into view, passes its rectangle to the input
// method and redraws. The window's functions are called with the mutex free, so they may read the
// text. Input before Create or after Close is ignored.
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isWordCharacter(char16_t unit)
{
    // Punctuation counts as part of a word: a double click on "end," selects the comma too.
    return unit != ' ' && unit != '\t' && unit != '\n';
}

// Clipboard text for a field: line ends become '\n'; a single-line field takes the
// first line only.
std::u16string fieldText(const std::string& utf8, bool singleLine)
{
    std::u16string text = platform::Utf8ToUtf16(utf8);
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // Both halves of "\r\n" make one break: "a\r\nb" becomes "a\nb", or just "a" in a
        // single-line field.
        if (unit == '\r' || unit == '\n') {
            if (singleLine)
                break;
            if (unit == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            unit = '\n';
        }
        result.push_back(unit);
    }
    return result;
}

} // namespace

UIFlyingTextControl::UIFlyingTextControl(PRect rect, const char* text, int32 options,
    FinishFunction finish, ChangeFunction change, void* argument)
    : fRect(rect), fOptions(options), fFinish(finish), fChange(change), fArgument(argument),
      fText(platform::Utf8ToUtf16(text != nullptr ? text : ""))
{
    fCaret = fAnchor = int32(fText.size());
}

UIFlyingTextControl::~UIFlyingTextControl()
{
    if (fFont != nullptr)
        fFont->Release();
}

void UIFlyingTextControl::SetFont(PFont* font)
{
    if (font == nullptr)
        return;
    std::lock_guard<std::mutex> lock(fMutex);
    // Retained before the old one is released, so that setting the same font again cannot drop its
    // last reference.
    font->Retain();
    if (fFont != nullptr)
        fFont->Release();
    fFont = font;
    fAdvances.clear();
    fLayoutValid = false;
}

void UIFlyingTextControl::GoNonBlocking(UIWindowBase* window, EscapeFunction escape,
    void* argument)
{
    fEscape = escape;
    fEscapeArgument = argument;
    GoNonBlocking(window, EscapeHandler());
}

void UIFlyingTextControl::GoNonBlocking(UIWindowBase* window, EscapeHandler escape)
{
    if (escape)
        fEscapeHandler = std::move(escape);
    // Stored before Create is queued, which reads it through afterEdit.
    fWindow.store(window);
    // The queued call holds no ownership: a field freed before the main thread gets there is not
    // created. The field must belong to a shared_ptr, or lock gives null and Create does not run.
    std::weak_ptr<UIFlyingTextControl> weak = weak_from_this();
    window->RunOnMainThread([weak] {
        if (std::shared_ptr<UIFlyingTextControl> control = weak.lock())
            control->Create();
    });
    window->SuppressHelp(true);
}

void UIFlyingTextControl::Create()
{
    // A field closed before its queued Create ran stays hidden.
    if (fClosed.load() || fCreated.load())
        return;
    fOptions &= ~FLYING_TEXT_BORDER;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if ((fOptions & FLYING_TEXT_SELECT_ON_SHOW) != 0) {
            fAnchor = 0;
            fCaret = int32(fText.size());
        }
    }
    fCreated.store(true);
    afterEdit();
}

void UIFlyingTextControl::Close(bool)
{
    UIWindowBase* window = fWindow.load();
    // The exchange lets one caller through, so a second Close, from a callback for instance, does
    // not reset the cursor or help again.
    if (fClosed.exchange(true) || window == nullptr)
        return;
    window->SetCursor(0);
    window->SuppressHelp(false);
    window->Invalidate(fRect);
}

PString UIFlyingTextControl::Text()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return PString(platform::Utf16ToUtf8(fText));
}

void UIFlyingTextControl::GetSelection(int32* start, int32* end, int32* caret)
{
    std::lock_guard<std::mutex> lock(fMutex);
    *start = std::min(fCaret, fAnchor);
    *end = std::max(fCaret, fAnchor);
    *caret = fCaret;
}

// Ctrl with any key but A, C, V and X is the window's shortcut: the editing ends accepted
// first, so the window sees the key with the text already delivered.
bool UIFlyingTextControl::KeyDown(int32 key, int32 modifiers)
{
    if (!IsShown())
        return false;
    const bool control = (modifiers & kModifierControl) != 0;
    if (control && key != 'A' && key != 'C' && key != 'V' && key != 'X') {
        callFinish();
        Close(false);
        return false;
    }
    // Return ends the editing except in a multi-line field with FLYING_TEXT_ENTER_BREAKS_LINE,
    // where it goes on to editKey as a line break.
    if (key == kKeyReturn
        && !(multiLine() && (fOptions & FLYING_TEXT_ENTER_BREAKS_LINE) != 0)) {
        if ((fOptions & FLYING_TEXT_SELECT_ON_ENTER) != 0) {
            std::lock_guard<std::mutex> lock(fMutex);
            fAnchor = 0;
            fCaret = int32(fText.size());
        }
        callFinish();
        Close(false);
        return true;
    }
    if (key == kKeyEscape) {
        // Escape closes before it reports, the reverse of Return, and does not call the finish
        // function.
        Close(false);
        callEscape();
        return true;
    }
    bool changed = false;
    // Tab edits nothing but is still reported to the change function below, which gets every key
    // that comes this far, whether or not it changed the text.
    if (key != kKeyTab) {
        std::lock_guard<std::mutex> lock(fMutex);
        changed = editKey(key, modifiers);
    }
    if (changed)
        afterEdit();
    callChange(uint8(key & 0xFF));
    return true;
}

void UIFlyingTextControl::TextInput(const char* text)
{
    if (!IsShown() || text == nullptr)
        return;
    const std::u16string typed = fieldText(text, !multiLine());
    // One change call per character, as each arrives on its own.
    for (size_t i = 0; i < typed.size(); ++i) {
        // A surrogate pair goes in as one piece, so the change function does not see half a
        // character.
        size_t count = i + 1 < typed.size() && isLowSurrogate(typed[i + 1]) ? 2 : 1;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            // The first insert replaces the selection and collapses it; later characters follow
            // the caret.
            insert(std::u16string_view(typed).substr(i, count));
        }
        callChange(uint8(typed[i] & 0xFF));
        i += count - 1;
    }
    afterEdit();
}

void UIFlyingTextControl::MouseDown(PPoint point, int32 clicks, int32 modifiers)
{
    if (!IsShown())
        return;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        const int32 position = positionAt(point);
        if (clicks == 2) {
            selectWordAt(position);
        } else if (clicks > 2) {
            fAnchor = 0;
            fCaret = int32(fText.size());
        } else {
            moveCaret(position, (modifiers & kModifierShift) != 0);
        }
        // A drag extends the selection after a single click. After a double or triple click it
        // would disturb the word or whole-text selection, so MouseDragged then returns false.
        fSelecting = clicks == 1;
    }
    afterEdit();
}

bool UIFlyingTextControl::MouseDragged(PPoint point)
{
    if (!IsShown())
        return false;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!fSelecting)
            return false;
        moveCaret(positionAt(point), true);
    }
    afterEdit();
    return true;
}

void UIFlyingTextControl::FocusLost()
{
    // Losing focus reports the text but leaves the field shown. After a Close this does nothing,
    // so an editing ended by Return is not finished twice.
    if (IsShown())
        callFinish();
}

// Returns whether the text, caret or selection changed.
bool UIFlyingTextControl::editKey(int32 key, int32 modifiers)
{
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool control = (modifiers & kModifierControl) != 0;
    const int32 length = int32(fText.size());
    const int32 start = std::min(fCaret, fAnchor);
    const int32 end = std::max(fCaret, fAnchor);
    UIWindowBase* window = fWindow.load();
    TextEditingPort* port = window != nullptr ? window->TextEditing() : nullptr;
    // KeyDown lets four Ctrl combinations through, so the last branch here is V.
    if (control) {
        if (key == 'A') {
            fAnchor = 0;
            fCaret = length;
        } else if (key == 'C' || key == 'X') {
            if (start == end)
                return false;
            if (port != nullptr)
                port->SetClipboardText(platform::Utf16ToUtf8(selectedText()));
            if (key == 'X')
                eraseSelection();
        } else {
            insert(clipboardInsert());
        }
        return true;
    }
    switch (key) {
        case kKeyLeft:
        case kKeyRight:
            // An arrow without Shift first collapses the selection to the edge on its side: with 2
            // to 5 selected, Left goes to 2 and Right to 5.
            if (start != end && !shift)
                moveCaret(key == kKeyLeft ? start : end, false);
            else
                moveCaret(key == kKeyLeft ? previousPosition(fCaret) : nextPosition(fCaret), shift);
            return true;
        case kKeyUp:
        case kKeyDown:
        case kKeyPageUp:
        case kKeyPageDown: {
            if (!multiLine()) {
                const bool back = key == kKeyUp || key == kKeyPageUp;
                moveCaret(back ? previousPosition(fCaret) : nextPosition(fCaret), shift);
                return true;
            }
            layout();
            // A page is the whole lines that fit, and at least one: 70 pixels with 16-pixel lines
            // move by floor(4.375) * 16 = 64.
            const float step = key == kKeyUp || key == kKeyDown
                ? fLineHeight
                : std::max(fLineHeight, std::floor(textArea().Height() / fLineHeight) * fLineHeight);
            const float direction = key == kKeyUp || key == kKeyPageUp ? -1 : 1;
            PPoint point = pointOf(fCaret);
            // Half a line is added in both directions to aim inside a line rather than at its
            // edge: with 16-pixel lines Down adds 24 and Up adds -8.
            point.y += direction * step + fLineHeight / 2;
            moveCaret(positionAt(point), shift);
            return true;
        }
        case kKeyHome:
        case kKeyEnd: {
            // fLines may be stale after an edit, so the layout has to run before a line is looked
            // up.
            layout();
            const Line& line = fLines[size_t(lineOf(fCaret))];
            moveCaret(key == kKeyHome ? line.start : lastCaretPosition(line), shift);
            return true;
        }
        case kKeyBackspace:
            if (start != end)
                eraseSelection();
            else if (fCaret > 0)
                eraseRange(previousPosition(fCaret), fCaret);
            return true;
        case kKeyDelete:
            if (shift && start != end && port != nullptr)
                port->SetClipboardText(platform::Utf16ToUtf8(selectedText()));
            if (start != end)
                eraseSelection();
            else if (fCaret < length)
                eraseRange(fCaret, nextPosition(fCaret));
            return true;
        case kKeyInsert:
            if (!shift)
                return false;
            insert(clipboardInsert());
            return true;
        case kKeyReturn:
            insert(u"\n");
            return true;
        default:
            return false;
    }
}

std::u16string UIFlyingTextControl::clipboardInsert()
{
    UIWindowBase* window = fWindow.load();
    TextEditingPort* port = window != nullptr ? window->TextEditing() : nullptr;
    return port != nullptr ? fieldText(port->ClipboardText(), !multiLine()) : std::u16string();
}

void UIFlyingTextControl::insert(std::u16string_view text)
{
    // Erasing puts the caret at the selection's start, where the text goes in: with 1 to 4 of
    // "hello" selected, inserting "XY" gives "hXYo" and a caret at 3.
    eraseSelection();
    fText.insert(size_t(fCaret), text);
    fCaret += int32(text.size());
    fAnchor = fCaret;
    fLayoutValid = false;
}

void UIFlyingTextControl::eraseSelection()
{
    eraseRange(std::min(fCaret, fAnchor), std::max(fCaret, fAnchor));
}

void UIFlyingTextControl::eraseRange(int32 start, int32 end)
{
    // An empty range still collapses the selection to start, but keeps the layout valid.
    if (end > start) {
        fText.erase(size_t(start), size_t(end - start));
        fLayoutValid = false;
    }
    fCaret = fAnchor = start;
}

void UIFlyingTextControl::moveCaret(int32 position, bool extend)
{
    fCaret = std::clamp(position, 0, int32(fText.size()));
    if (!extend)
        fAnchor = fCaret;
}

// A surrogate pair moves as one character.
int32 UIFlyingTextControl::previousPosition(int32 position) const
{
    if (position <= 0)
        return 0;
    --position;
    // With 'a' and a pair in units 1 and 2, position 3 steps to 2, sees the low half and goes on
    // to 1.
    if (position > 0 && isLowSurrogate(fText[size_t(position)]))
        --position;
    return position;
}

int32 UIFlyingTextControl::nextPosition(int32 position) const
{
    const int32 length = int32(fText.size());
    if (position >= length)
        return length;
    ++position;
    if (position < length && isLowSurrogate(fText[size_t(position)]))
        ++position;
    return position;
}

void UIFlyingTextControl::selectWordAt(int32 position)
{
    int32 start = position;
    int32 end = position;
    const int32 length = int32(fText.size());
    // Position 5 in "one two" grows to 4 and 7. Between two spaces neither loop moves and the
    // selection is empty.
    while (start > 0 && isWordCharacter(fText[size_t(start - 1)]))
        --start;
    while (end < length && isWordCharacter(fText[size_t(end)]))
        ++end;
    fAnchor = start;
    fCaret = end;
}

std::u16string UIFlyingTextControl::selectedText() const
{
    const int32 start = std::min(fCaret, fAnchor);
    return fText.substr(size_t(start), size_t(std::max(fCaret, fAnchor) - start));
}

// The caret stays in view, the input method learns where it is, the field is redrawn.
void UIFlyingTextControl::afterEdit()
{
    // The rectangle is copied out under the mutex, since the window and port are called after it
    // is released.
    PRect caret;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        keepCaretVisible();
        caret = caretRect();
    }
    UIWindowBase* window = fWindow.load();
    if (window == nullptr)
        return;
    if (TextEditingPort* port = window->TextEditing())
        port->SetTextInputRect(caret);
    window->Invalidate(fRect);
}

void UIFlyingTextControl::callFinish()
{
    if (fFinish != nullptr)
        fFinish(this, fArgument);
}

void UIFlyingTextControl::callChange(uint8 key)
{
    if (fChange != nullptr)
        fChange(this, key, fArgument);
}

void UIFlyingTextControl::callEscape()
{
    // The plain function is used when its argument is not null; otherwise the handler is tried.
    // False tells either that the editing was not accepted.
    if (fEscape != nullptr && fEscapeArgument != nullptr)
        fEscape(fEscapeArgument, false);
    else if (fEscapeHandler)
        fEscapeHandler(false, this);
}
