// UIButton's mouse state machine and firing in the test window, driven through the
// window's mouse routing: push, toggle, three-state, radio, report press and release,
// fire-only presses, bound variables, Invoke, the firing order and a handler that deletes
// the button's page.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Both the message code given to the buttons and the code collect() is registered for, so a button
// made with another code adds nothing to the collected posts.
constexpr uint32 kWhat = 'Btn!';
// Inside the default frame of add(), (20, 20) to (120, 44). kOutside still lies within the 400 by
// 300 window, so leaving the button does not mean leaving the window.
const PPoint kInside(60, 30);
const PPoint kOutside(300, 200);

// One collected message. Equality looks at state and mousedown only, so expected lists can be
// written as {1, true}; a test that cares about buttons or modifiers compares those fields itself.
struct Post {
    int32 state = -1;
    bool mousedown = false;
    int32 buttons = -1;
    int32 modifiers = -1;
    bool operator==(const Post& other) const
    {
        return state == other.state && mousedown == other.mousedown;
    }
};

// gtest finds this by argument-dependent lookup when a comparison fails, so it has to stay in the
// namespace of Post.
std::ostream& operator<<(std::ostream& out, const Post& post)
{
    return out << "(state " << post.state << (post.mousedown ? ", down)" : ", up)");
}

// A running window holding one root group; posts of kWhat are collected on its looper.
struct ButtonWindow {
    // collect() works on a pointer to this object, so Quit is called in the destructor body, while
    // mutex and posts still exist.
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    // Of a fixed size: the window takes its root's size when it starts to run.
    UIElement* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 400, 400, 300, 300, 1, 0);
    // Guards posts, which the looper appends to and the test thread reads.
    std::mutex mutex;
    std::vector<Post> posts;

    ButtonWindow()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        // Registered before Run, so the looper knows where kWhat goes from its first message on.
        window->AddHandler(kWhat, &ButtonWindow::collect, this);
        window->Run();
    }
    ~ButtonWindow() { window->Quit(); }

    // Static because the window is given a plain function and a data pointer; data is the
    // ButtonWindow passed to AddHandler. The message is unpacked before the lock is taken, which
    // leaves only the append under it.
    static bool collect(void* data, PMessage* message)
    {
        auto* self = static_cast<ButtonWindow*>(data);
        Post post{-1, false, -1, -1};
        message->FindInt32("state", &post.state);
        message->FindBool("mousedown", &post.mousedown);
        message->FindInt32("buttons", &post.buttons);
        message->FindInt32("modifiers", &post.modifiers);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->posts.push_back(post);
        return true;
    }

    // The looper is already running, so the button is attached and placed under one lock;
    // otherwise it could be met in the tree without its frame. Returning the button lets a test
    // create and add it in one expression.
    UIButton* add(UIButton* button, PRect frame = PRect(20, 20, 120, 44),
        UIElement* parent = nullptr)
    {
        window->LockWindow();
        (parent != nullptr ? parent : root)->AddChild(button);
        button->SetFrame(frame);
        window->UnlockWindow();
        return button;
    }

    // Everything posted before this call has been handled when it returns.
    std::vector<Post> collected()
    {
        // The lambda is posted behind whatever the test has caused so far, so once it has run, the
        // earlier messages have been through collect(). The result is a copy and the list is not
        // cleared: a second call returns the first call's posts too, and tests compare running
        // totals.
        std::atomic<bool> reached{false};
        window->PostLambda([&reached]() { reached = true; });
        EXPECT_TRUE(WaitUntil([&reached]() { return reached.load(); }));
        std::lock_guard<std::mutex> lock(mutex);
        return posts;
    }

    // The mouse comes to the point before it presses there, as a hand moves it.
    void press(PPoint at, int32 buttons = 1, int32 clicks = 1, int32 modifiers = 0)
    {
        move(at, 0);
        // The mouse state is set before the event is queued, so code that asks the window for the
        // mouse while handling the press finds the same point and buttons.
        window->SetMouse(at, buttons);
        // The queue takes modifiers, clicks, buttons, the reverse of this helper's own parameters.
        // All are integers, so swapped arguments would still compile.
        window->QueueMouseButton(int32(at.x), int32(at.y), modifiers, clicks, buttons);
    }
    void release(PPoint at)
    {
        window->SetMouse(at, 0);
        window->QueueMouseRelease(int32(at.x), int32(at.y));
    }
    void move(PPoint at, int32 buttons)
    {
        // Unlike press and release, a move is handed to the window directly instead of being
        // queued.
        window->SetMouse(at, buttons);
        window->MouseMoved(int32(at.x), int32(at.y), buttons, nullptr);
    }
};

