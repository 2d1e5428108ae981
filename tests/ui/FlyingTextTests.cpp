// The flying text field on the test window: the keys' rules, selection, the clipboard,
// ending by Enter, Escape, focus loss, a second field, a Ctrl shortcut, a press elsewhere,
// a closed layer and Quit; wrapping, scrolling, a very long text, and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PMessage.h"
#include "core/Semaphore.h"
#include "draw/UIColorManager.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/platform/InputState.h"
#include "ui/window/UIFlyingTextControl.h"

namespace {

constexpr int32 kShift = kModifierShift;
constexpr int32 kControl = kModifierControl;

// Paints its whole frame in one opaque colour, so a pixel read later tells the window's own
// content from the field drawn over it.
class FilledRoot : public UIElement {
public:
    FilledRoot() : UIElement(PRect(0, 0, 1, 1), "root", UI_WILL_DRAW, 0, 64000, 0, 64000, 1, 0) {}
    void Draw(PBitmap& bitmap, PRect) override { PBitmap::FillRect(bitmap, Frame(), 0, 0xff203040); }
};

// What the two functions given by open() were called with: finished holds each delivered text with
// its accepted flag, changes each reported text with its key byte. Entries add up until a test
// resets them.
struct Edits {
    std::vector<std::pair<std::string, bool>> finished;
    std::vector<std::pair<std::string, int32>> changes;
};

// One step a user takes while the field is open.
struct Step {
    // Decides which of the other members run() reads: key and modifiers for kKey, text for kType,
    // none of them for kFocusLost.
    enum Kind { kKey, kType, kFocusLost } kind;
    int32 key = 0;
    int32 modifiers = 0;
    std::string text;
};

// Letters go by their capital's code, as in key('C', kControl), whether or not Shift is held.
Step key(int32 code, int32 modifiers = 0)
{
    return Step{Step::kKey, code, modifiers, ""};
}

Step type(const char* text)
{
    return Step{Step::kType, 0, 0, text};
}

Step focusLost()
{
    return Step{Step::kFocusLost, 0, 0, ""};
}

class FlyingText : public ::testing::Test {
protected:
    // The window is not started with Run() here; the tests call its key and mouse methods
    // directly, so most results can be checked as soon as a call returns.
    void SetUp() override
    {
        window = new TestWindow(PRect(0, 0, 400, 300));
        window->SetRootElement(new FilledRoot(), false, true, false);
        window->DrawPass();
    }
    // The functions passed by open() write to edits through the fixture, which is still whole
    // here: its members are destroyed after TearDown.
    void TearDown() override { delete window; }

    // Opens a field whose functions record into edits. In options, 1 makes a single line and 0
    // several lines; the false just before it is the argument that the centred-text test sets to
    // true.
    void open(const char* text, int32 options, PRect rect = PRect(20, 20, 220, 40))
    {
        window->RunFlyingTextControl(rect, text,
            [this](PString finalText, bool accepted) {
                edits.finished.emplace_back(finalText.String(), accepted);
            },
            [this](PString current, char keyByte) {
                // Going through uint8 keeps a byte above 0x7F positive: 0xC3 is recorded as 195,
                // not as -61.
                edits.changes.emplace_back(current.String(), int32(uint8(keyByte)));
            },
            false, nullptr, false, options);
    }

    void run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            if (step.kind == Step::kKey)
                window->PressKey(step.key, step.modifiers);
            else if (step.kind == Step::kType)
                window->TypeText(step.text.c_str());
            else
                window->FlyingTextFocusLost();
        }
    }

    TestWindow* window = nullptr;
    Edits edits;
};

// One row of the table: the text and clipboard to start with, the steps, and what must hold once
// the field has ended. The steps of a row have to end the field, since exactly one delivery is
// expected.
struct RuleCase {
    const char* name;
    int32 options;
    const char* text;
    const char* clipboardBefore;
    std::vector<Step> steps;
    const char* delivered;
    bool accepted;
    // Compared in every row, so a row that leaves the clipboard alone repeats its starting text
    // here.
    const char* clipboardAfter;
    // Keys that went on to the window, as pairs of code and modifiers; empty when the field kept
    // them all.
    std::vector<std::pair<int32, int32>> passedKeys;
};

