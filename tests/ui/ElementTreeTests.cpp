// The element tree: insertion, removal, hide counts, names, help texts and the dump.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "draw/RichText.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/UIElement.h"

namespace {

// Writes what happens to it into a log that the test owns, so that the order of events across a
// whole tree can be compared as one list of strings. Without a log it stays silent. The log has to
// outlive the element, because the destructor writes to it as well.
class RecordingElement : public UIElement {
public:
    explicit RecordingElement(const char* name, std::vector<std::string>* log = nullptr)
        : UIElement(PRect(0, 0, 10, 10), name, UI_WILL_DRAW, 0, 64000, 0, 64000, 0, 0),
          fLog(log)
    {
    }
    // Runs before the UIElement part is destroyed, so Name() still works, and a parent's line
    // comes before those of the children that go with it.
    ~RecordingElement() override
    {
        if (fLog != nullptr)
            fLog->push_back(std::string("deleted ") + Name());
    }
    void Notify(uint32 code) override
    {
        if (fLog == nullptr)
            return;
        // The code packs four characters into 32 bits, the first in the highest byte: 0x48696465
        // splits into 48 69 64 65 and reads "Hide". The fifth byte ends the string.
        const char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
        fLog->push_back(std::string(text) + " " + Name());
    }

private:
    std::vector<std::string>* fLog; // not owned
};

TEST(ElementTreeTests, AddChildInsertsAtTheIndex)
{
    // The parent lives on the stack and its children on the heap, because an element deletes the
    // children it still holds.
    UIElement parent(2, "parent", 1, 0);
    auto* a = new UIElement(2, "a", 1, 0);
    auto* b = new UIElement(2, "b", 1, 0);
    auto* c = new UIElement(2, "c", 1, 0);
    // An accepted child makes AddChild return the parent itself. Index -1 appends.
    EXPECT_EQ(parent.AddChild(a, -1), &parent);
    EXPECT_EQ(parent.AddChild(b, 0), &parent);
    // An index past the end appends too. After a at the end, b at 0 and c at 7, the order is b, a,
    // c.
    EXPECT_EQ(parent.AddChild(c, 7), &parent);
    EXPECT_EQ(parent.ChildAt(0), b);
    EXPECT_EQ(parent.ChildAt(1), a);
    EXPECT_EQ(parent.ChildAt(2), c);
    // Null means refused: a is already a child here, an element can't hold itself, and a null
    // child is not accepted. The three children before it stay as they were.
    EXPECT_EQ(parent.AddChild(a), nullptr);
    EXPECT_EQ(parent.AddChild(&parent), nullptr);
    EXPECT_EQ(parent.AddChild(nullptr), nullptr);
    EXPECT_EQ(parent.ChildAt(3), nullptr);
    EXPECT_EQ(parent.IndexOfChild(c), 2);
    EXPECT_TRUE(parent.IsAncestorOf(c));
    // An element does not count as its own ancestor.
    EXPECT_FALSE(parent.IsAncestorOf(&parent));
}

// Each element carries its own count, and a Hide or Show on the group is passed down to the levels
// below. The group itself gets no notification.
TEST(ElementTreeTests, HideCountsNestAndNotifyDescendantsOnly)
{
    std::vector<std::string> log;
    RecordingElement group("group", &log);
    auto* child = new RecordingElement("child", &log);
    auto* grandchild = new RecordingElement("grandchild", &log);
    child->AddChild(grandchild);
    group.AddChild(child);
    // Drops anything logged while the tree was put together, so that only the effect of Hide is
    // compared.
    log.clear();
    group.Hide();
    EXPECT_EQ(group.HideCount(), 1);
    EXPECT_EQ(child->HideCount(), 1);
    EXPECT_EQ(grandchild->HideCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Hide child", "Hide grandchild"}));
    // The counts go 1, 2, 1 here, so a single Show after two Hides leaves the descendants hidden.
    // The next Show brings all three elements back to 0.
    group.Hide();
    group.Show();
    EXPECT_EQ(grandchild->HideCount(), 1);
    group.Show();
    EXPECT_EQ(group.HideCount(), 0);
    EXPECT_EQ(child->HideCount(), 0);
    EXPECT_EQ(grandchild->HideCount(), 0);
}

TEST(ElementTreeTests, AddedChildTakesTheParentsHideCount)
{
    UIElement parent(2, "parent", 1, 0);
    auto* child = new UIElement(2, "child", 1, 0);
    auto* grandchild = new UIElement(2, "grandchild", 1, 0);
    child->AddChild(grandchild);
    // Two hides bring the child to 2 before it joins. Joining a parent whose count is 0 replaces
    // that with 0 instead of adding the two, and the grandchild follows.
    child->Hide();
    child->Hide();
    parent.AddChild(child);
    EXPECT_EQ(child->HideCount(), 0);
    EXPECT_EQ(grandchild->HideCount(), 0);
    EXPECT_FALSE(child->IsHidden());
}

TEST(ElementTreeTests, RemoveChildNotifiesAndDeletesAndRefusesStrangers)
{
    std::vector<std::string> log;
    UIElement parent(2, "parent", 1, 0);
    auto* child = new RecordingElement("child", &log);
    child->AddChild(new RecordingElement("grandchild", &log));
    parent.AddChild(child);
    UIElement stranger(2, "stranger", 1, 0);
    // The stranger was never added, so the call returns -1 and leaves it alone. Deleting it would
    // be fatal, since it lives on the stack.
    EXPECT_EQ(parent.RemoveChild(&stranger, false), -1);
    log.clear();
    EXPECT_EQ(parent.RemoveChild(child, false), 0);
    // The whole subtree hears of the removal before anything in it is deleted, so each element is
    // still intact when notified. Both rounds go from the parent down.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Remo child", "Remo grandchild", "deleted child", "deleted grandchild"}));
    EXPECT_EQ(parent.CountChildren(), 0);
}

TEST(ElementTreeTests, RemovingTheHoverElementClearsItFirst)
{
    auto* window = new TestWindow();
    window->SetRootElement(new UIElement(2, "root", 1, 0), false, true, false);
    auto* child = new UIElement(2, "child", 1, 0);
    window->RootElement()->AddChild(child);
    window->SetHoverElement(child);
    // RemoveChild deletes the child, so the window has to let go of its hover pointer or it would
    // point at freed memory.
    EXPECT_EQ(window->RootElement()->RemoveChild(child, false), 0);
    EXPECT_EQ(window->HoverElement(), nullptr);
    EXPECT_FALSE(window->WindowLock()->IsBoundToOtherThread());
    delete window;
}

// A job thread asks an element for its window while the window's thread attaches and
// detaches it: the answer is always the window or none.
TEST(ElementTreeTests, AnyThreadReadsTheWindowWhileTheElementJoinsAndLeaves)
{
    auto* window = new TestWindow();
    window->SetRootElement(new UIElement(2, "root", 1, 0), false, true, false);
    auto* child = new UIElement(2, "child", 1, 0);
    std::atomic<bool> stop{false};
    // The job thread just counts, and the test thread judges the totals after the join. This one
    // counts answers that are neither null nor the window.
    std::atomic<int> strange{0};
    std::atomic<int> seen{0};
    std::thread job([&] {
        while (!stop.load()) {
            UIWindowBase* answer = child->Window();
            if (answer != nullptr && answer != window)
                strange.fetch_add(1);
            if (answer == window)
                seen.fetch_add(1);
        }
    });
    // DetachChild takes the child out without deleting it, unlike RemoveChild, which is why the
    // same element can join again 2000 times.
    for (int i = 0; i < 2000; i++) {
        window->RootElement()->AddChild(child);
        window->RootElement()->DetachChild(child, false);
    }
    // The job thread may have missed each short stay in the loop. Leaving the child attached makes
    // sure that it sees the window in the end, so the wait below can succeed.
    window->RootElement()->AddChild(child);
    WaitUntil([&] { return seen.load() > 0; });
    stop.store(true);
    // The join has to come before the window is deleted, since the job keeps calling into the
    // child, which hangs in the window's tree.
    job.join();
    EXPECT_EQ(strange.load(), 0);
    EXPECT_GT(seen.load(), 0);
    delete window;
}

TEST(ElementTreeTests, ChildrenTakeTheWindowsDefaultMarginsOnlyWithoutTheirOwn)
{
    auto* window = new TestWindow();
    window->SetDefaultMargins(1, 2, 3, 4);
    window->SetRootElement(new UIElement(2, "root", 1, 0), false, true, false);
    auto* plain = new UIElement(2, "plain", 1, 0);
    auto* own = new UIElement(2, "own", 1, 0);
    // Set before joining. Margins of its own count as a whole, zeros included: the left one stays
    // 0 and does not become the window's 1.
    own->SetMargins(0, 5, 0, 0);
    window->RootElement()->AddChild(plain);
    window->RootElement()->AddChild(own);
    float left, top, right, bottom;
    plain->GetMargins(&left, &top, &right, &bottom);
    // The rectangle merely bundles four floats so that one comparison covers them all.
    EXPECT_EQ(PRect(left, top, right, bottom), PRect(1, 2, 3, 4));
    own->GetMargins(&left, &top, &right, &bottom);
    EXPECT_EQ(PRect(left, top, right, bottom), PRect(0, 5, 0, 0));
    delete window;
}

TEST(ElementTreeTests, FindChildByNamePrefersDirectChildren)
{
    UIElement parent(2, "parent", 1, 0);
    auto* first = new UIElement(2, "first", 1, 0);
    auto* deep = new UIElement(2, "target", 1, 0);
    auto* direct = new UIElement(2, "target", 1, 0);
    first->AddChild(deep);
    parent.AddChild(first);
    parent.AddChild(direct);
    // The deep "target" comes earlier in the tree, inside the first child, yet the direct child
    // wins.
    EXPECT_EQ(parent.FindChildByName("target"), direct);
    EXPECT_EQ(parent.FindChildByName(nullptr), nullptr);
    // FindIf, in contrast, descends into each child before it moves on to the next, so it meets
    // the deep one first. The null check is needed because a std::string can't be built from a
    // null name.
    EXPECT_EQ(parent.FindIf([](UIElement* e) { return e->Name() != nullptr
        && std::string(e->Name()) == "target"; }), deep);
}

TEST(ElementTreeTests, HelpTextSetsTheFlagAndNeverClearsIt)
{
    UIElement element(0, 0, 10, 0, 10, 0, 0);
    element.SetHelpText("Opens the file");
    EXPECT_EQ(element.Flags() & UI_SHOW_HELP_TEXT, uint32(UI_SHOW_HELP_TEXT));
    // Taking the text away gives a null HelpText(), but the flag stays set. Code that sees the
    // flag must still be ready for a missing text.
    element.SetHelpText(static_cast<const char*>(nullptr));
    EXPECT_EQ(element.HelpText(), nullptr);
    EXPECT_EQ(element.Flags() & UI_SHOW_HELP_TEXT, uint32(UI_SHOW_HELP_TEXT));
}

TEST(ElementTreeTests, HandlersReplaceTheVirtualOperations)
{
    UIElement element(PRect(0, 0, 10, 10), "e", 0, 0, 10, 0, 10, 0, 0);
    int32 clicks = 0;
    // The element was made with no flags, so it is the setter that asks for mouse down events.
    element.SetMouseDownHandler([&](UIElement*, PPoint, uint32, int32 count, uint32) {
        clicks += count;
    });
    EXPECT_EQ(element.Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS,
        uint32(UI_REQUIRES_MOUSE_DOWN_EVENTS));
    // The third argument, 2, arrives as the handler's count, so one dispatch adds 2 to clicks.
    element.DispatchMouseDown(PPoint(1, 1), 1, 2, 0);
    EXPECT_EQ(clicks, 2);
}

TEST(ElementTreeTests, DumpListsFlagsLimitsAndChildren)
{
    // The numbers after the flags are the width limits 10 to 200, the height limits 20 to 300, the
    // weight -2 and the ortho weight 0.5. Each turns up in the expected text below.
    UIElement group(PRect(0, 0, 100, 50), "group", UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT,
        10, 200, 20, 300, -2, 0.5f);
    group.SetGroupType(1);
    auto* child = new UIElement(PRect(0, 0, 1, 1), "child", 0, 0, 64000, 0, 64000, 0, 0);
    group.AddChild(child);
    // A fixed height is kept as a layout rule. The child's limits line therefore still reads 0 to
    // 64000, and the 30 appears under the rules.
    child->SetFixedHeight(30);
    // The child's block is the same layout as the group's, indented by four more spaces. The
    // addresses have to be formatted in, as they differ from run to run.
    const PString childDump = PString::Format(
        "    UIElement*=%p  name=\"child\" \n"
        "     Flags: UI_FLAGS_NONE\n"
        "     Frame: 0.00 0.00 1.00 1.00  (w=1.00, h=1.00)  Margin: 0.00 0.00 0.00 0.00  "
        "Ortho=0.000\n"
        "     Group:0 (Not Group)      Weight=0.00 (PROPORTIONAL_RESIZE)   #0 in PARENT %p "
        "(name=group)\n"
        "     Limits: minW=0.00 maxW=64000.00 minH=0.00 maxH=64000.00 prefW=-1.00 "
        "prefH=-1.00\n"
        "     Data Rect: x=0.00 y=0.00 w=-1.00 h=-1.00\n"
        "     Layout rules: \n"
        "      UI_SET_MINH|UI_SET_MAXH|UI_SET_PREFH  30.000\n"
        "     0 children:\n",
        (void*)child, (void*)&group);
    // An element without a parent prints index -1, an empty parent name and a null address, which
    // glibc writes as (nil).
    const PString expected = PString::Format(
        "UIElement*=%p  name=\"group\" \n"
        " Flags: UI_USE_PARENTS_DATAPOSITION|UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT\n"
        " Frame: 0.00 0.00 100.00 50.00  (w=100.00, h=50.00)  Margin: 0.00 0.00 0.00 0.00  "
        "Ortho=0.500\n"
        " Group:1 (HORIZONTAL)  Weight=-2.00 (NO_RESIZE)   #-1 in PARENT (nil) (name=)\n"
        " Limits: minW=10.00 maxW=200.00 minH=20.00 maxH=300.00 prefW=-1.00 prefH=-1.00\n"
        " Data Rect: x=0.00 y=0.00 w=-1.00 h=-1.00\n"
        " Layout rules: none\n"
        " 1 children:\n",
        (void*)&group);
    EXPECT_STREQ(group.Dump(0, false).String(),
        (std::string(expected.String()) + childDump.String()).c_str());
    // With true as second argument the same dump carries rich text tags around its headings.
    EXPECT_NE(std::string(group.Dump(0, true).String()).find("[b]Flags:[/b] [n]"),
        std::string::npos);
}

} // namespace

namespace {

// Drops the old layout first, so that the tags are looked up again at each call; otherwise a text
// laid out while the element lived would go on showing it. The element is compared by address and
// not accessed, so the call also works after its deletion.
int32 countElementRuns(RichText& text, const UIElement* element)
{
    text.InvalidateLayout();
    text.Layout();
    int32 count = 0;
    for (const TextRun& run : text.Runs())
        if (run.kind == RUN_ELEMENT && run.element == element)
            count++;
    return count;
}

} // namespace

// Rich text shows an element only from its own tag until the element is gone; the same
// address written by anyone else, or left behind by a deleted element, is plain text.
TEST(ElementTreeTests, RichTextReachesAnElementOnlyWhileItLives)
{
    auto* element = new UIElement(PRect(0, 0, 20, 12), "inline", 0, 0, 64000, 0, 64000, 0, 0);
    // Builds the tag text from the address alone, without asking the element. The string equals
    // the real tag, yet it shows nothing.
    const PString forged = RichText::ElementTag(element, false);
    RichText before(forged.String());
    EXPECT_EQ(countElementRuns(before, element), 0);

    // Asking the element itself is what makes its address count from here on. The text is the same
    // as the forged one, and a second request returns it unchanged.
    const PString tag = element->RichTextTag(false);
    EXPECT_STREQ(tag.String(), forged.String());
    EXPECT_STREQ(element->RichTextTag(false).String(), tag.String());
    RichText shown(PString::Format("a %s b", tag.String()).String());
    EXPECT_EQ(countElementRuns(shown, element), 1);

    delete element;
    // The same text object as before, tag included: its run count falls from 1 to 0 merely because
    // the element is gone.
    EXPECT_EQ(countElementRuns(shown, element), 0);
}