// Steps: 'D' press inside, 'd' double click inside, 'R' right press, 'C' Ctrl press,
// 'U' release inside, 'u' release outside, 'L' leave with the button held, 'E' enter with
// the button held, 'e' enter with no button down.
struct MachineCase {
    const char* name;
    uint64 flags;
    int32 initialValue;
    const char* steps;
    // The complete list in firing order; an empty one means that nothing may be posted.
    std::vector<Post> posts;
    int32 finalValue;
};

// Plays one character at a time without waiting for the looper, which callers leave to
// collected(). An empty string does nothing, and an unknown letter fails the test but lets the
// remaining steps run.
void runSteps(ButtonWindow& w, const char* steps)
{
    for (const char* step = steps; *step != '\0'; step++) {
        switch (*step) {
        case 'D': w.press(kInside); break;
        case 'd': w.press(kInside, 1, 2); break;
        case 'R': w.press(kInside, 2); break;
        case 'C': w.press(kInside, 1, 1, 2); break;
        case 'U': w.release(kInside); break;
        case 'u': w.release(kOutside); break;
        // The held mask is fixed to 1 here and in 'E', so these two steps fit after a left press
        // but not after 'R'.
        case 'L': w.move(kOutside, 1); break;
        case 'E': w.move(kInside, 1); break;
        case 'e': w.move(kInside, 0); break;
        default: ADD_FAILURE() << "unknown step " << *step;
        }
    }
}

