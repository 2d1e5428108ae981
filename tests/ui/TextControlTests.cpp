// UITextControl on the test window: the handlers and the message route for keys and the
// end of editing, Escape, Tab, the live text while editing, editing on first draw,
// read-only fields, the text box and preferred size, and a field deleted while editing.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Flags shared by most of the single-line fields here. With them the text box lies one pixel
// inside the field's frame, which the layout test checks.
constexpr uint32 kFramedLine = 0xC3;

// Run is not called on this window. The tests drive it with direct calls from their own thread and
// check the result straight after each one.
struct FieldFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root =
        new UIElement(PRect(0, 0, 400, 300), "root", 0, 1, 64000, 1, 64000, 1, 0);

    FieldFixture()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
    }
    // Deleting the window is enough: it takes over the root in SetRootElement, and the added
    // fields hang below that root.
    ~FieldFixture() { delete window; }

    // Attaches the field before placing it and hands it back, so that a test can create and add it
    // in one expression. The default frame makes it 200 by 20.
    UITextControl* add(UITextControl* field, PRect frame = PRect(10, 10, 210, 30))
    {
        root->AddChild(field);
        field->MoveTo(frame.LeftTop(), false);
        field->ResizeTo(frame.Width(), frame.Height(), false);
        return field;
    }
    // Calls the field itself instead of sending the press through the window. The point is taken
    // from the text box and not the frame, so it also misses a label. For an unlabelled
    // kFramedLine field at the default frame the box starts at (11, 11) and the press lands on
    // (16, 16).
    void press(UITextControl* field)
    {
        const PRect box = field->TextBox();
        field->MouseDown(box.LeftTop() + PPoint(5, 5), 1, 1, 0);
    }
};

struct Calls {
    std::vector<std::string> typed; // the field's text seen by each typing call
    int32 changes = 0;
    int32 tabs = 0;
    // Read inside the change handler, so it shows that the field already held its final text when
    // the handler ran.
    std::string textAtChange;
};

// Records what the field reports. The Tab handler is optional because its mere presence changes
// where the Tab key goes.
void listen(UITextControl* field, Calls& calls, bool withTab)
{
    field->SetTypingHandler([&calls](UITextControl* f) {
        calls.typed.push_back(f->Text().String());
    });
    field->SetChangeHandler([&calls](UITextControl* f) {
        calls.changes++;
        calls.textAtChange = f->Text().String();
    });
    if (withTab)
        field->SetTabHandler([&calls](UITextControl*) { calls.tabs++; });
}

TEST(TextControlTests, EnterEndsEditingWithTheTypedTextAndCallsTheChangeHandler)
{
    FieldFixture f;
    Calls calls;
    UITextControl* field = f.add(new UITextControl(200, "Name:", -1, kFramedLine, nullptr));
    listen(field, calls, false);
    // Set after the handlers are installed, so the later check for zero changes also covers
    // SetText.
    field->SetText("old");
    f.press(field);
    ASSERT_TRUE(field->IsEditing());
    ASSERT_NE(f.window->FlyingTextControl(), nullptr);
    f.window->TypeText("ab"); // replaces the selected "old"
    ASSERT_FALSE(calls.typed.empty());
    // Looks at the last call only: how many typing calls two characters cause is left open.
    EXPECT_EQ(calls.typed.back(), "ab");
    EXPECT_STREQ(field->Text().String(), "ab");
    EXPECT_EQ(calls.changes, 0);
    f.window->PressKey(kKeyReturn);
    EXPECT_EQ(calls.changes, 1);
    EXPECT_EQ(calls.textAtChange, "ab");
    EXPECT_FALSE(field->IsEditing());
    EXPECT_STREQ(field->Text().String(), "ab");
}

TEST(TextControlTests, EscapeKeepsTheTextYetCallsTheChangeHandler)
{
    FieldFixture f;
    Calls calls;
    UITextControl* field = f.add(new UITextControl(200, kFramedLine));
    listen(field, calls, false);
    field->SetText("keep");
    f.press(field);
    f.window->TypeText("zz");
    f.window->PressKey(kKeyEscape);
    EXPECT_EQ(calls.changes, 1);
    // The typed "zz" had replaced the selected text, so "keep" has to come back from before the
    // editing began. The change handler still runs once, as the end of editing is reported however
    // it comes about.
    EXPECT_STREQ(field->Text().String(), "keep");
    PString copy;
    EXPECT_STREQ(field->GetText(copy).String(), "keep");
}

