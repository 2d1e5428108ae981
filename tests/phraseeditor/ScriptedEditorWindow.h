// A phrase editor in a test window on a memory bitmap, for the gestures a scripted mouse
// drives: the element at x = left, 64 pixels a quarter (a pixel is 4 ticks), rows of 8 pixels
// from 71 down to 48, showing one own phrase at 0 of 1024 with notes at 0 (60), 256 (62) and
// 512 (64), each 128 long; the window has application data.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "core/SystemTime.h"
#include "draw/PBitmap.h"

#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/ui/support/TestWindow.h"

namespace phrase_editor_testing {

// What the window's application data points at: the gestures only test that there is one.
inline int applicationStandIn;

struct ScriptedEditorWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    PhraseEditorElement2* editor = new PhraseEditorElement2(nullptr, PhraseEditorElement2::kOptionOwnsPhrases, 2);
    PhraseInstance* phrase = LoosePhrase(0, 1024);

    explicit ScriptedEditorWindow(float left)
    {
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false,
            true, false);
        window->RootElement()->AddChild(editor);
        window->SetApplicationData(&applicationStandIn);
        editor->SetFrame(PRect(left, 0, left + 400, 200));
        editor->SetTimeRange(0, 1024);
        editor->SetNoteRange(71, 48);
        editor->userRowHeight = 8;
        editor->rowHeight = 8;
        editor->zoom = 64;
        AddNote(phrase->baseNotes, 0, 128, 60);
        AddNote(phrase->baseNotes, 256, 128, 62);
        AddNote(phrase->baseNotes, 512, 128, 64);
        editor->AddPhrase(phrase);
    }
    ~ScriptedEditorWindow() { delete window; }
    ScriptedEditorWindow(const ScriptedEditorWindow&) = delete;
    ScriptedEditorWindow& operator=(const ScriptedEditorWindow&) = delete;

    float rowY(int32 note) const { return float(editor->NoteToY(float(note))) - 4; }

    // Runs the gesture on a thread of its own, as the window's job thread does, while this
    // thread draws the element under the window lock every 5 ms; the frames drawn.
    int32 drawWhileRunning(const std::function<void()>& gesture)
    {
        std::atomic<bool> done{false};
        std::thread job([&] {
            gesture();
            done = true;
        });
        PBitmap bitmap(PRect(0, 0, 400, 200), 4);
        int32 frames = 0;
        while (!done.load()) {
            if (window->LockWindow()) {
                editor->Draw(&bitmap);
                window->UnlockWindow();
            }
            ++frames;
            Snooze(5000);
        }
        job.join();
        return frames;
    }
};

} // namespace phrase_editor_testing