TEST_F(FlyingText, RulesOfTheKeys)
{
    // Single-line rows start with all their text selected, and many results depend on it. In the
    // "<abc>" row, Left collapses that selection to the start and "<" goes in; End and Shift+Left
    // then select "c", Right collapses to its end and ">" follows. In "help!", two Shift+Left
    // select "lo", which "p!" replaces. Rows of several lines start with the caret at the end, so
    // in the Up row Home goes to the start of "def" and Up to the start of "abc".
    const std::vector<RuleCase> cases = {
        {"typing replaces the selected single line, Enter accepts", 1, "old", "", {type("new"), key(kKeyReturn)},
            "new", true, "", {}},
        {"Escape delivers the text so far, not accepted", 1, "abc", "", {key(kKeyEnd), type("d"), key(kKeyEscape)},
            "abcd", false, "", {}},
        {"Shift+Left selects and typing replaces it", 1, "hello", "",
            {key(kKeyEnd), key(kKeyLeft, kShift), key(kKeyLeft, kShift), type("p!"), key(kKeyReturn)},
            "help!", true, "", {}},
        {"Left and Right collapse a selection to its ends", 1, "abc", "",
            {key(kKeyLeft), type("<"), key(kKeyEnd), key(kKeyLeft, kShift), key(kKeyRight), type(">"), key(kKeyReturn)},
            "<abc>", true, "", {}},
        {"Ctrl+A and Ctrl+C copy, Ctrl+V pastes", 1, "abc", "",
            {key('A', kControl), key('C', kControl), key(kKeyEnd), key('V', kControl), key(kKeyReturn)},
            "abcabc", true, "abc", {}},
        {"Ctrl+X cuts the selection", 1, "abcdef", "",
            {key(kKeyHome), key(kKeyRight, kShift), key(kKeyRight, kShift), key(kKeyRight, kShift), key('X', kControl),
                key(kKeyReturn)},
            "def", true, "abc", {}},
        {"Ctrl+C without a selection leaves the clipboard", 1, "abc", "kept",
            {key(kKeyEnd), key('C', kControl), key(kKeyReturn)}, "abc", true, "kept", {}},
        {"Shift+Delete cuts and Shift+Insert pastes", 1, "abc", "",
            {key(kKeyDelete, kShift), key(kKeyInsert, kShift), key(kKeyInsert, kShift), key(kKeyReturn)},
            "abcabc", true, "abc", {}},
        {"a paste into one line takes the first line", 1, "", "one\r\ntwo",
            {key('V', kControl), key(kKeyReturn)}, "one", true, "one\r\ntwo", {}},
        {"a paste into several lines keeps its lines", 0, "", "one\r\ntwo\rthree",
            {key('V', kControl), focusLost()}, "one\ntwo\nthree", true, "one\r\ntwo\rthree", {}},
        {"Backspace and Delete remove one character", 1, "abcd", "",
            {key(kKeyHome), key(kKeyDelete), key(kKeyEnd), key(kKeyBackspace), key(kKeyReturn)},
            "bc", true, "", {}},
        {"a character of two UTF-16 units goes as one", 1, "a\xF0\x9F\x8E\xB5", "",
            {key(kKeyEnd), key(kKeyBackspace), key(kKeyLeft), key(kKeyDelete), type("\xC3\xA9"), key(kKeyReturn)},
            "\xC3\xA9", true, "", {}},
        {"Ctrl+S ends accepted and goes on to the window", 1, "abc", "", {type("x"), key('S', kControl)},
            "x", true, "", {{'S', kControl}}},
        {"Ctrl with an arrow is a shortcut too", 1, "abc", "", {key(kKeyLeft, kControl)},
            "abc", true, "", {{kKeyLeft, kControl}}},
        {"Tab changes nothing", 1, "ab", "", {key(kKeyEnd), key(kKeyTab), key(kKeyReturn)}, "ab", true, "", {}},
        {"Enter ends several lines without the line-break option", 0, "ab", "", {key(kKeyReturn)},
            "ab", true, "", {}},
        {"Enter breaks the line with the option, focus loss accepts", 0x8000, "ab", "",
            {key(kKeyReturn), type("c"), focusLost()}, "ab\nc", true, "", {}},
        {"Up goes to the line above", 0x8000, "abc\ndef", "",
            {key(kKeyHome), key(kKeyUp), type("X"), key(kKeyDown), key(kKeyEnd), type("Y"), focusLost()},
            "Xabc\ndefY", true, "", {}},
        {"Enter with the select option delivers all the same", 0x11, "abc", "", {key(kKeyReturn)},
            "abc", true, "", {}},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.name);
        // All rows share one fixture, so without this the count of deliveries would grow from row
        // to row.
        edits = Edits();
        // The window's list of passed keys is not emptied between rows; remembering its length
        // lets the row compare just the keys added by its own steps.
        const size_t passedBefore = window->PassedKeys().size();
        window->SetClipboard(rule.clipboardBefore);
        open(rule.text, rule.options);
        run(rule.steps);
        // An ASSERT, because the next lines index the first entry. It also catches a field that
        // delivers twice, for instance once for the shortcut and again when it closes.
        ASSERT_EQ(edits.finished.size(), 1u);
        EXPECT_EQ(edits.finished[0].first, rule.delivered);
        EXPECT_EQ(edits.finished[0].second, rule.accepted);
        EXPECT_EQ(window->Clipboard(), rule.clipboardAfter);
        // Kept in a named vector so that both iterators below belong to the same object.
        const std::vector<std::pair<int32, int32>> passed = window->PassedKeys();
        const std::vector<std::pair<int32, int32>> passedNow(passed.begin() + long(passedBefore),
            passed.end());
        EXPECT_EQ(passedNow, rule.passedKeys);
        // Once ended, the window must have let go of the field, so the next row opens a new one.
        EXPECT_TRUE(window->FlyingTextControl() == nullptr);
        EXPECT_STREQ(window->FlyingText().String(), "");
    }
}