TEST(ButtonTests, StateMachineFiresAndChangesTheValueByItsFlags)
{
    // With these flags "DLEU" posts {1, true} at the press, {0, true} on leaving, {1, true} on
    // coming back and {0, false} at the release. Leaving and releasing both give state 0;
    // mousedown tells them apart.
    const uint64 report = BUTTON_FIRE_ON_RELEASE | BUTTON_REPORT_PRESS_AND_RELEASE;
    // A toggle posts its new value at the press, so "DUDU" from 0 gives 1 and then 0, and three
    // states run 1, 2, 0. A push button that fires at release posts state 0. A fire-only press
    // posts the value it found: {0, true} from 0, {1, true} from 1.
    const std::vector<MachineCase> cases = {
        {"push fires at release inside", BUTTON_FIRE_ON_RELEASE, 0, "DU", {{0, false}}, 0},
        {"push released outside fires nothing", BUTTON_FIRE_ON_RELEASE, 0, "DLu", {}, 0},
        {"push pops up outside and presses again inside", BUTTON_FIRE_ON_RELEASE, 0, "DLEU",
            {{0, false}}, 0},
        {"push without release flags fires at press", 0, 0, "DU", {{1, true}}, 0},
        {"report press and release", report, 0, "DLEU",
            {{1, true}, {0, true}, {1, true}, {0, false}}, 0},
        {"toggle", BUTTON_TOGGLE, 0, "DUDU", {{1, true}, {0, true}}, 0},
        {"toggle on", BUTTON_TOGGLE, 0, "DU", {{1, true}}, 1},
        {"three states", BUTTON_TOGGLE | BUTTON_THREE_STATES, 0, "DUDUDU",
            {{1, true}, {2, true}, {0, true}}, 0},
        {"keep value", BUTTON_TOGGLE | BUTTON_KEEP_VALUE, 0, "DU", {{0, true}}, 0},
        {"a third state set on a two-state toggle falls back", BUTTON_TOGGLE | BUTTON_KEEP_VALUE,
            2, "DU", {{0, true}}, 0},
        {"ctrl fires only", BUTTON_TOGGLE | BUTTON_CTRL_CLICK_FIRES_ONLY, 0, "CU", {{0, true}},
            0},
        {"ctrl fires only keeps the on value", BUTTON_TOGGLE | BUTTON_CTRL_CLICK_FIRES_ONLY, 1,
            "CU", {{1, true}}, 1},
        {"plain ctrl click toggles", BUTTON_TOGGLE, 0, "CU", {{1, true}}, 1},
        {"right click fires only", BUTTON_TOGGLE | BUTTON_RIGHT_CLICK_FIRES_ONLY, 0, "RU",
            {{0, true}}, 0},
        {"push with ctrl fires only", BUTTON_CTRL_CLICK_FIRES_ONLY, 0, "CU", {{0, true}}, 0},
        {"momentary toggle drops at release", BUTTON_TOGGLE | BUTTON_MOMENTARY, 0, "DU",
            {{1, true}}, 0},
        {"stay on: a single press on an on button fires nothing", BUTTON_STAY_ON
            | BUTTON_FIRE_ON_RELEASE, 1, "DU", {}, 1},
        {"stay on: a double click fires again", BUTTON_STAY_ON | BUTTON_FIRE_ON_RELEASE, 1,
            "DUdU", {{1, true}}, 1},
        {"stay on: fires at press when asked", BUTTON_STAY_ON | BUTTON_ON_FIRES_AT_PRESS
            | BUTTON_FIRE_ON_RELEASE, 1, "DU", {{1, true}}, 1},
        {"value follows hover", BUTTON_FIRE_ON_RELEASE | BUTTON_VALUE_FOLLOWS_HOVER, 0, "e", {},
            1},
        {"a right press toggles and does not fire again at release",
            BUTTON_FIRE_ON_RELEASE | BUTTON_RIGHT_CLICK_TOGGLES, 0, "RU", {{1, true}}, 0},
        {"inert ignores presses", BUTTON_TOGGLE | BUTTON_INERT, 0, "DU", {}, 0},
    };
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, since collected() would otherwise carry one case's posts
        // into the next.
        ButtonWindow w;
        UIButton* button = w.add(new UIButton("Play", int32(kWhat)));
        button->SetFlags(c.flags);
        // Setting the start value may not post anything, because the list compared below covers
        // every post since the window was made.
        button->SetValueQuietly(c.initialValue);
        runSteps(w, c.steps);
        EXPECT_EQ(w.collected(), c.posts);
        EXPECT_EQ(button->Value(), c.finalValue);
        // Holds for the whole table: each press in the steps is followed by a release, inside or
        // outside, and 'e' moves without pressing.
        EXPECT_FALSE(button->IsPressed());
    }
}

// Calls a hook before each press and release reaches the button.
struct HookedButton : UIButton {
    using UIButton::UIButton;
    // Calling an empty std::function throws, hence the check before each use. It is assigned only
    // while no press or release is under way: before the mouse thread starts and after it has been
    // joined.
    std::function<void()> beforeMouse;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override
    {
        // The hook comes before the base class call, so a thread blocked in it has not yet reached
        // the button's own locking or changes.
        if (beforeMouse)
            beforeMouse();
        UIButton::MouseDown(point, buttons, clicks, modifiers);
    }
    void MouseUp(PPoint point) override
    {
        if (beforeMouse)
            beforeMouse();
        UIButton::MouseUp(point);
    }
};

