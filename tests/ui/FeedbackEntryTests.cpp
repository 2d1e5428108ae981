// A window's feedback entries: adding, updating and the removal rule (an entry goes with
// every entry added after it), the "FB Looper" that calls the handler once per change, and
// the panel built from the shown entries.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIProgressBar.h"

namespace {

using Entry = UIWindowBase::FeedbackEntry;

// Keeps the entry pointers in the order they were added. The window owns the entries, so after a
// removal a pointer here is good for looking up, not for reading through.
struct FeedbackWindow {
    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>();
    std::vector<Entry*> entries;

    void addThree()
    {
        // The flags after the text are hasProgress, secondFlag and shown.
        for (const char* text : {"Copying 3 files", "Kick 01.wav", "Snare 02.wav"})
            entries.push_back(window->AddFeedbackEntry(text, true, false, true));
    }
};

} // namespace

TEST(FeedbackEntryTests, RemovingAnEntryRemovesTheEntriesAddedAfterIt)
{
    struct Case {
        int32 removed; // index into the three entries; -1 removes with null
        int32 left;
    };
    // The entries form a stack: removing index 1 takes 1 and 2 and leaves one, and removing index
    // 2 takes just itself. Null clears the whole list, like removing the first.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{-1, 0}}) {
        SCOPED_TRACE(c.removed);
        FeedbackWindow fixture;
        fixture.addThree();
        ASSERT_EQ(fixture.window->CountFeedbackEntries(), 3);
        fixture.window->RemoveFeedbackEntry(c.removed < 0 ? nullptr : fixture.entries[c.removed]);
        EXPECT_EQ(fixture.window->CountFeedbackEntries(), c.left);
        for (int32 i = 0; i < 3; i++)
            EXPECT_EQ(fixture.window->HasFeedbackEntry(fixture.entries[i]), i < c.left) << i;
    }
}

TEST(FeedbackEntryTests, EntriesNotInTheListAreIgnored)
{
    FeedbackWindow fixture;
    fixture.addThree();
    // Filled in like a real entry but never added. Removing it must not touch the three others,
    // and updating it must not write to it.
    Entry stranger;
    stranger.text = "stranger";
    stranger.hasProgress = true;
    fixture.window->RemoveFeedbackEntry(&stranger);
    fixture.window->UpdateFeedbackEntry(&stranger, "changed", 0.5f);
    fixture.window->UpdateFeedbackEntry(nullptr, "changed", 0.5f);
    EXPECT_EQ(fixture.window->CountFeedbackEntries(), 3);
    EXPECT_STREQ(stranger.text.String(), "stranger");
    EXPECT_EQ(stranger.progress, 0);
}

TEST(FeedbackEntryTests, UpdatesReplaceTextAndEndProgressForGood)
{
    FeedbackWindow fixture;
    // A null text is stored as an empty string.
    Entry* entry = fixture.window->AddFeedbackEntry(nullptr, true, true, false);
    EXPECT_STREQ(entry->text.String(), "");
    EXPECT_EQ(entry->progress, 0);
    EXPECT_TRUE(entry->hasProgress);
    EXPECT_TRUE(entry->secondFlag);
    EXPECT_FALSE(entry->shown);

    fixture.window->UpdateFeedbackEntry(entry, "Moving", 0.25f);
    EXPECT_STREQ(entry->text.String(), "Moving");
    EXPECT_EQ(entry->progress, 0.25f);
    // In an update, null means that the old text stays, so progress can move on its own.
    fixture.window->UpdateFeedbackEntry(entry, nullptr, 0.5f);
    EXPECT_STREQ(entry->text.String(), "Moving");
    EXPECT_EQ(entry->progress, 0.5f);

    // A negative progress ends the progress: hasProgress turns false and the value stays at -1.
    // The 0.5 in the next update is then ignored, while its text is still taken.
    fixture.window->UpdateFeedbackEntry(entry, nullptr, -1);
    EXPECT_FALSE(entry->hasProgress);
    EXPECT_EQ(entry->progress, -1);
    fixture.window->UpdateFeedbackEntry(entry, "Done", 0.5f);
    EXPECT_FALSE(entry->hasProgress);
    EXPECT_EQ(entry->progress, -1);
    EXPECT_STREQ(entry->text.String(), "Done");

    // A text-only entry never takes progress.
    Entry* plain = fixture.window->AddFeedbackEntry("Scanning", false, false, true);
    fixture.window->UpdateFeedbackEntry(plain, nullptr, 0.75f);
    EXPECT_EQ(plain->progress, 0);
}