// TypeText("a") gives two reports: the key 'A' while the text is still empty, then the character
// 'a' with the text already changed. Tab reports its code 9 with the text as it was.
TEST_F(FlyingText, OneLetterReportsItsKeyAndThenItsCharacter)
{
    open("", 0);
    window->TypeText("a");
    window->PressKey(kKeyTab);
    const std::vector<std::pair<std::string, int32>> expected = {{"", 'A'}, {"a", 'a'}, {"a", 9}};
    EXPECT_EQ(edits.changes, expected);
    EXPECT_STREQ(window->FlyingText().String(), "a");
    window->PressKey(kKeyEscape);
    EXPECT_EQ(edits.changes.size(), expected.size()); // Escape and Enter report no change
}

TEST_F(FlyingText, ASingleLineStartsSelectedAndSeveralLinesDoNot)
{
    int32 start, end, caret;
    open("hello", 1);
    window->FlyingTextControl()->GetSelection(&start, &end, &caret);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(window->FlyingTextFrame(), PRect(20, 20, 220, 40));
    // Closing this way drops the field without calling the finish function, unlike Enter, Escape
    // or focus loss.
    window->CloseFlyingTextControl();
    EXPECT_TRUE(edits.finished.empty());
    EXPECT_EQ(window->FlyingTextFrame(), PRect(0, 0, 0, 0));
    open("hello", 0);
    window->FlyingTextControl()->GetSelection(&start, &end, &caret);
    // Start and end both at 5 mean no selection, with the caret behind the last letter.
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 5);
    window->CloseFlyingTextControl();
}

TEST_F(FlyingText, CentredTextSitsInTheMiddleUntilItFillsTheLine)
{
    const PRect rect(20, 20, 220, 40);
    // Both functions are null here: a field can run without anyone listening.
    window->RunFlyingTextControl(rect, "ab", nullptr, nullptr, false, nullptr, true, 1);
    std::shared_ptr<UIFlyingTextControl> field = window->FlyingTextControl();
    window->PressKey(kKeyEnd);
    const float middle = (rect.left + rect.right) / 2;
    // The middle is (20 + 220) / 2 = 120. With "ab" centred, the caret behind it lies a little to
    // the right, between 120 and 140.
    EXPECT_GT(field->CaretRect().left, middle);
    EXPECT_LT(field->CaretRect().left, middle + 20);
    // A hundred wide letters overflow the 200 pixels, so centring gives way to scrolling that
    // keeps the caret inside the right edge.
    window->TypeText(std::string(100, 'w').c_str());
    EXPECT_LE(field->CaretRect().right, rect.right);
    EXPECT_GT(field->ScrollOffset().x, 0);
    window->CloseFlyingTextControl();
}

