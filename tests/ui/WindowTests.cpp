// The window object: invalidation, pending layout, the update counter, guards, the close
// request and Quit from the window's own and from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/PMessage.h"
#include "core/PThread.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Fills its whole frame whatever the update rectangle is, and keeps that rectangle so a test can
// see what the window asked to have redrawn. The wide size limits let the window give it any size.
class PaintingElement : public UIElement {
public:
    PaintingElement(uint32 color)
        : UIElement(PRect(0, 0, 1, 1), "paint", UI_WILL_DRAW, 0, 64000, 0, 64000, 1, 0),
          fColor(color)
    {
    }
    void Draw(PBitmap& bitmap, PRect update) override
    {
        draws++;
        lastUpdate = update;
        PBitmap::FillRect(bitmap, Frame(), 0, fColor);
    }
    std::atomic<int32> draws{0};
    PRect lastUpdate;

private:
    uint32 fColor;
};

// The draw pass works off the layout and the redraw caused by setting the root, so tests start
// with a window that is not dirty. The caller deletes the window; the root passed back belongs to
// it.
TestWindow* windowWithRoot(PaintingElement** root)
{
    auto* window = new TestWindow(PRect(0, 0, 200, 150));
    *root = new PaintingElement(0xff102030);
    window->SetRootElement(*root, false, true, false);
    window->DrawPass();
    return window;
}

TEST(WindowTests, TwoInvalidationsRedrawTheirUnion)
{
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    window->Invalidate(PRect(0, 0, 10, 10));
    window->Invalidate(PRect(100, 100, 110, 110));
    // The window keeps one bounding rectangle, not a list, so the untouched area between the two
    // corners is redrawn as well.
    EXPECT_EQ(window->InvalidRect(), PRect(0, 0, 110, 110));
    window->DrawPass();
    EXPECT_EQ(root->lastUpdate, PRect(0, 0, 110, 110));
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(window->Surface()->PixelAt(PPoint(5, 5)), 0xff102030u);
    delete window;
}

TEST(WindowTests, EmptyOrOutsideInvalidationsChangeNothing)
{
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    // Lies wholly outside the 200 by 150 window. The next rectangle is inside but has no width,
    // and both are refused.
    EXPECT_FALSE(window->Invalidate(PRect(300, 300, 310, 310)));
    EXPECT_FALSE(window->Invalidate(PRect(10, 10, 10, 20)));
    EXPECT_FALSE(window->IsDirty());
    delete window;
}

TEST(WindowTests, ExplicitSizeLayoutIsNotDowngradedByAPlainRequest)
{
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    window->SetNeedsLayout(root, 2, PPoint(120, 90));
    // A plain request for the same element while the sized one is still pending. Were it to
    // replace that one, the 120 by 90 would be lost before the draw pass.
    window->SetNeedsLayout(root, 0, PPoint(0, 0));
    window->DrawPass();
    EXPECT_EQ(root->Frame(), PRect(0, 0, 120, 90));
    delete window;
}

TEST(WindowTests, KeepOnDisplayFlagLimitsTheRootToTheDisplay)
{
    // Without SDL's video the display counts as 1920 x 1200.
    struct Case {
        int32 flags;
        PRect frame;
    };
    const Case cases[] = {{0, PRect(0, 0, 3000, 2500)},
        {UIWindowBase::WINDOW_KEEP_ON_DISPLAY, PRect(0, 0, 1920, 1200)}};
    for (const Case& expected : cases) {
        auto* window = new TestWindow(PRect(0, 0, 200, 150), "test window", expected.flags);
        auto* root = new PaintingElement(0xff102030);
        window->SetRootElement(root, false, true, false);
        // Finishes the layout that came with the new root, so the next pass handles the requested
        // size alone.
        window->DrawPass();
        window->SetNeedsLayout(root, 2, PPoint(3000, 2500));
        window->DrawPass();
        EXPECT_EQ(root->Frame(), expected.frame) << expected.flags;
        delete window;
    }
}