TEST(TextControlTests, TabGoesToTheTabHandlerOnlyWhenOneIsSet)
{
    // A new window and field for each case, so no handler or open editor carries over.
    for (bool withTab : {true, false}) {
        FieldFixture f;
        Calls calls;
        UITextControl* field = f.add(new UITextControl(200, kFramedLine));
        listen(field, calls, withTab);
        f.press(field);
        f.window->PressKey(kKeyTab);
        EXPECT_EQ(calls.tabs, withTab ? 1 : 0);
        // With a handler, Tab counts once and no typing call is made. Without one, the same key
        // must reach the typing handler, so typed is not empty.
        EXPECT_EQ(calls.typed.empty(), withTab);
    }
}

TEST(TextControlTests, TextIsACopyAndAnotherFieldKeepsItsOwnText)
{
    FieldFixture f;
    UITextControl* a = f.add(new UITextControl(200, kFramedLine));
    // Placed at 40 to 60, below the first field's 10 to 30, so the two do not overlap.
    UITextControl* b = f.add(new UITextControl(200, kFramedLine), PRect(10, 40, 210, 60));
    b->SetText("bee");
    f.press(a);
    f.window->TypeText("x");
    // Kept across further typing: if Text handed out the live text, this would read "xyz" at the
    // check below instead of "x".
    const PString early = a->Text();
    f.window->TypeText("yz");
    EXPECT_STREQ(early.String(), "x");
    EXPECT_STREQ(a->Text().String(), "xyz");
    EXPECT_STREQ(b->Text().String(), "bee");
    // A press on the second field commits the first.
    f.press(b);
    EXPECT_STREQ(a->Text().String(), "xyz");
    EXPECT_FALSE(a->IsEditing());
    EXPECT_TRUE(b->IsEditing());
}

TEST(TextControlTests, DeletingAFieldClosesOnlyItsOwnEditorAndHearsNothingLater)
{
    FieldFixture f;
    Calls calls;
    UITextControl* a = f.add(new UITextControl(200, kFramedLine));
    UITextControl* b = f.add(new UITextControl(200, kFramedLine), PRect(10, 40, 210, 60));
    listen(a, calls, false);
    f.press(a);
    // The second field was never edited, so taking it out must leave the first one's editor open.
    f.root->RemoveChild(b, false);
    EXPECT_NE(f.window->FlyingTextControl(), nullptr);
    f.window->TypeText("q");
    // Counted after "q", which may rightly call the typing handler. Only calls made after the
    // removal would change it.
    const size_t typedBefore = calls.typed.size();
    f.root->RemoveChild(a, false);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    f.window->TypeText("late");
    // Return would end an editing session and call the change handler. The count stays 0, so
    // neither this key nor the removal itself reports a change.
    f.window->PressKey(kKeyReturn);
    EXPECT_EQ(calls.typed.size(), typedBefore);
    EXPECT_EQ(calls.changes, 0);
}

TEST(TextControlTests, ReadOnlyFieldNeverOpensTheEditor)
{
    FieldFixture f;
    // This is kFramedLine with bit 0x800 added. The same press opens the editor in the tests that
    // use kFramedLine alone.
    UITextControl* field = f.add(new UITextControl(200, 0x8C3));
    f.press(field);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
}

TEST(TextControlTests, EditWhenDrawnOpensTheEditorOnTheFirstDrawOnly)
{
    FieldFixture f;
    Calls calls;
    // This is kFramedLine with bits 0x20, 0x200 and 0x400 added. No press follows: the draw alone
    // has to open the editor.
    UITextControl* field = f.add(new UITextControl(200, 0x6E3));
    listen(field, calls, false);
    PBitmap* surface = f.window->Surface();
    f.window->LockWindow();
    field->Draw(*surface, surface->ClipRect());
    f.window->UnlockWindow();
    EXPECT_TRUE(field->IsEditing());
    // Closes the editor before the second draw. Otherwise the field would still be editing and the
    // last checks could not tell whether that draw opened it again.
    f.window->PressKey(kKeyReturn);
    f.window->LockWindow();
    field->Draw(*surface, surface->ClipRect());
    f.window->UnlockWindow();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
}

