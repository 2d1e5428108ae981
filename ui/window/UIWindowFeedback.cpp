// UIWindowBase's feedback entries: the list that work on any thread keeps up to date, the
// "FB Looper" that tells the feedback handler of each change, and the panel built from
// the entries.
#include <algorithm>

#include "draw/ColorBlend.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIProgressBar.h"
#include "ui/window/UIWindowBase.h"

// Keeps a mutex-guarded list of status entries and announces each change on a looper thread, where
// the handler can build a fresh panel from the current list. The list owns the entries; the
// pointer handed out serves as a key that later calls look up by address before using it. Each
// change releases the lock before notifying, because notifying takes the same non-recursive mutex.
// The looper is created by the first change made while a handler is set, and the panel builders
// return null if no entry is marked as shown.
UIWindowBase::FeedbackEntry* UIWindowBase::AddFeedbackEntry(const char* text,
    bool hasProgress, bool secondFlag, bool shown)
{
    auto entry = std::make_unique<FeedbackEntry>();
    entry->text.SetTo(text != nullptr ? text : "");
    entry->shown = shown;
    entry->secondFlag = secondFlag;
    entry->hasProgress = hasProgress;
    FeedbackEntry* added = entry.get();
    {
        std::lock_guard<std::mutex> locker(fFeedbackLock);
        fFeedbackEntries.push_back(std::move(entry));
    }
    notifyFeedback();
    return added;
}

// A null text keeps the old one. An entry that is no longer in the list is ignored without a
// notification.
void UIWindowBase::UpdateFeedbackEntry(FeedbackEntry* entry, const char* text, float progress)
{
    if (entry == nullptr)
        return;
    {
        std::lock_guard<std::mutex> locker(fFeedbackLock);
        // Compares addresses only, so a pointer to an entry already removed is not dereferenced.
        const auto found = std::find_if(fFeedbackEntries.begin(), fFeedbackEntries.end(),
            [entry](const std::unique_ptr<FeedbackEntry>& item) { return item.get() == entry; });
        if (found == fFeedbackEntries.end())
            return;
        if (text != nullptr)
            entry->text.SetTo(text);
        if (entry->hasProgress) {
            if (progress >= 0) {
                entry->progress = progress;
            } else {
                // A negative progress ends the bar for good: after 0.4 and then -1, a later 0.8 is
                // ignored because hasProgress is now false.
                entry->hasProgress = false;
                entry->progress = -1;
            }
        }
    }
    notifyFeedback();
}

// Null empties the list. Otherwise the list is cut at the entry: removing B from A, B, C leaves
// only A, and pointers to B and C are dead from then on.
void UIWindowBase::RemoveFeedbackEntry(FeedbackEntry* entry)
{
    {
        std::lock_guard<std::mutex> locker(fFeedbackLock);
        if (entry == nullptr) {
            fFeedbackEntries.clear();
        } else {
            // Entries added later belong to the work that added this one, so they go too.
            const auto found = std::find_if(fFeedbackEntries.begin(), fFeedbackEntries.end(),
                [entry](const std::unique_ptr<FeedbackEntry>& item) {
                    return item.get() == entry;
                });
            if (found == fFeedbackEntries.end())
                return;
            fFeedbackEntries.erase(found, fFeedbackEntries.end());
        }
    }
    notifyFeedback();
}

// Does not announce entries that already exist; the new handler first hears of them at the next
// change. An empty handler silences messages still waiting in the queue as well.
void UIWindowBase::SetFeedbackHandler(std::function<void(UIWindowBase*)> handler)
{
    std::lock_guard<std::mutex> locker(fFeedbackLock);
    fFeedbackHandler = std::move(handler);
}

int32 UIWindowBase::CountFeedbackEntries()
{
    std::lock_guard<std::mutex> locker(fFeedbackLock);
    return int32(fFeedbackEntries.size());
}

// Takes a pointer that may already be dead, since it is compared and not followed. Another thread
// can remove the entry as soon as this returns.
bool UIWindowBase::HasFeedbackEntry(const FeedbackEntry* entry)
{
    std::lock_guard<std::mutex> locker(fFeedbackLock);
    return std::any_of(fFeedbackEntries.begin(), fFeedbackEntries.end(),
        [entry](const std::unique_ptr<FeedbackEntry>& item) { return item.get() == entry; });
}