TEST(WindowTests, UpdatePairsOnOneThreadDoNotRedrawButForeignInvalidationsDo)
{
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    const int32 before = window->RedrawRequests();
    window->DisableUpdates();
    window->EnableUpdates();
    EXPECT_EQ(window->RedrawRequests(), before);
    window->DisableUpdates();
    // Joined before updates are enabled again, so the invalidation surely falls within the held
    // period.
    std::thread([&] { window->Invalidate(PRect(0, 0, 5, 5)); }).join();
    window->EnableUpdates();
    EXPECT_EQ(window->RedrawRequests(), before + 1);
    // The one request made on enabling covers the whole window, not just the 5 by 5 area that was
    // invalidated.
    EXPECT_EQ(window->LastRedrawRect(), window->Bounds());
    delete window;
}

TEST(WindowTests, NestedLockersRedrawOnceAtTheOuterEnd)
{
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    const int32 before = window->RedrawRequests();
    {
        UIWindowLocker outer(window, true);
        EXPECT_TRUE(outer.IsLocked());
        {
            // Both lockers ask for a redraw at their end, but the inner one ends while the outer
            // still holds updates, so the count may not move until the outer is gone.
            UIWindowLocker inner(window, true);
            window->Invalidate(PRect(0, 0, 5, 5));
        }
        EXPECT_EQ(window->RedrawRequests(), before);
    }
    EXPECT_EQ(window->RedrawRequests(), before + 1);
    delete window;
}

TEST(WindowTests, InvalidationsWhileRedrawsAreHeldBackAreDrawnOnceAllowed)
{
    // A change made under a locker that asks for no redraw of its own (a watcher's report,
    // a header change) still reaches the screen: its area waits for the next draw pass.
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    const int32 before = window->RedrawRequests();
    {
        UIWindowLocker outer(window, false);
        EXPECT_TRUE(window->Invalidate(PRect(0, 0, 5, 5)));
        {
            UIWindowLocker inner(window, false);
            EXPECT_TRUE(window->Invalidate(PRect(20, 20, 30, 30)));
        }
    }
    // No request was made, yet the union of both areas is remembered and the next draw pass paints
    // it.
    EXPECT_EQ(window->RedrawRequests(), before);
    EXPECT_EQ(window->InvalidRect(), PRect(0, 0, 30, 30));
    window->DrawPass();
    EXPECT_EQ(root->lastUpdate, PRect(0, 0, 30, 30));
    EXPECT_FALSE(window->IsDirty());
    delete window;
}

TEST(WindowTests, LockerOnALockBoundToAnotherThreadOnlyHoldsUpdates)
{
    PaintingElement* root;
    TestWindow* window = windowWithRoot(&root);
    // Binds the lock to an id other than this thread's, so the locker below cannot take it.
    window->WindowLock()->SetBoundThread(CurrentThreadId() + 1000);
    {
        UIWindowLocker locker(window, false);
        EXPECT_FALSE(locker.IsLocked());
        // The update counter drops by one even though the lock was not obtained, and the locker's
        // end has to bring it back to 0.
        EXPECT_EQ(window->UpdateCounter(), -1);
    }
    EXPECT_EQ(window->UpdateCounter(), 0);
    // Undone before the deletion, so the window is not torn down with its lock bound to another
    // thread id.
    window->WindowLock()->SetBoundThread(0);
    delete window;
}

TEST(WindowTests, WarningBoxAppendsTheErrorCode)
{
    EXPECT_STREQ(WarningBoxText("Cannot write", 28).String(), "Cannot write (error 28)");
    std::string shown;
    SetWarningBoxFunction([&](const char*, const char* text) { shown = text; });
    ShowWarningBox("Plimo", "Disk full", 28);
    // The replacement function refers to the local string, so it must be taken out before the test
    // returns.
    SetWarningBoxFunction(nullptr);
    EXPECT_EQ(shown, "Disk full (error 28)");
}