// The field on its own, with the function-object form of the escape function.
TEST_F(FlyingText, EscapeCallsTheEscapeHandler)
{
    std::vector<std::pair<bool, UIFlyingTextControl*>> escapes;
    auto field = std::make_shared<UIFlyingTextControl>(PRect(0, 0, 100, 20), "text", 1, nullptr,
        nullptr, nullptr);
    field->GoNonBlocking(window, [&](bool accepted, UIFlyingTextControl* control) {
        escapes.emplace_back(accepted, control);
        return true;
    });
    EXPECT_TRUE(field->IsShown());
    // Leaves open what KeyDown returns for the key that ends the field; what may not happen is
    // that it returns true and the field is still shown. KeyDown runs first, being the left
    // operand.
    EXPECT_FALSE(field->KeyDown(kKeyEscape, 0) && field->IsShown());
    ASSERT_EQ(escapes.size(), 1u);
    // The handler gets false for Escape and a pointer to the very field that ended.
    EXPECT_EQ(escapes[0], std::make_pair(false, field.get()));
    EXPECT_FALSE(field->IsShown());
}

TEST_F(FlyingText, ASecondFieldAcceptsTheFirstBeforeItShows)
{
    open("first", 1);
    // End drops the initial selection; otherwise "!" would replace "first" instead of following
    // it.
    window->PressKey(kKeyEnd);
    window->TypeText("!");
    std::string seenByFinish;
    window->RunFlyingTextControl(PRect(20, 60, 220, 80), "second",
        [&](PString text, bool) { seenByFinish = text.String(); },
        [](PString, char) {}, false, nullptr, false, 1);
    // The first field's finish function has already run when the call that opens the second
    // returns.
    ASSERT_EQ(edits.finished.size(), 1u);
    EXPECT_EQ(edits.finished[0], std::make_pair(std::string("first!"), true));
    EXPECT_STREQ(window->FlyingText().String(), "second");
    window->PressKey(kKeyReturn);
    EXPECT_EQ(seenByFinish, "second");
    // Enter in the second field must not reach the first one's functions again.
    EXPECT_EQ(edits.finished.size(), 1u);
}

TEST_F(FlyingText, PressesInsideMoveTheCaretAndOutsideAccept)
{
    open("abcdef", 0, PRect(20, 20, 220, 40));
    int32 start, end, caret;
    // The arguments after the point are the button, then the click count. x = 21 is one pixel
    // inside the field, left of the first letter's middle, so the caret goes to 0.
    EXPECT_TRUE(window->FlyingTextMouseDown(PPoint(21, 25), 1, 1, 0));
    window->FlyingTextControl()->GetSelection(&start, &end, &caret);
    EXPECT_EQ(caret, 0);
    EXPECT_EQ(start, end);
    // Dragging past the end of the text selects up to its last letter, from 0 to 6.
    EXPECT_TRUE(window->FlyingTextMouseMoved(PPoint(219, 25), 1));
    window->FlyingTextControl()->GetSelection(&start, &end, &caret);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(start, 0);
    EXPECT_TRUE(window->FlyingTextMouseDown(PPoint(30, 25), 2, 1, 0)); // right: taken, no move
    window->FlyingTextControl()->GetSelection(&start, &end, &caret);
    EXPECT_EQ(end - start, 6);
    // Clears the selection left by the drag, so that the six letters found after the double click
    // can come from nothing else.
    EXPECT_TRUE(window->FlyingTextMouseDown(PPoint(21, 25), 1, 1, 0));
    EXPECT_TRUE(window->FlyingTextMouseDown(PPoint(30, 25), 1, 2, 0));
    window->FlyingTextControl()->GetSelection(&start, &end, &caret);
    EXPECT_EQ(end - start, 6); // a double click selects the word
    // False means that the press was not the field's, yet the text has been accepted by the time
    // the call returns.
    EXPECT_FALSE(window->FlyingTextMouseDown(PPoint(300, 200), 1, 1, 0));
    ASSERT_EQ(edits.finished.size(), 1u);
    EXPECT_EQ(edits.finished[0], std::make_pair(std::string("abcdef"), true));
}