TEST(FeedbackEntryTests, WithoutAHandlerNoLooperIsMade)
{
    FeedbackWindow fixture;
    fixture.addThree();
    fixture.window->UpdateFeedbackEntry(fixture.entries[1], "Hat.wav", 0.5f);
    // Adding, updating and removing have now each been done once without a handler, and none of
    // them started a looper.
    fixture.window->RemoveFeedbackEntry(nullptr);
    EXPECT_FALSE(fixture.window->HasFeedbackLooper());
}

TEST(FeedbackEntryTests, TheHandlerHearsEachChangeInOrderOnTheFeedbackLooper)
{
    FeedbackWindow fixture;
    std::mutex mutex;
    std::vector<std::string> seen; // guarded by mutex
    std::vector<uint32> threads;   // guarded by mutex
    std::atomic<int32> calls{0};
    // Runs on the looper's thread while the test thread goes on, hence the mutex around the two
    // lists and the atomic counter.
    fixture.window->SetFeedbackHandler([&](UIWindowBase* window) {
        const std::string count = std::to_string(window->CountFeedbackEntries());
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(count);
            threads.push_back(CurrentThreadId());
        }
        // Raised last, after the results are stored, so a test thread that sees n calls can rely
        // on n stored results.
        calls.fetch_add(1);
    });
    // Setting the handler starts nothing; the looper appears with the first change.
    EXPECT_FALSE(fixture.window->HasFeedbackLooper());

    Entry* first = fixture.window->AddFeedbackEntry("one", false, false, true);
    ASSERT_TRUE(WaitUntil([&] { return calls.load() == 1; }));
    EXPECT_TRUE(fixture.window->HasFeedbackLooper());
    fixture.window->AddFeedbackEntry("two", true, false, true);
    fixture.window->UpdateFeedbackEntry(first, "one again", 0);
    Entry stranger;
    fixture.window->UpdateFeedbackEntry(&stranger, "ignored", 0); // notifies nothing
    // Takes "two" along, since it was added after the first one, so the list is empty afterwards.
    fixture.window->RemoveFeedbackEntry(first);
    // Four changes count: two adds, one update and one removal. The update of the stranger adds no
    // call.
    ASSERT_TRUE(WaitUntil([&] { return calls.load() >= 4; }));
    // Gives a fifth call some time to turn up, and expects the wait to run out.
    EXPECT_FALSE(WaitUntil([&] { return calls.load() > 4; }, 100));

    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(seen.size(), 4u);
    // Just the last count is compared. The handler reads the count when it runs, not when the
    // change was made, so an earlier call may already see the result of later changes.
    EXPECT_EQ(seen.back(), "0");
    // All calls come from one and the same thread, and it isn't the one that made the changes.
    for (const uint32 thread : threads) {
        EXPECT_NE(thread, CurrentThreadId());
        EXPECT_EQ(thread, threads.front());
    }
}

TEST(FeedbackEntryTests, AWindowWithABusyLooperCloses)
{
    auto* window = new TestWindow();
    std::atomic<bool> entered{false};
    window->SetFeedbackHandler([&](UIWindowBase* target) {
        entered.store(true);
        // As a handler must: the window lock before any element.
        if (target->LockWindow())
            target->UnlockWindow();
    });
    window->AddFeedbackEntry("Copying", true, false, true);
    // Makes sure that the looper is running before the second add, so the window is deleted with a
    // call possibly still waiting or under way.
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    window->AddFeedbackEntry("Moving", true, false, true);
    delete window; // quits the looper and frees the entries
}

TEST(FeedbackEntryTests, NoPanelWithoutShownEntries)
{
    FeedbackWindow fixture;
    EXPECT_EQ(fixture.window->BuildFeedbackPanel(), nullptr);
    // The last argument leaves the entry not shown, and such an entry alone does not bring up a
    // panel.
    fixture.window->AddFeedbackEntry("Hidden work", true, false, false);
    EXPECT_EQ(fixture.window->BuildFeedbackPanel(), nullptr);
    EXPECT_EQ(fixture.window->BuildFeedbackPanelSized(), nullptr);
}