// Presses and releases come on their own thread while the looper may set the value under
// the window lock: the button's pressed flag and value change only under that lock.
TEST(ButtonTests, PressesAndReleasesChangeTheButtonOnlyUnderTheWindowLock)
{
    struct LockCase {
        const char* name;
        uint64 flags;
        const char* before; // steps before the one raced
        const char* step;
        bool pressedAfter;
        int32 valueAfter;
    };
    // A held push button is pressed with value 1, and its release takes both back: the first case
    // reads true and 1 while the lock is held, then false and 0. A toggle switches at the press
    // without staying pressed, so its "D" ends with false and 1.
    const std::vector<LockCase> cases = {
        {"a release lets a push button up", BUTTON_FIRE_ON_RELEASE, "D", "U", false, 0},
        {"a press holds a push button down", BUTTON_FIRE_ON_RELEASE, "", "D", true, 1},
        {"a press switches a toggle on", BUTTON_TOGGLE, "", "D", false, 1},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonWindow w;
        // add() returns the base type; the cast back holds because the object was created as a
        // HookedButton in the same expression.
        auto* button = static_cast<HookedButton*>(w.add(new HookedButton("Play", int32(kWhat))));
        button->SetFlags(c.flags);
        // No hook is set yet, so these steps run without blocking, and the state read below is the
        // one the raced step starts from.
        runSteps(w, c.before);
        const bool pressedBefore = button->IsPressed();
        const int32 valueBefore = button->Value();

        // A hand-over in two steps: mayLock opens when the event has arrived at the button, locked
        // opens when the test thread holds the window lock. The button's own code therefore starts
        // while another thread has the lock.
        std::latch mayLock(1);
        std::latch locked(1);
        // mayLock counts a single arrival, and counting a latch below zero is undefined, so the
        // raced step must bring exactly one press or release to the button.
        button->beforeMouse = [&mayLock, &locked]() {
            mayLock.count_down();
            locked.wait();
        };
        // The step blocks in the hook until the test thread has taken the lock, so it needs a
        // thread of its own. Capturing w and c by reference works because the thread is joined
        // inside the loop body.
        std::thread mouse([&w, &c]() { runSteps(w, c.step); });
        mayLock.wait();
        w.window->LockWindow();
        locked.count_down();
        // A button that changes without the lock does so meanwhile.
        Snooze(100000);
        // Read before UnlockWindow, after which the button is free to change. EXPECT rather than
        // ASSERT, because returning early would destroy a joinable thread and end the program.
        EXPECT_EQ(button->IsPressed(), pressedBefore);
        EXPECT_EQ(button->Value(), valueBefore);
        w.window->UnlockWindow();
        mouse.join();
        // The hook refers to this pass's latches, which are destroyed before w and the button in
        // it.
        button->beforeMouse = nullptr;
        EXPECT_EQ(button->IsPressed(), c.pressedAfter);
        EXPECT_EQ(button->Value(), c.valueAfter);
    }
}

TEST(ButtonTests, PostsCarryTheMaskModifiersAndTheButtonsContext)
{
    ButtonWindow w;
    UIButton* button = w.add(new UIButton("Mute", int32(kWhat)));
    button->SetFlags(BUTTON_TOGGLE);
    // The modifier bits 2 and 1 must arrive together as 3.
    w.press(kInside, 1, 1, 2 | 1);
    w.release(kInside);
    const std::vector<Post> posts = w.collected();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].buttons, 1);
    EXPECT_EQ(posts[0].modifiers, 3);
    // The fields are replaced, never added twice.
    w.press(kInside);
    // Called for its wait alone: the second firing has to be over before the fields of the
    // button's message are counted.
    w.collected();
    EXPECT_EQ(button->Message()->CountName("state"), 1);
    EXPECT_EQ(button->Message()->CountName("mousedown"), 1);
}

TEST(ButtonTests, RadioButtonsClearTheirSiblingsWithoutFiringThem)
{
    ButtonWindow w;
    std::vector<UIButton*> radios;
    UIElement* group = new UIElement(1, "group", 0, 0);
    w.window->LockWindow();
    w.root->AddChild(group);
    group->SetFrame(PRect(0, 0, 400, 100));
    for (int32 i = 0; i < 3; i++) {
        auto* radio = new UIButton("Choice", int32(kWhat), nullptr, true);
        group->AddChild(radio);
        // The frames run from 10 to 90, 110 to 190 and 210 to 290 across, so the point (150, 20)
        // hits only the middle button.
        radio->SetFrame(PRect(float(10 + 100 * i), 10, float(90 + 100 * i), 40));
        radios.push_back(radio);
    }
    w.window->UnlockWindow();
    // The list checked below holds just the post of the mouse press, so neither this call nor the
    // clearing of radios[0] may fire.
    radios[0]->SetValue(1);
    const PPoint second(150, 20);
    w.press(second);
    w.release(second);
    EXPECT_EQ(w.collected(), (std::vector<Post>{{1, true}}));
    EXPECT_EQ(radios[0]->Value(), 0);
    EXPECT_EQ(radios[1]->Value(), 1);
    EXPECT_EQ(radios[2]->Value(), 0);

    // Pressed again, the chosen one stays on and still fires.
    w.press(second);
    w.release(second);
    EXPECT_EQ(w.collected(), (std::vector<Post>{{1, true}, {1, true}}));
    EXPECT_EQ(radios[1]->Value(), 1);
}