TEST_F(FlyingText, AQueuedPressElsewhereAndAClosedLayerAccept)
{
    // The press is handled on the window's mouse job thread.
    Semaphore ended;
    std::pair<std::string, bool> pressed;
    window->RunFlyingTextControl(PRect(20, 20, 220, 40), "pressed",
        [&](PString text, bool accepted) {
            pressed = {text.String(), accepted};
            // Released last, after pressed is written, so the waiting test thread reads a complete
            // pair.
            ended.Release();
        },
        nullptr, false, nullptr, false, 1);
    window->QueueMouseButton(300, 200, 0, 1, 1);
    window->QueueMouseRelease(300, 200);
    // Must come before pressed is read, and before the locals captured by reference go out of
    // scope.
    ended.Acquire();
    EXPECT_EQ(pressed, std::make_pair(std::string("pressed"), true));

    const layer_id layer = window->AddLayer(new UIElement(PRect(0, 0, 50, 50), "layer", 0, 0, 100, 0,
        100, 1, 0), PPoint(0, 0), 1, 0, 0, false);
    // Opened after the layer was added, so the field is running when the layer closes. The earlier
    // field used its own function, so edits still holds nothing.
    open("layer", 1);
    window->CloseLayer(layer, true, true);
    ASSERT_EQ(edits.finished.size(), 1u);
    EXPECT_EQ(edits.finished[0], std::make_pair(std::string("layer"), true));
}

TEST_F(FlyingText, QuitEndsTheFieldNotAccepted)
{
    Edits quitEdits;
    // A window of its own, because Quit() ends it while TearDown still needs the fixture's. The
    // pointer is not used after Quit().
    TestWindow* quitting = new TestWindow(PRect(0, 0, 200, 100), "quitting");
    quitting->Run();
    quitting->RunFlyingTextControl(PRect(0, 0, 100, 20), "unsaved",
        [&](PString text, bool accepted) { quitEdits.finished.emplace_back(text.String(), accepted); },
        nullptr, false, nullptr, false, 1);
    quitting->Quit();
    // Checked without waiting: the finish function has to have run before Quit() returns.
    ASSERT_EQ(quitEdits.finished.size(), 1u);
    EXPECT_EQ(quitEdits.finished[0], std::make_pair(std::string("unsaved"), false));
}

TEST_F(FlyingText, WrappedLinesFitTheFieldAndScrollDownToTheCaret)
{
    const PRect rect(20, 20, 120, 60);
    std::string text;
    // Each word ends in a space, which gives the wrapping a place to break; the text itself holds
    // no line breaks.
    for (int32 i = 0; i < 40; ++i)
        text += "word" + std::to_string(i) + " ";
    open(text.c_str(), FLYING_TEXT_WRAP, rect);
    std::shared_ptr<UIFlyingTextControl> field = window->FlyingTextControl();
    EXPECT_GT(field->CountLines(), 10);
    EXPECT_EQ(field->ScrollOffset().x, 0);
    EXPECT_GT(field->ScrollOffset().y, 0); // the caret starts at the end
    const PRect caret = field->CaretRect();
    EXPECT_TRUE(rect.Contains(caret.LeftTop())) << caret.left << "," << caret.top;
    EXPECT_LE(caret.bottom, rect.bottom);
    EXPECT_EQ(window->TextInputRect(), caret);
    // More pages than the text needs, so the caret stops at the first line and the extra presses
    // must do no harm.
    for (int32 i = 0; i < 20; ++i)
        window->PressKey(kKeyPageUp);
    EXPECT_EQ(field->ScrollOffset().y, 0);
    // The first line starts one pixel below the field's top edge.
    EXPECT_EQ(field->CaretRect().top, rect.top + 1);
    window->FlyingTextFocusLost();
    // Wrapping is for display alone: the delivered text has no line breaks added.
    EXPECT_EQ(edits.finished[0].first, text);
}

TEST_F(FlyingText, UnwrappedLinesScrollSideways)
{
    open("a rather long first line that does not fit\nshort", 0, PRect(20, 20, 80, 60));
    std::shared_ptr<UIFlyingTextControl> field = window->FlyingTextControl();
    EXPECT_EQ(field->CountLines(), 2);
    EXPECT_EQ(field->ScrollOffset().x, 0); // the caret ends the short line
    // Moves to the long first line, where End then has to scroll to bring the caret into view.
    window->PressKey(kKeyUp);
    window->PressKey(kKeyEnd);
    EXPECT_GT(field->ScrollOffset().x, 0);
    EXPECT_LE(field->CaretRect().right, 80);
    window->PressKey(kKeyHome);
    EXPECT_EQ(field->ScrollOffset().x, 0);
    window->CloseFlyingTextControl();
}