TEST(FeedbackEntryTests, ThePanelHoldsALabelPerEntryAndBarsForProgress)
{
    LoadTestFonts();
    FeedbackWindow fixture;
    Entry* copying = fixture.window->AddFeedbackEntry("Copying [2] files", true, false, true);
    fixture.window->UpdateFeedbackEntry(copying, nullptr, 0.4f);
    // Not shown itself, yet it gets a label in the panel below: one shown entry is enough for a
    // panel, which then lists the others too.
    Entry* scanning = fixture.window->AddFeedbackEntry("Scanning", false, false, false);

    // Declared after the fixture, so the panel is destroyed before the window and its entries.
    std::unique_ptr<UIElement> panel(fixture.window->BuildFeedbackPanel());
    ASSERT_NE(panel, nullptr);
    auto* background = dynamic_cast<UICalloutBackground*>(panel.get());
    ASSERT_NE(background, nullptr);
    const uint32 info = UIColorManager::Get()->GetColor(0xaf0000);
    EXPECT_EQ(background->fBorderColor, info);
    EXPECT_EQ(background->fRadius, int32(UIColorManager::Get()->GetColor(0x3d0000)));
    EXPECT_EQ(panel->GroupType(), 2);
    float left, top, right, bottom;
    panel->GetMargins(&left, &top, &right, &bottom);
    EXPECT_EQ(left, UIElement::Scaled(0.5f));
    EXPECT_EQ(bottom, UIElement::Scaled(0.5f));

    ASSERT_EQ(panel->CountChildren(), 3);
    // The entry points at the very label and bar that sit in the panel, so these pointers are only
    // good while the panel exists. The children follow the order of the entries, each label before
    // its bar; an entry without progress has no bar.
    EXPECT_EQ(panel->ChildAt(0), copying->label);
    EXPECT_EQ(panel->ChildAt(1), copying->progressBar);
    EXPECT_EQ(panel->ChildAt(2), scanning->label);
    EXPECT_EQ(scanning->progressBar, nullptr);
    // Status lines are shown as they are, never read as markup.
    EXPECT_STREQ(copying->label->Text(), RichText::Escape("Copying [2] files").String());
    // The text colour is worked out from the border colour, so it has to change along with it.
    EXPECT_EQ(copying->label->Color(), ContrastingTextColor(info));
    EXPECT_FLOAT_EQ(copying->progressBar->Value(), 0.4f);
    EXPECT_EQ(copying->progressBar->BarColor(), 0xf10000u);
    float width, height;
    panel->GetPreferredSize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

TEST(FeedbackEntryTests, TheSizedPanelIsLaidOutAtItsPreferredSize)
{
    LoadTestFonts();
    FeedbackWindow fixture;
    fixture.window->AddFeedbackEntry("Converting Pad.aif", true, false, true);
    std::unique_ptr<UIElement> panel(fixture.window->BuildFeedbackPanelSized());
    ASSERT_NE(panel, nullptr);
    float left, top, right, bottom;
    panel->GetMargins(&left, &top, &right, &bottom);
    // Twice the margin of the panel built by BuildFeedbackPanel, which uses 0.5.
    EXPECT_EQ(top, UIElement::Scaled(1.0f));
    EXPECT_EQ(dynamic_cast<UICalloutBackground*>(panel.get())->fRadius,
        int32(UIElement::Scaled(0.66f)));
    float width, height;
    panel->GetPreferredSize(&width, &height);
    // No window has laid this panel out; the frame is already set when it is returned.
    EXPECT_EQ(panel->Frame().Width(), width);
    EXPECT_EQ(panel->Frame().Height(), height);
    // The label and the bar are placed inside the margins, one below the other.
    const PRect label = panel->ChildAt(0)->Frame();
    const PRect bar = panel->ChildAt(1)->Frame();
    // Child frames use the same coordinates as the panel's own frame, so the panel's left edge has
    // to be added to the margin.
    EXPECT_EQ(label.left, panel->Frame().left + left);
    EXPECT_GE(bar.top, label.bottom);
    EXPECT_GT(bar.Width(), 0);
}
