// The prompt that can show nothing.
#include "files/FileOperationPrompt.h"

#include <atomic>
#include <cstdio>

namespace {

// Answers for the engine when no prompt is installed, and hands out the installed one otherwise; a
// null pointer in the shared atomic selects the fallback.
class RefusingPrompt final : public FileOperationPrompt {
public:
    void ShowMessage(Icon, const char* title, const char* text) override
    {
        std::fprintf(stderr, "%s: %s\n", title, text);
    }
    Choice AskAbortRetryIgnore(const char* title, const char* text) override
    {
        ShowMessage(kError, title, text);
        return kAbort;
    }
    Overwrite AskOverwrite(const char*, const char*) override { return kOverwriteNo; }
};

std::atomic<FileOperationPrompt*> gInstalled{nullptr};

} // namespace

FileOperationPrompt& DefaultFileOperationPrompt()
{
    static RefusingPrompt prompt;
    return prompt;
}

void SetFileOperationPrompt(FileOperationPrompt* prompt)
{
    gInstalled.store(prompt);
}

FileOperationPrompt& CurrentFileOperationPrompt()
{
    // Loaded once, so the null test and the dereference use the same pointer even if another
    // thread replaces it between them.
    FileOperationPrompt* installed = gInstalled.load();
    return installed != nullptr ? *installed : DefaultFileOperationPrompt();
}