TEST(ButtonTests, BoundVariablesFollowTheValueWithoutTouchingTheirNeighbours)
{
    ButtonWindow w;
    // The outer bytes are guards: storing the value with more than one byte would overwrite a
    // 0x55.
    char bytes[3] = {0x55, 1, 0x55};
    UIButton* box = w.add(new UIButton("Loop", int32(kWhat), nullptr, false));
    // Binding reads the variable, so the box is on before the first click; that click then
    // switches it off and writes 0 back.
    box->BindValue(&bytes[1]);
    EXPECT_EQ(box->Value(), 1);
    w.press(kInside);
    w.release(kInside);
    EXPECT_EQ(bytes[0], 0x55);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0x55);

    // The byte has to be read with its sign, as -1 and not as 255.
    char negative = -1;
    box->BindValue(&negative);
    EXPECT_EQ(box->Value(), -1);

    // The same guards for a full int32. Starting at 2, the last of the three states, one click
    // wraps to 0 and the next gives 1.
    int32 words[3] = {7, 2, 7};
    UIButton* three = w.add(new UIButton("Mode", int32(kWhat)), PRect(200, 20, 300, 44));
    three->SetFlags(BUTTON_TOGGLE | BUTTON_THREE_STATES);
    three->BindValue(&words[1]);
    EXPECT_EQ(three->Value(), 2);
    const PPoint inThree(250, 30);
    w.press(inThree);
    w.release(inThree);
    EXPECT_EQ(words[1], 0);
    w.press(inThree);
    w.release(inThree);
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(words[0], 7);
    EXPECT_EQ(words[2], 7);

    // Unbinding leaves the value and writes nowhere.
    three->BindValue(static_cast<int32*>(nullptr));
    // words[1] keeps the 1 from the last click while the button alone goes to 2.
    three->SetValue(2);
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(three->Value(), 2);
}

TEST(ButtonTests, InvokePostsTheCurrentValueWithoutChangingIt)
{
    ButtonWindow w;
    UIButton* toggle = w.add(new UIButton("Solo", int32(kWhat)));
    toggle->SetFlags(BUTTON_TOGGLE);
    toggle->SetValue(1);
    // The argument becomes the buttons field. Although no mouse is involved, the post says
    // mousedown, with modifiers 0.
    toggle->Invoke(2);
    const std::vector<Post> posts = w.collected();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], (Post{1, true}));
    EXPECT_EQ(posts[0].buttons, 2);
    EXPECT_EQ(posts[0].modifiers, 0);
    EXPECT_EQ(toggle->Value(), 1);

    // A button without window posts nothing.
    UIButton detached("Solo", int32(kWhat));
    detached.Invoke(1);
    EXPECT_EQ(w.collected().size(), 1u);
}

struct ClickRecord {
    int32 calls = 0;
    int32 buttons = -1;
    bool answer = false;
};
// Global because recordClick is a plain function without a data argument. Tests replace it before
// each phase so that calls counts from zero.
ClickRecord gClicks;

// Records the buttons it was given and returns the prepared answer; with true, the button's
// message is not posted in the test below.
bool recordClick(UIButton*, PPoint, int32 buttons, int32, int32)
{
    gClicks.calls++;
    gClicks.buttons = buttons;
    return gClicks.answer;
}

