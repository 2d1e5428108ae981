// Message boxes for the file operations engine and the SDL clipboard for copied text.
#include "app/FileOperationBoxes.h"

#include <SDL2/SDL.h>

#include "core/PString.h"
#include "files/FileOperationPrompt.h"
#include "files/TextClipboard.h"
#include "ui/platform/MessageBox.h"

namespace {

// Puts the engine's questions to the user as modal message boxes and its copied text on the SDL
// clipboard. Each question method words its text, shows a box and maps the pressed button to the
// engine's own answer; both overwrite questions share one Yes/No/Cancel mapping. The install
// function at the end registers one object of each class with the engine.
class BoxPrompt final : public FileOperationPrompt {
public:
    void ShowMessage(Icon icon, const char* title, const char* text) override
    {
        ShowMessageBox(icon == kError ? MessageBoxIcon::Error : MessageBoxIcon::Warning, MessageBoxButtons::Ok, title, text);
    }

    Choice AskAbortRetryIgnore(const char* title, const char* text) override
    {
        switch (ShowMessageBox(MessageBoxIcon::Error, MessageBoxButtons::AbortRetryIgnore, title, text)) {
        case kBoxAbort: return kAbort;
        case kBoxRetry: return kRetry;
        case kBoxIgnore: return kIgnore;
        // A box dismissed without one of its three buttons gets an answer of its own, so the
        // engine can tell it from Abort.
        default: return kClosed;
        }
    }

    Overwrite AskOverwrite(const char* path, const char* sourcePath) override
    {
        const PString text = PString::Format("\"%s\" already exists.\n\nReplace it with \"%s\"?", path, sourcePath);
        return askYesNoCancel(text);
    }

    Overwrite AskReplaceForGood(const char* path, const char* sourcePath) override
    {
        const PString text = PString::Format("\"%s\" cannot be moved to the trash, so replacing it cannot be undone.\n\n"
                                             "Replace it for good with \"%s\"?", path, sourcePath);
        return askYesNoCancel(text);
    }

private:
    // Any result other than Yes or No, such as a closed box, counts as cancel, so a file is
    // replaced only after an explicit Yes.
    static Overwrite askYesNoCancel(const PString& text)
    {
        switch (ShowMessageBox(MessageBoxIcon::Question, MessageBoxButtons::YesNoCancel, "Confirm File Replace", text.String())) {
        case kBoxYes: return kOverwriteYes;
        case kBoxNo: return kOverwriteNo;
        default: return kOverwriteCancel;
        }
    }
};

class SDLTextClipboard final : public TextClipboard {
public:
    bool SetText(const char* text) override { return SDL_SetClipboardText(text) == 0; }
};

} // namespace

void InstallFileOperationBoxes()
{
    // Static, because the setters receive bare addresses that must stay valid after this function
    // returns.
    static BoxPrompt prompt;
    static SDLTextClipboard clipboard;
    SetFileOperationPrompt(&prompt);
    SetTextClipboard(&clipboard);
}
