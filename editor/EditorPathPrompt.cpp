// PlimoEditor: the two prompts of the window that ask for a text: "Open path:", which opens
// a typed or chosen folder in a new tab, and "Edit command line", which a verb running on a
// worker thread waits for.
#include "editor/PlimoEditor.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/PThread.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/widgets/RecentItems.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/window/WindowEvents.h"

namespace {

constexpr float kPathFieldWidth = 300;
constexpr uint32 kPathFieldOptions = 1763;
constexpr uint32 kCommandLineFieldOptions = 195;
constexpr float kCommandLineFieldUnits = 30;
constexpr auto kAnswerPoll = std::chrono::milliseconds(200);

// One answer of the command-line prompt, shared by the waiting thread and the layer's
// handlers: the close raises the count, the waiter takes it.
struct CommandLineAnswer {
    std::mutex lock;
    std::condition_variable closed;
    int32 closeCount = 0;
    bool confirmed = false;
    PString text;

    void close()
    {
        std::lock_guard<std::mutex> locker(lock);
        closeCount++;
        closed.notify_all();
    }
};

// Closes the answer when the posted work that opens the layer goes without opening it (the
// window quit first, or the layer was refused), so that the waiter never waits for nothing.
struct OpeningGuard {
    explicit OpeningGuard(std::shared_ptr<CommandLineAnswer> answer) : answer(std::move(answer)) {}
    ~OpeningGuard()
    {
        if (!opened)
            answer->close();
    }
    std::shared_ptr<CommandLineAnswer> answer;
    bool opened = false;
};

// A folder as typed: one trailing '/' goes, never the root's.
PString typedFolder(const PString& text)
{
    PString folder(text);
    if (folder.Length() > 1 && folder.LastChar() == '/')
        folder.RemoveLast(1);
    return folder;
}

bool onMainThread()
{
    const uint32 main = MainThreadId();
    return main != 0 && main == CurrentThreadId();
}

} // namespace

int32 PlimoEditor::HandleEnterPath(int32 /*modifiers*/)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return 0;
    auto* field = new UITextControl(kPathFieldWidth, kPathFieldOptions);
    field->SetText("");
    field->FixHeightToPreferred();
    auto* group = new UIElement(2, "enter path", 1, 0);
    group->AddChildQuietly(new UILabelGroup("Open path:", UILabelGroup::kOwnWidth, field));

    // The layer's id, known once it is open; the handlers run later on other threads.
    auto layer = std::make_shared<std::atomic<int32>>(0);
    std::weak_ptr<EditorLiveness> weak = fLiveness;
    auto reported = [weak, layer](PString text) {
        PostToWindow(weak, [text, layer](PlimoEditor& editor) { editor.openEnteredPath(text, layer->load()); });
    };
    // The end of an edit comes under the window lock, and the editor's posted work takes the
    // window lock inside the liveness lock: the liveness is looked at from the window's
    // looper, never under the window lock.
    field->SetChangeHandler([reported](UITextControl* control) {
        if (UIWindowBase* window = control->Window())
            window->PostLambda([reported, text = control->Text()] { reported(text); });
    });
    field->SetRecentItems("enterpath", fServices.ApplicationContext(),
        [reported, field](RecentItemsHandler*) { reported(field->Text()); });

    UIWindowLocker locker(window);
    const int32 id = window->OpenStandardModalLayer2(group, nullptr, MODAL_NO_BUTTONS, 0, nullptr);
    layer->store(id);
    return id;
}

void PlimoEditor::openEnteredPath(const PString& text, int32 layer)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    const PString folder = typedFolder(text);
    // Editing ended without a text (Escape on the empty field): nothing to open.
    if (folder.IsEmpty())
        return;
    const status_t status = TestFolder(folder);
    if (status == P_OK) {
        OpenNewTab(folder.String(), true);
        if (layer != 0)
            window->CloseLayer(layer, true, true);
        return;
    }
    window->ShowInfoMessage(PString(status == P_ACCESS_DENIED ? "Access denied." : "Error opening folder"));
}

bool PlimoEditor::AskEditCommandLine(PString& commandLine)
{
    return AskEditCommandLine(fLiveness, commandLine);
}

bool PlimoEditor::AskEditCommandLine(const std::weak_ptr<EditorLiveness>& weak, PString& commandLine)
{
    std::shared_ptr<EditorLiveness> liveness = weak.lock();
    if (liveness == nullptr)
        return false;
    auto answer = std::make_shared<CommandLineAnswer>();
    {
        // The editor cannot go while its liveness lock is held: it is used only inside it,
        // and the wait below holds nothing of it.
        std::lock_guard<std::mutex> alive(liveness->lock);
        PlimoEditor* editor = liveness->editor;
        UIWindowBase* window = editor != nullptr ? editor->fPostWindow.load() : nullptr;
        // The prompt's buttons reach it through these threads: waiting on one of them would
        // wait for itself.
        if (window == nullptr || IsDeliveringEvents(window) || onMainThread())
            return false;
        auto guard = std::make_shared<OpeningGuard>(answer);
        const PString original = commandLine;
        const bool posted = editor->PostToWindow([guard, original](PlimoEditor& editor) {
            UIWindowBase* window = editor.Window();
            if (window == nullptr)
                return;
            auto* field = new UITextControl(kCommandLineFieldUnits * UIScale(1.0f), kCommandLineFieldOptions);
            field->SetTextString(original);
            auto* group = new UIElement(2, "command line", 1, 0);
            group->AddChildQuietly(field);
            std::shared_ptr<CommandLineAnswer> answer = guard->answer;
            UIWindowLocker locker(window);
            const int32 id = window->OpenStandardModalLayer2(group, "Edit command line", MODAL_OK | MODAL_CANCEL, 0,
                [answer, field] {
                    std::lock_guard<std::mutex> answerLocker(answer->lock);
                    answer->confirmed = true;
                    answer->text = field->Text();
                });
            if (id == 0)
                return;
            window->SetLayerCallback(id, [answer](int32) { answer->close(); });
            guard->opened = true;
        });
        if (!posted)
            return false;
    }

    // The layer's close answers; an editor that goes while it waits answers false (its
    // liveness is taken outside the answer's lock, which the layer's opening holds inside it).
    for (;;) {
        {
            std::unique_lock<std::mutex> locker(answer->lock);
            if (answer->closed.wait_for(locker, kAnswerPoll, [&answer] { return answer->closeCount > 0; })) {
                answer->closeCount--;
                if (answer->confirmed)
                    commandLine = answer->text;
                return answer->confirmed;
            }
        }
        std::lock_guard<std::mutex> alive(liveness->lock);
        if (liveness->editor == nullptr)
            return false;
    }
}
