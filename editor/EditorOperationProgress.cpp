// The progress panel of long file operations, and PlimoEditor's way of running them.
#include "editor/EditorOperationProgress.h"

#include "core/SystemTime.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "editor/PlimoEditor.h"
#include "files/DisplayFormats.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderReader.h"
#include "platform/DirectoryReader.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIProgressBar.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Runs one file operation with a cancellable panel standing in as its prompt.
// PlimoEditor::runFileOperation measures the sources, installs the panel, runs the work and puts
// the former prompt back. During the work the Progress calls drive the panel: they count items,
// open it after the delay, refresh it and answer whether to go on. The panel shares its cancel
// flag with the layer's close callback.
constexpr int64 kUpdateInterval = 100000;
constexpr uint32 kBarToken = 0x089EFD;
constexpr float kPanelWidth = 360;

PString countText(uint64 done, const OperationTotals& totals, uint64 bytes)
{
    return PString::Format("%llu of %llu files, ", (unsigned long long)done, (unsigned long long)totals.files)
        .Plus(FormatSize(bytes, 0, -1, -1).String())
        .Plus(" of ")
        .Plus(FormatSize(totals.bytes, 0, -1, -1).String());
}

} // namespace

// A path whose stat fails is left out and the rest are still measured. A 500-byte file plus a
// folder holding three files of 1500 bytes together give 4 files and 2000 bytes; folders
// themselves are not counted.
OperationTotals MeasureOperation(const TList<PString*>& paths)
{
    OperationTotals totals;
    for (PString* path : paths) {
        platform::EntryStat stat;
        if (platform::StatPath(path->String(), stat) != 0)
            continue;
        if (stat.kind != platform::EntryKind::Folder) {
            totals.files++;
            totals.bytes += stat.size;
            continue;
        }
        uint64 size = 0, onDisk = 0, files = 0, folders = 0;
        ComputeFolderSize(*path, size, onDisk, files, folders, "");
        totals.files += files;
        totals.bytes += size;
    }
    return totals;
}

OperationProgressPanel::OperationProgressPanel(UIWindowBase* window, FileOperationPrompt& inner, const char* operation,
    OperationTotals totals, int64 showAfterMicroseconds)
    : fWindow(window), fInner(inner), fOperation(operation), fTotals(totals), fStart(SystemTime()),
      fShowAfter(showAfterMicroseconds)
{
}

OperationProgressPanel::~OperationProgressPanel()
{
    if (fLayer == 0)
        return;
    // The callback comes off before the layer closes, so this close is not taken for a cancel. A
    // nonzero fLayer implies a window, since Progress calls open() only with one.
    UIWindowLocker locker(fWindow);
    fWindow->SetLayerCallback(fLayer, nullptr);
    fWindow->CloseLayer(fLayer, true, false);
}

void OperationProgressPanel::ShowMessage(Icon icon, const char* title, const char* text)
{
    fInner.ShowMessage(icon, title, text);
}

FileOperationPrompt::Choice OperationProgressPanel::AskAbortRetryIgnore(const char* title, const char* text)
{
    return fInner.AskAbortRetryIgnore(title, text);
}

FileOperationPrompt::Overwrite OperationProgressPanel::AskOverwrite(const char* path, const char* sourcePath)
{
    return fInner.AskOverwrite(path, sourcePath);
}

FileOperationPrompt::Overwrite OperationProgressPanel::AskReplaceForGood(const char* path, const char* sourcePath)
{
    return fInner.AskReplaceForGood(path, sourcePath);
}

bool OperationProgressPanel::Progress(uint64 bytesCopied, const char* itemPath)
{
    const PString item(itemPath != nullptr ? itemPath : "");
    // Repeated calls for the same path count as one item.
    if (item != fItem) {
        fItem = item;
        fItemsStarted++;
    }
    const int64 now = SystemTime();
    if (fLayer == 0 && now - fStart >= fShowAfter && fWindow != nullptr)
        open();
    // A last update of 0 lets the first refresh through right after opening; later ones are at
    // least 100000 microseconds apart.
    if (fLayer != 0 && (now - fLastUpdate >= kUpdateInterval || fLastUpdate == 0)) {
        fLastUpdate = now;
        update(bytesCopied);
    }
    // The inner prompt is told even after a cancel, and either side can stop the operation.
    const bool goOn = fInner.Progress(bytesCopied, itemPath);
    return goOn && !fCancelled->load();
}

void OperationProgressPanel::open()
{
    auto* group = new UIElement(2, "operation progress", 1, 0);
    group->SetSpacing(4);
    fItemLabel = new UILabel("", true);
    fCountLabel = new UILabel("", true);
    fBar = new UIProgressBar(kBarToken);
    fBar->SetSizeLimits(kPanelWidth, kPanelWidth, 8, 8, 0, -1);
    group->AddChildQuietly(fItemLabel);
    group->AddChildQuietly(fCountLabel);
    group->AddChildQuietly(fBar);
    UIWindowLocker locker(fWindow);
    fLayer = fWindow->OpenStandardModalLayer2(group, RichText::Escape(fOperation.String()).String(), MODAL_CANCEL, 0,
        nullptr);
    // fLayer stays 0 here, so the next Progress call tries to open the panel again.
    if (fLayer == 0) {
        fItemLabel = fCountLabel = nullptr;
        fBar = nullptr;
        return;
    }
    // Cancel, Escape or any other close stops the operation.
    fWindow->SetLayerCallback(fLayer, [cancelled = fCancelled](int32) { cancelled->store(true); });
}

void OperationProgressPanel::update(uint64 bytes)
{
    UIWindowLocker locker(fWindow);
    // Once the user has closed the panel, fLayer keeps its id, which stops Progress from opening
    // another, but the labels and bar went with the layer and must not be touched.
    if (!fWindow->HasLayer(fLayer))
        return;
    // The item in work is not done yet: with the third path started, 2 files are shown.
    const uint64 done = fItemsStarted > 0 ? fItemsStarted - 1 : 0;
    fItemLabel->SetText(RichText::Escape(fItem.String()).String(), true);
    fCountLabel->SetText(countText(done, fTotals, bytes).String(), true);
    // 250 of 1000 bytes sets 0.25; a total of 0 sets 0 and avoids the division.
    fBar->SetValue(fTotals.bytes > 0 ? float(double(bytes) / double(fTotals.bytes)) : 0.0f);
    fWindow->SetLayerNeedsLayout(fLayer, nullptr, false);
}

void PlimoEditor::runFileOperation(const char* operation, const TList<PString*>& sources,
    const std::function<void()>& work)
{
    FileOperationsHandler* operations = fServices.GetFileOperationsHandler();
    UIWindowBase* window = Window();
    if (operations == nullptr || window == nullptr) {
        work();
        return;
    }
    FileOperationPrompt& inner = operations->Prompt();
    // The sources are measured before the constructor reads the clock, so measuring does not use
    // up the delay.
    OperationProgressPanel panel(window, inner, operation, MeasureOperation(sources), operationProgressDelay);
    operations->SetPrompt(&panel);
    work();
    // Must happen before the panel leaves scope, or the operations would keep a pointer to a
    // destroyed prompt.
    operations->SetPrompt(&inner);
}