TEST(TextControlTests, SingleLineHeightAndFramedTextBox)
{
    FieldFixture f;
    UITextControl* field = f.add(new UITextControl(120, kFramedLine));
    field->ResetPreferredSize();
    const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
    float minWidth, maxWidth, minHeight, maxHeight, width, height;
    field->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
    field->GetPreferredSize(&width, &height);
    // Minimum, maximum and preferred height all equal one line, so a layout can neither stretch
    // nor squeeze the field vertically.
    EXPECT_EQ(height, line);
    EXPECT_EQ(minHeight, line);
    EXPECT_EQ(maxHeight, line);
    // The preferred width is the constructor's 120, not the 200 pixels the frame was given.
    EXPECT_EQ(width, 120);
    // The frame (10, 10, 210, 30) less one pixel on each side. The box is in the same coordinates
    // as the frame, not relative to the field.
    EXPECT_EQ(field->TextBox(), PRect(11, 11, 209, 29));
    UITextControl* above =
        f.add(new UITextControl(120, "Above", -1, kFramedLine | TEXTFIELD_LABEL_ABOVE),
            PRect(10, 100, 210, 160));
    EXPECT_GT(above->LabelWidth(), 8);
    // With the label above, LabelWidth measures downwards: a value of 14 would put the box's top
    // at 100 + 14 + 1 = 115, the last pixel being the frame line.
    EXPECT_EQ(above->TextBox().top, 100 + above->LabelWidth() + 1);
}

// The message route runs on the window's looper thread.
struct Posted {
    // Guards events and badCounts, which the looper thread writes while the test thread waits and
    // reads.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<bool, void*>> events; // enterpressed, element
    int32 badCounts = 0;
};

bool onPosted(void* data, PMessage* message)
{
    auto* posted = static_cast<Posted*>(data);
    bool enter = false;
    void* element = nullptr;
    message->FindBool("enterpressed", &enter);
    message->FindPointer("element", &element);
    std::lock_guard<std::mutex> lock(posted->mutex);
    // Index 1 asks for a second value under the same name. The field is given one message object
    // for all its posts, so values piling up in it from post to post would be found here.
    if (message->FindBool("enterpressed", &enter, 1) == P_OK
        || message->FindPointer("element", &element, 1) == P_OK)
        posted->badCounts++;
    posted->events.emplace_back(enter, element);
    posted->arrived.notify_all();
    return true;
}

TEST(TextControlTests, WithoutHandlersKeysAndTheEndArePostedToTheWindow)
{
    // Does without the fixture, whose destructor deletes the window: this one runs its looper and
    // is ended by Quit instead.
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 1, 64000, 1, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    Posted posted;
    window->AddHandler('Txtf', onPosted, &posted);
    window->Run();
    PMessage message('Txtf');
    auto* field = new UITextControl(200, nullptr, -1, kFramedLine, &message);
    // The looper is already running, so the element tree is changed under the window's lock.
    window->LockWindow();
    root->AddChild(field);
    field->MoveTo(PPoint(10, 10), false);
    field->ResizeTo(200, 20, false);
    window->UnlockWindow();
    field->MouseDown(field->TextBox().LeftTop() + PPoint(5, 5), 1, 1, 0);
    window->PressKey('a');
    window->PressKey(kKeyReturn);
    {
        std::unique_lock<std::mutex> lock(posted.mutex);
        // Waits for the end-of-editing message, recognised by its true flag. It comes last because
        // Return is pressed after the letter. The predicate runs with the mutex held, and the time
        // limit turns a lost message into a failure instead of a hang.
        ASSERT_TRUE(posted.arrived.wait_for(lock, std::chrono::seconds(5), [&] {
            return !posted.events.empty() && posted.events.back().first;
        }));
        EXPECT_GE(posted.events.size(), 2u);
        // Each event but the last comes from typing and must carry false. Comparing i + 1 with the
        // size avoids subtracting from an unsigned count.
        for (size_t i = 0; i + 1 < posted.events.size(); i++)
            EXPECT_FALSE(posted.events[i].first) << i;
        for (const auto& event : posted.events)
            EXPECT_EQ(event.second, field);
        EXPECT_EQ(posted.badCounts, 0);
    }
    window->Quit();
}

} // namespace
