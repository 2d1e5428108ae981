// The progress panel of the window's long file operations: the operation, the item being
// worked on, files and bytes done of the total, a bar and Cancel. It stands between the
// file operations and the program's prompt for one operation, passing every question on,
// and opens over the window once the operation has run for a while.
#pragma once

#include <atomic>
#include <memory>

#include "core/PString.h"
#include "core/TList.h"
#include "files/FileOperationPrompt.h"

class UILabel;
class UIProgressBar;
class UIWindowBase;

// What an operation will do, measured before it starts.
struct OperationTotals {
    uint64 files = 0;
    uint64 bytes = 0;
};

// The files and bytes below the paths (folders walked).
OperationTotals MeasureOperation(const TList<PString*>& paths);

class OperationProgressPanel final : public FileOperationPrompt {
public:
    // window: where the panel opens (not owned); inner: the prompt questions go to.
    OperationProgressPanel(UIWindowBase* window, FileOperationPrompt& inner, const char* operation,
        OperationTotals totals, int64 showAfterMicroseconds);
    // Closes the panel.
    ~OperationProgressPanel() override;
    OperationProgressPanel(const OperationProgressPanel&) = delete;
    OperationProgressPanel& operator=(const OperationProgressPanel&) = delete;

    void ShowMessage(Icon icon, const char* title, const char* text) override;
    Choice AskAbortRetryIgnore(const char* title, const char* text) override;
    Overwrite AskOverwrite(const char* path, const char* sourcePath) override;
    Overwrite AskReplaceForGood(const char* path, const char* sourcePath) override;
    // Opens or updates the panel; false once Cancel was pressed (or the panel closed).
    bool Progress(uint64 bytesCopied, const char* itemPath) override;

    bool IsShown() const { return fLayer != 0; }

private:
    void open();
    void update(uint64 bytes);

    UIWindowBase* fWindow;
    FileOperationPrompt& fInner;
    PString fOperation;
    OperationTotals fTotals;
    int64 fStart;
    int64 fShowAfter;
    int64 fLastUpdate = 0;
    PString fItem;
    uint64 fItemsStarted = 0;
    int32 fLayer = 0;
    UILabel* fItemLabel = nullptr;  // owned by the panel's layer
    UILabel* fCountLabel = nullptr;
    UIProgressBar* fBar = nullptr;
    // Set by the layer's close (Cancel), which may come after this object went.
    std::shared_ptr<std::atomic<bool>> fCancelled = std::make_shared<std::atomic<bool>>(false);
};
