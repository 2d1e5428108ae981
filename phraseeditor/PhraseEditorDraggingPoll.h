// The polling loop the phrase editor's gestures share: the pointer read through the window
// every 40 ms while a button is held. Internal to the phraseeditor library.
#pragma once

#include "core/PRect.h"
#include "core/SystemTime.h"
#include "ui/window/UIWindowBase.h"

namespace phrase_editor_gestures {

constexpr int64 kPollInterval = 40000;

// Hands each position to the step (which takes what locks it needs) until the buttons are
// released; stops early when the step says so, and returns whether it did. No lock is held
// while sleeping.
template <typename Step>
bool PollUntilRelease(UIWindowBase* window, Step&& step)
{
    PPoint pointer;
    int32 buttons = 0;
    window->GetMouse(&pointer, &buttons);
    while (buttons != 0) {
        if (step(pointer))
            return true;
        Snooze(kPollInterval);
        window->GetMouse(&pointer, &buttons);
    }
    return false;
}

} // namespace phrase_editor_gestures