TEST_F(FlyingText, AVeryLongTextHasNoLimit)
{
    std::string text(200000, 'm');
    open(text.c_str(), 1);
    // Without End the "!" would replace all 200000 selected letters.
    window->PressKey(kKeyEnd);
    window->TypeText("!");
    std::shared_ptr<UIFlyingTextControl> field = window->FlyingTextControl();
    // Holds as long as a letter is more than about half a pixel wide. The caret must still lie
    // between the field's edges, 20 and 220, which shows that the offset is taken off its
    // position.
    EXPECT_GT(field->ScrollOffset().x, 100000);
    EXPECT_LE(field->CaretRect().right, 220);
    EXPECT_GE(field->CaretRect().left, 20);
    // Draws once at this large offset, so a failure in drawing far-scrolled text shows up here
    // too.
    window->DrawPass();
    window->PressKey(kKeyReturn);
    ASSERT_EQ(edits.finished.size(), 1u);
    EXPECT_EQ(edits.finished[0].first.size(), 200001u);
    EXPECT_EQ(edits.finished[0].first.back(), '!');
}

// Counts pixels whose lowest colour byte is under 0x40; the right and bottom edges are left out.
// The root's colour ends in exactly 0x40, so it does not count as dark.
int32 darkPixels(PBitmap* bitmap, PRect rect)
{
    int32 count = 0;
    for (int32 y = int32(rect.top); y < int32(rect.bottom); ++y) {
        for (int32 x = int32(rect.left); x < int32(rect.right); ++x) {
            if ((bitmap->PixelAt(PPoint(float(x), float(y))) & 0xff) < 0x40)
                ++count;
        }
    }
    return count;
}

TEST_F(FlyingText, IsDrawnOverTheWindowUntilItEnds)
{
    const PRect rect(20, 20, 220, 40);
    open("Hello", 0, rect);
    window->DrawPass();
    PBitmap* surface = window->Surface();
    UIColorManager* colors = UIColorManager::Get();
    // The alpha bits are set so that the value can equal an opaque pixel of the surface.
    const uint32 background = colors->GetColor(0xE90000) | 0xff000000; // "Text field selected"
    const uint32 selection = colors->GetColor(0xF10000) | 0xff000000;  // "Global selection active"
    // Two pixels inside the bottom right corner, far from the short text, so plain background is
    // expected.
    EXPECT_EQ(surface->PixelAt(PPoint(218, 38)), background);
    EXPECT_GT(darkPixels(surface, rect), 20);                  // the text and the caret
    window->PressKey(kKeyHome);
    window->PressKey(kKeyEnd, kShift);
    window->DrawPass();
    // Near the top left corner, inside the selected line but above the letters, so the selection
    // colour shows unmixed.
    EXPECT_EQ(surface->PixelAt(PPoint(23, 21)), selection);
    window->PressKey(kKeyEscape);
    window->DrawPass();
    // After the field has ended, the next pass must bring back the root's colour where the field
    // was.
    EXPECT_EQ(surface->PixelAt(PPoint(100, 30)), 0xff203040u);
}

// A selection across wrapped lines: the end of a wrapped line is where the next begins.
TEST_F(FlyingText, ASelectionAcrossWrappedLinesIsDrawn)
{
    std::string text;
    for (int32 i = 0; i < 30; ++i)
        text += "word" + std::to_string(i) + " ";
    const PRect rect(20, 20, 160, 90);
    open(text.c_str(), FLYING_TEXT_WRAP | FLYING_TEXT_VERTICAL_BAR, rect);
    // The first Up just moves the caret off the last line. The second, with Shift, extends the
    // selection to the line above, so it crosses a wrap.
    window->PressKey(kKeyUp);
    window->PressKey(kKeyUp, kShift);
    window->DrawPass();
    std::shared_ptr<UIFlyingTextControl> field = window->FlyingTextControl();
    const uint32 selection = UIColorManager::Get()->GetColor(0xF10000) | 0xff000000;
    // The caret is as high as a line, so its rectangle gives the position of the next line without
    // knowing the font.
    const float lineHeight = field->CaretRect().Height();
    // The whole line below the caret's is selected: most of its band is the selection colour.
    const PRect band(rect.left + 2, field->CaretRect().bottom + 2, rect.left + 60,
        field->CaretRect().bottom + lineHeight - 2);
    int32 selected = 0;
    for (int32 y = int32(band.top); y < int32(band.bottom); ++y) {
        for (int32 x = int32(band.left); x < int32(band.right); ++x)
            selected += window->Surface()->PixelAt(PPoint(float(x), float(y))) == selection ? 1 : 0;
    }
    EXPECT_GT(selected, int32(band.Width() * band.Height() / 3));
    window->CloseFlyingTextControl();
}

} // namespace
