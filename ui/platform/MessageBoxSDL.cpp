// Message boxes over SDL_ShowMessageBox.
#include "ui/platform/MessageBox.h"
#include <SDL2/SDL.h>
#include <atomic>
#include <cstdio>

namespace {

// Shows a modal box through SDL and answers the code of the pressed button. ShowMessageBox writes
// the text to stderr, then calls either the installed presenter or the SDL one kept here. The SDL
// presenter builds a button table from the button set, and each button's id is the code to answer,
// so the result needs no translation. The presenter pointer is the only changeable state and is
// atomic.
class SDLMessageBoxPresenter : public MessageBoxPresenter {
public:
    int32 Show(MessageBoxIcon icon, MessageBoxButtons buttons, const char* title,
        const char* text, void* parentWindow) override
    {
        // Three entries fit the largest sets, YesNoCancel and AbortRetryIgnore; a larger set needs
        // a larger array.
        SDL_MessageBoxButtonData data[3];
        int count = 0;
        auto add = [&](int32 code, const char* label, uint32 flags) {
            data[count++] = SDL_MessageBoxButtonData{flags, int(code), label};
        };
        const uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        const uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        switch (buttons) {
            case MessageBoxButtons::Ok:
                // The sole button takes both keys, so Return and Escape both answer 1.
                add(kBoxOk, "OK", enter | escape);
                break;
            case MessageBoxButtons::OkCancel:
                add(kBoxOk, "OK", enter);
                add(kBoxCancel, "Cancel", escape);
                break;
            case MessageBoxButtons::YesNo:
                add(kBoxYes, "Yes", enter);
                add(kBoxNo, "No", escape);
                break;
            case MessageBoxButtons::YesNoCancel:
                add(kBoxYes, "Yes", enter);
                add(kBoxNo, "No", 0);
                add(kBoxCancel, "Cancel", escape);
                break;
            case MessageBoxButtons::AbortRetryIgnore:
                add(kBoxAbort, "Abort", escape);
                add(kBoxRetry, "Retry", enter);
                add(kBoxIgnore, "Ignore", 0);
                break;
        }
        // For YesNo, count is 2 and data[1] holds No, so a refused box answers 7. AbortRetryIgnore
        // is the exception because its last button, Ignore, would let the caller carry on.
        const int32 refused = buttons == MessageBoxButtons::AbortRetryIgnore ? kBoxAbort : data[count - 1].buttonid;
        // SDL has no question icon, so Question shows as information.
        uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        if (icon == MessageBoxIcon::Error)
            flags = SDL_MESSAGEBOX_ERROR;
        else if (icon == MessageBoxIcon::Warning)
            flags = SDL_MESSAGEBOX_WARNING;
        SDL_MessageBoxData box{flags, static_cast<SDL_Window*>(parentWindow), title, text,
            count, data, nullptr};
        // Stays negative when the box closes without a button, which is then answered like a box
        // that failed to show.
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
            return refused;
        return pressed;
    }
};

SDLMessageBoxPresenter sSDLPresenter;
std::atomic<MessageBoxPresenter*> sPresenter{nullptr};

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    sPresenter.store(presenter);
}

int32 ShowMessageBox(MessageBoxIcon icon, MessageBoxButtons buttons, const char* title,
    const char* text, void* parentWindow)
{
    // Passing null to %s is undefined, hence the empty strings.
    fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
    MessageBoxPresenter* presenter = sPresenter.load();
    if (presenter == nullptr)
        presenter = &sSDLPresenter;
    return presenter->Show(icon, buttons, title, text, parentWindow);
}
