// UIFlyingTextControl: the text field laid over a window while one text is edited. The
// program draws it itself: text, caret and selection, single line with sideways scrolling
// or several lines that wrap or scroll, the clipboard through the window's text editing
// port. It applies the keys' rules (Enter, Escape, Tab, Ctrl shortcuts) and reports every
// change and the end of the editing through the functions the window gives it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/PString.h"
#include "core/PRect.h"

class PBitmap;
class PFont;
class UIWindowBase;

// The options word.
enum : int32 {
    FLYING_TEXT_SINGLE_LINE = 0x1,
    FLYING_TEXT_WRAP = 0x4,               // several lines: wrap instead of scrolling sideways
    FLYING_TEXT_SELECT_ON_ENTER = 0x10,
    FLYING_TEXT_BORDER = 0x40,            // cleared when the field is created
    FLYING_TEXT_SELECT_ON_SHOW = 0x200,
    FLYING_TEXT_CENTRED = 0x1000,         // single line
    FLYING_TEXT_VERTICAL_BAR = 0x2000,    // several lines
    FLYING_TEXT_HORIZONTAL_BAR = 0x4000,  // several lines
    FLYING_TEXT_ENTER_BREAKS_LINE = 0x8000,
};

// Threads: made on any thread; the input calls, Create and Close run on the main thread.
// fMutex guards the text, caret, selection, layout, scroll position and font, which Text
// (any thread) and Draw (main thread, under the window lock) read. The finish, change and
// escape functions are called without it. The window (not owned) outlives the field's
// input calls: it forgets the field before it goes.
class UIFlyingTextControl : public std::enable_shared_from_this<UIFlyingTextControl> {
public:
    using FinishFunction = void (*)(UIFlyingTextControl* control, void* argument);
    using ChangeFunction = void (*)(UIFlyingTextControl* control, uint8 key, void* argument);
    using EscapeFunction = bool (*)(void* argument, bool accepted);
    using EscapeHandler = std::function<bool(bool accepted, UIFlyingTextControl* control)>;

    UIFlyingTextControl(PRect rect, const char* text, int32 options, FinishFunction finish,
        ChangeFunction change, void* argument);
    ~UIFlyingTextControl();
    UIFlyingTextControl(const UIFlyingTextControl&) = delete;
    UIFlyingTextControl& operator=(const UIFlyingTextControl&) = delete;

    // Retains the font; null keeps the default font.
    void SetFont(PFont* font);
    // Remembers the escape function and shows the field on the main thread.
    void GoNonBlocking(UIWindowBase* window, EscapeFunction escape, void* argument);
    void GoNonBlocking(UIWindowBase* window, EscapeHandler escape);
    // Main thread: shows the field (selecting its text with FLYING_TEXT_SELECT_ON_SHOW).
    void Create();
    // Hides the field for good; the window redraws where it was.
    void Close(bool);
    void Abort() { Close(false); }

    // Main thread: the platform's input while the field is shown. KeyDown is false when
    // the key belongs to the window (a Ctrl shortcut, which also ends the editing).
    bool KeyDown(int32 key, int32 modifiers);
    void TextInput(const char* text);
    void MouseDown(PPoint point, int32 clicks, int32 modifiers);
    // False unless a press in the field started the drag.
    bool MouseDragged(PPoint point);
    void FocusLost();

    PString Text();
    PRect Frame() const { return fRect; }
    int32 Options() const { return fOptions; }
    bool IsShown() const { return fCreated.load() && !fClosed.load(); }
    // In UTF-16 units: the selection (start <= end) and the caret (one of its ends).
    void GetSelection(int32* start, int32* end, int32* caret);
    int32 CountLines();
    // How far the text is scrolled sideways and down, in pixels.
    PPoint ScrollOffset();
    // The caret's rectangle in window pixels.
    PRect CaretRect();

    // Main thread, under the window lock.
    void Draw(PBitmap& bitmap, PRect update);

private:
    struct Line {
        int32 start;
        int32 end;   // excludes a line break; a wrapped line's end starts the next line
        float width; // x of its end
    };

    bool multiLine() const { return (fOptions & FLYING_TEXT_SINGLE_LINE) == 0; }
    // Called with fMutex held.
    bool editKey(int32 key, int32 modifiers);
    void insert(std::u16string_view text);
    void eraseSelection();
    void eraseRange(int32 start, int32 end);
    void moveCaret(int32 position, bool extend);
    int32 previousPosition(int32 position) const;
    int32 nextPosition(int32 position) const;
    void selectWordAt(int32 position);
    std::u16string selectedText() const;
    std::u16string clipboardInsert();
    PFont* font();
    void layout();
    float advanceOf(int32 index);
    PRect textArea() const;
    float linesTop() const;
    int32 lineOf(int32 position) const;
    float lineOffset(const Line& line) const;
    PPoint pointOf(int32 position);
    int32 positionAt(PPoint point);
    void keepCaretVisible();
    PRect caretRect();
    float xAt(const Line& line, int32 position) const;
    int32 lastCaretPosition(const Line& line) const;
    void drawSpan(PBitmap& bitmap, const Line& line, int32 start, int32 end, float x, float y,
        uint32 color);
    void drawScrollBars(PBitmap& bitmap, const PRect& area);
    // Called without fMutex.
    void afterEdit();
    void callFinish();
    void callChange(uint8 key);
    void callEscape();

    const PRect fRect;
    int32 fOptions;
    const FinishFunction fFinish;
    const ChangeFunction fChange;
    void* const fArgument; // not owned
    EscapeFunction fEscape = nullptr;
    void* fEscapeArgument = nullptr; // not owned
    EscapeHandler fEscapeHandler;
    // Not owned; set by GoNonBlocking while another thread may already end the field.
    std::atomic<UIWindowBase*> fWindow{nullptr};
    std::atomic<bool> fCreated{false};
    std::atomic<bool> fClosed{false};

    std::mutex fMutex;
    std::u16string fText;
    int32 fCaret = 0;
    int32 fAnchor = 0;
    bool fSelecting = false; // a mouse drag extends the selection
    PFont* fFont = nullptr;  // one reference of ours
    std::vector<Line> fLines;
    std::vector<float> fCharX; // x of every caret position from its line's start
    std::unordered_map<uint32, float> fAdvances;
    bool fLayoutValid = false;
    float fLineHeight = 16;
    float fTextWidth = 0; // the widest line
    float fScrollX = 0;
    float fScrollY = 0;
};