TEST(ButtonTests, HandlerThenClickFunctionThenMessage)
{
    ButtonWindow w;
    int32 handled = 0;
    UIButton* withHandler = w.add(new UIButton("Go", [&handled](UIButton*) { handled++; }));
    // The button gets a message as well, so the empty list below shows that the handler ran in its
    // place.
    withHandler->SetMessage(std::make_unique<PMessage>(kWhat).get());
    w.press(kInside);
    w.release(kInside);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(w.collected().empty());

    // A click function that does not handle the press lets the message go at press, but
    // not at release.
    gClicks = ClickRecord();
    UIButton* withFunction = w.add(new UIButton("Go", int32(kWhat), recordClick),
        PRect(200, 20, 300, 44));
    // Without BUTTON_FIRE_ON_RELEASE the function is called at the press, where the button mask is
    // still 1; the second phase sets the flag and sees 0.
    withFunction->SetFlags(0);
    const PPoint inFunction(250, 30);
    w.press(inFunction, 1);
    w.release(inFunction);
    EXPECT_EQ(gClicks.calls, 1);
    EXPECT_EQ(gClicks.buttons, 1);
    EXPECT_EQ(w.collected().size(), 1u);

    gClicks = ClickRecord();
    // The total stays at the 1 post of the first phase, as the function now reports the click as
    // handled.
    gClicks.answer = true;
    withFunction->SetFlags(BUTTON_FIRE_ON_RELEASE);
    w.press(inFunction);
    w.release(inFunction);
    EXPECT_EQ(gClicks.calls, 1);
    EXPECT_EQ(gClicks.buttons, 0); // at release
    EXPECT_EQ(w.collected().size(), 1u);
}

TEST(ButtonTests, AHandlerThatDeletesTheButtonsPageIsSurvived)
{
    ButtonWindow w;
    // The button goes into this page, and its handler removes the page while the button's own
    // press is still being processed. After the press the test uses neither pointer, only the
    // flags and the root's child count.
    UIElement* page = new UIElement(2, "page", 0, 0);
    w.window->LockWindow();
    w.root->AddChild(page);
    page->SetFrame(PRect(0, 0, 400, 300));
    w.window->UnlockWindow();
    UIElement* root = w.root;
    bool called = false;
    auto* button = new UIButton("Close", [&](UIButton*) {
        called = true;
        root->RemoveChild(page, false);
    });
    // Fires at press, and would start a drag or report afterwards if it went on.
    button->SetFlags(BUTTON_DRAG_SOURCE);
    bool dragStarted = false;
    button->SetDragStartHandler([&dragStarted](UIButton*, PPoint) { dragStarted = true; });
    w.add(button, PRect(20, 20, 120, 44), page);
    w.press(kInside);
    // Nothing is left under the mouse by now; the release must get through without its button.
    w.release(kInside);
    EXPECT_TRUE(called);
    EXPECT_FALSE(dragStarted);
    EXPECT_EQ(w.root->CountChildren(), 0);
}

TEST(ButtonTests, SetTextChangesOnlyADifferentLabel)
{
    ButtonWindow w;
    UIButton* button = w.add(new UIButton("Open", int32(kWhat)));
    // Drawing first uses up what adding the button had invalidated, so an invalid rectangle found
    // later comes from SetText.
    w.window->DrawPass();
    float width, height;
    button->GetPreferredSize(&width, &height);
    // Counted after the size query, so that only the SetText call lies between the two readings.
    const int32 requests = w.window->RedrawRequests();
    button->SetText("Open");
    EXPECT_EQ(w.window->RedrawRequests(), requests);
    EXPECT_FALSE(w.window->InvalidRect().IsValid());

    button->SetText("Open in a new window");
    float newWidth;
    button->GetPreferredSize(&newWidth, nullptr);
    EXPECT_GT(newWidth, width);
    EXPECT_STREQ(button->Label(), "Open in a new window");
    EXPECT_TRUE(w.window->InvalidRect().IsValid());
}

TEST(ButtonTests, LabelledCheckBoxCaptionsEndInOneColon)
{
    LoadTestFonts();
    // A colon is added only where the text does not already end in one, and a null label is
    // treated like an empty one.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Loop", "Loop:"}, {"Loop:", "Loop:"}, {"", ":"}, {nullptr, ":"}};
    for (const auto& [given, shown] : cases) {
        UIButton box(100, given, int32(kWhat), nullptr);
        EXPECT_STREQ(box.Caption(), shown);
        ASSERT_NE(box.SecondLayout(), nullptr);
        EXPECT_STREQ(box.SecondLayout()->Text(), shown);
        EXPECT_EQ(box.Kind(), BUTTON_KIND_LABELLED_CHECK_BOX);
        EXPECT_EQ(box.Flags(), BUTTON_TOGGLE | BUTTON_CAPTION);
    }
}

