// Message boxes: the one road to a modal box with buttons. The box itself is SDL's; tests
// install a presenter of their own so that no test ever waits for a user.
#pragma once
#include "core/Types.h"

enum class MessageBoxIcon { Error, Warning, Information, Question };
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };

// The button codes that the ask functions answer.
enum : int32 { kBoxOk = 1, kBoxCancel = 2, kBoxAbort = 3, kBoxRetry = 4, kBoxIgnore = 5, kBoxYes = 6, kBoxNo = 7 };

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // Answers the code of the button pressed; a box that cannot show answers the code of
    // its last button (Cancel, No or OK), or Abort, so a refused box never confirms anything.
    virtual int32 Show(MessageBoxIcon icon, MessageBoxButtons buttons, const char* title,
        const char* text, void* parentWindow) = 0;
};

// The presenter in use (not owned); null restores SDL's. Set before other threads show
// boxes (tests set it in their set-up).
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);

// The text also goes to stderr: without a display no box can show, and the user must
// still learn why the program stopped. parentWindow is an SDL_Window or null.
int32 ShowMessageBox(MessageBoxIcon icon, MessageBoxButtons buttons, const char* title,
    const char* text, void* parentWindow = nullptr);