// The steps build on one another because the delay is shared state: 3 leaves the initial 2048, 1
// switches to 512, and -1 leaves that 512 in place.
TEST(WindowTests, HelpDelayKinds)
{
    EXPECT_EQ(HelpDelay(), 2048);
    SetHelpDelay(3);
    EXPECT_EQ(HelpDelay(), 2048);
    SetHelpDelay(1);
    EXPECT_EQ(HelpDelay(), 512);
    SetHelpDelay(-1);
    EXPECT_EQ(HelpDelay(), 512);
}

TEST(WindowTests, RunSizesTheRootToItsLimitsAndThePlatformSize)
{
    auto* window = new TestWindow(PRect(0, 0, 50, 50));
    auto* root = new UIElement(0, 300, 64000, 200, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    // Set before Run, which reads it. The platform offers 100 by 500 but the root needs at least
    // 300 by 200, so the width is raised to 300 and the height stays 500. The screen frame keeps
    // its corner at (10, 10) and grows to match.
    window->SetPlatformFrame(PRect(10, 10, 110, 510));
    window->Run();
    EXPECT_EQ(root->Frame(), PRect(0, 0, 300, 500));
    EXPECT_EQ(window->ScreenFrame(), PRect(10, 10, 310, 510));
    EXPECT_TRUE(window->Ran());
    window->Quit();
}

TEST(WindowTests, CloseRequestOfAHidingWindowIsVetoed)
{
    auto* window = new TestWindow(PRect(0, 0, 50, 50), "hiding", UIWindowBase::WINDOW_HIDE_ON_CLOSE);
    window->Show();
    EXPECT_TRUE(window->Shown());
    PMessage request('_QRQ');
    // Dispatched directly instead of posted, so the answer can be read from the same message
    // object on the next line.
    window->DispatchMessage(&request);
    // Starts as true, so only a false actually stored in the message passes the check.
    bool quit = true;
    EXPECT_EQ(request.FindBool("quit", &quit), P_OK);
    EXPECT_FALSE(quit);
    EXPECT_FALSE(window->Shown());
    EXPECT_TRUE(window->IsOpen());
    // The veto applies to the close request alone: the window is hidden but still open, and Quit
    // ends it.
    window->Quit();
}

TEST(WindowTests, QuitFromAnotherThreadClosesAndDeletes)
{
    std::atomic<int32> destroyed{0};
    auto* window = new TestWindow();
    auto* root = new UIElement(2, "root", 1, 0);
    window->SetRootElement(root, false, true, false);
    auto* child = new UIElement(0, 0, 10, 0, 10, 1, 0);
    child->SetDetachHandler([&](UIElement*) { destroyed++; });
    root->AddChild(child);
    window->Show();
    // No wait is needed after the join: Quit called from another thread returns only once the
    // element tree has been taken down, which the child's detach handler counts.
    std::thread([window] { window->Quit(); }).join();
    EXPECT_EQ(destroyed.load(), 1);
}

// Kept outside the window and its elements so that it can still be read after they are gone.
std::atomic<int32> gRootsDeleted{0};

class CountedRoot : public UIElement {
public:
    CountedRoot() : UIElement(2, "root", 1, 0) {}
    ~CountedRoot() override { gRootsDeleted++; }
};

TEST(WindowTests, QuitFromTheWindowsOwnThreadDeletesTheWindow)
{
    auto* window = new TestWindow();
    window->SetRootElement(new CountedRoot(), false, true, false);
    window->Show();
    // Read before the lambda is posted, since the looper may delete the root at any moment after
    // that.
    const int32 before = gRootsDeleted.load();
    window->PostLambda([window] { window->Quit(); });
    // Here Quit runs on the looper, so the test has no thread to join and watches the counter
    // instead. The check that follows also catches a root that was never deleted or was counted
    // twice.
    WaitUntil([before] { return gRootsDeleted.load() != before; });
    EXPECT_EQ(gRootsDeleted.load(), before + 1);
}

} // namespace