bool UIWindowBase::HasFeedbackLooper()
{
    std::lock_guard<std::mutex> locker(fFeedbackLock);
    return fFeedbackLooper != nullptr;
}

// Must be called without the feedback lock. Every change posts its own message, so a handler may
// run several times over the same list and should work from its current state.
void UIWindowBase::notifyFeedback()
{
    std::lock_guard<std::mutex> locker(fFeedbackLock);
    if (!fFeedbackHandler)
        return;
    // Tested and created under the lock, so two threads that report their first changes together
    // still share one looper.
    if (fFeedbackLooper == nullptr) {
        fFeedbackLooper = new PLooper("FB Looper");
        fFeedbackLooper->Run();
    }
    PMessage message('_cFB');
    // The handler is read when the message is served, so one replaced in between is the
    // one called; it runs without the feedback lock, since it builds the panel.
    fFeedbackLooper->PostMessageWithFunction(message,
        [this](PMessage*, void*) {
            std::function<void(UIWindowBase*)> handler;
            {
                std::lock_guard<std::mutex> handlerLocker(fFeedbackLock);
                handler = fFeedbackHandler;
            }
            if (handler)
                handler(this);
            return true;
        },
        nullptr);
}

// Detaches the looper under the lock but quits it outside, because a message being served may need
// that lock to finish. A change reported later with a handler still set would start a new looper.
void UIWindowBase::quitFeedbackLooper()
{
    PLooper* looper = nullptr;
    {
        std::lock_guard<std::mutex> locker(fFeedbackLock);
        std::swap(looper, fFeedbackLooper);
    }
    if (looper != nullptr)
        looper->Quit();
}

// Takes the corner radius from the color manager, using the looked-up value as a plain number. The
// panel has its limits calculated but is not laid out; null means there is nothing to show.
UIElement* UIWindowBase::BuildFeedbackPanel()
{
    const float radius = float(UIColorManager::Get()->GetColor(0x3d0000));
    UIElement* panel = buildFeedbackPanel(radius, UIElement::Scaled(0.5f));
    if (panel != nullptr)
        panel->CalculateLimits();
    return panel;
}

// Differs from BuildFeedbackPanel in using a scaled fixed radius and a wider margin, and in
// returning a panel that is already laid out.
UIElement* UIWindowBase::BuildFeedbackPanelSized()
{
    UIElement* panel = buildFeedbackPanel(UIElement::Scaled(0.66f), UIElement::Scaled(1.0f));
    if (panel != nullptr)
        panel->LayoutAtSize(0, 0);
    return panel;
}

// Holds the feedback lock throughout, so the entries cannot change or vanish while their rows are
// made.
UIElement* UIWindowBase::buildFeedbackPanel(float radius, float margin)
{
    std::lock_guard<std::mutex> locker(fFeedbackLock);
    // Also true for an empty list. One shown entry is enough for a panel, and the loop below then
    // adds a row for each entry in the list.
    if (std::none_of(fFeedbackEntries.begin(), fFeedbackEntries.end(),
            [](const std::unique_ptr<FeedbackEntry>& entry) { return entry->shown; }))
        return nullptr;
    const uint32 color = UIColorManager::Get()->GetColor(0xaf0000);
    auto* panel = new UICalloutBackground(BlendColors(color, 0x40ffffff), 0);
    panel->fBorderColor = color;
    panel->fRadius = int32(radius);
    panel->SetGroupType(2);
    panel->SetMargins(margin, margin, margin, margin);
    const uint32 textColor = ContrastingTextColor(color);
    for (const std::unique_ptr<FeedbackEntry>& entry : fFeedbackEntries) {
        // Status lines name files and folders: never markup.
        entry->label =
            new UILabel(RichText::Escape(entry->text.String()).String(), nullptr, textColor, false);
        panel->AddChildQuietly(entry->label);
        // The entry's widget pointers refer to the panel built last; resetting this one keeps an
        // entry without a bar from pointing into an earlier panel.
        entry->progressBar = nullptr;
        if (entry->hasProgress) {
            entry->progressBar = new UIProgressBar(0xf10000);
            entry->progressBar->SetValue(entry->progress);
            panel->AddChildQuietly(entry->progressBar);
        }
    }
    return panel;
}