TEST(ButtonTests, HideClearsTheHover)
{
    ButtonWindow w;
    UIButton* button = w.add(new UIButton("Stop", int32(kWhat)));
    w.move(kInside, 0);
    EXPECT_TRUE(button->IsHovered());
    // The mouse stays where it is and no move event follows, so Hide itself has to end the hover.
    button->Hide();
    EXPECT_FALSE(button->IsHovered());
}

TEST(ButtonTests, DragHoverCallsTheHandlerOnceAfterTheDelayAndNeverForAGoneButton)
{
    ButtonWindow w;
    PMessage dragged('UIli');
    std::atomic<int32> hovered{0};
    UIButton* folder = w.add(new UIButton("Folder", int32(kWhat)));
    folder->SetDragHoverHandler(1000, [&hovered](UIButton*) { hovered++; });
    // Called on the button itself rather than through the window, which lets the test choose the
    // transition and the drag message.
    folder->MouseMoved(kInside, UI_ENTERED, &dragged);
    EXPECT_TRUE(WaitUntil([&hovered]() { return hovered.load() == 1; }));

    // Left before the delay, or removed from the window before it: no call.
    std::atomic<int32> late{0};
    // Shared by the three buttons below, so a call from any one of them shows up in late.
    const auto count = [&late](UIButton*) { late++; };
    UIButton* left = w.add(new UIButton("Left", int32(kWhat)), PRect(20, 60, 120, 84));
    left->SetDragHoverHandler(200000, count);
    left->MouseMoved(PPoint(60, 70), UI_ENTERED, &dragged);
    // At y 100 the point is below the frame, which ends at 84.
    left->MouseMoved(PPoint(60, 100), UI_EXITED, &dragged);
    UIButton* removed = w.add(new UIButton("Removed", int32(kWhat)), PRect(20, 100, 120, 124));
    removed->SetDragHoverHandler(200000, count);
    removed->MouseMoved(PPoint(60, 110), UI_ENTERED, &dragged);
    w.root->RemoveChild(removed, false);
    // A hover without a drag starts no timer.
    UIButton* plain = w.add(new UIButton("Plain", int32(kWhat)), PRect(20, 140, 120, 164));
    plain->SetDragHoverHandler(1000, count);
    plain->MouseMoved(PPoint(60, 150), UI_ENTERED, nullptr);
    Snooze(700000);
    EXPECT_EQ(late.load(), 0);
    // The drag never left the first button, yet its handler must not have been called again.
    EXPECT_EQ(hovered.load(), 1);
}

// A window deleted while a drag rests on its button closes its timer service before it
// deletes the button: the button neither reaches the freed service nor starts a new one
// as it goes, and the pending call never comes.
TEST(ButtonTests, AWindowDeletedWhileADragRestsOnItsButtonCallsNothing)
{
    LoadTestFonts();
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 400, 400, 300, 300, 1, 0);
    window->SetRootElement(root, false, true, false);
    window->PlatformShow();
    auto* folder = new UIButton("Folder", int32(kWhat));
    // Declared outside the locked block and not owned by the window, so a late call could still be
    // counted after the window is gone.
    std::atomic<int32> hovered{0};
    {
        UIWindowLocker locker(window, false);
        root->AddChild(folder);
        folder->SetFrame(PRect(20, 20, 120, 44));
        folder->SetDragHoverHandler(200000, [&hovered](UIButton*) { hovered++; });
    }
    PMessage dragged('UIli');
    folder->MouseMoved(kInside, UI_ENTERED, &dragged);
    // The lock was given up at the end of the block above. The folder belongs to the window's
    // tree, so it is not touched after this.
    delete window;
    Snooze(400000);
    EXPECT_EQ(hovered.load(), 0);
}

} // namespace
