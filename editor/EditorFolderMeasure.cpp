// The information panel's folder measurement: the measuring job, the window timer's tick
// that shows the totals and asks for the next measurement, and the panel root's attach and
// detach handlers that start and end both.
#include "editor/EditorFolderMeasure.h"

#include "editor/EditorFileInfo.h"
#include "editor/EditorFileInfoActions.h"
#include "files/ContentCache.h"
#include "files/FolderReader.h"
#include "ui/ProcessorThread.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kTickId = 'upca';
constexpr int64 kTickInterval = 1000000;
// Microseconds like the tick, so 2 seconds. Stop in DetachFolderMeasurement waits up to this long
// for a running job, so raising it can hold up a closing panel for longer.
constexpr int64 kReaderPeriod = 2000000;

std::atomic<FolderMeasureFunction> sMeasureFunction{nullptr};

status_t measure(const PString& path, uint64& size, uint64& sizeOnDisk, uint64& files, uint64& folders,
    const char* cancel, uint64* runningSize, uint64* runningSizeOnDisk, uint64* runningFiles, uint64* runningFolders)
{
    // Loaded once, so the null test and the call use the same pointer even if
    // SetFolderMeasureFunction stores null in between.
    FolderMeasureFunction function = sMeasureFunction.load();
    if (function != nullptr)
        return function(path, size, sizeOnDisk, files, folders, cancel, runningSize, runningSizeOnDisk, runningFiles,
            runningFolders);
    return ComputeFolderSize(path, size, sizeOnDisk, files, folders, cancel, runningSize, runningSizeOnDisk,
        runningFiles, runningFolders);
}

void setLabel(UILabel* label, const PString& text)
{
    if (label != nullptr)
        label->SetText(text.String());
}

// The window timer's call, once a second; false ends it.
bool tick(const std::weak_ptr<InfoPanelState>& weak, UIElement* root, UIWindowBase* window)
{
    UIWindowLocker locker(window);
    // Held to the end of the tick, so the state cannot go away while its labels are written. root
    // is only looked up in the window, not dereferenced.
    std::shared_ptr<InfoPanelState> state = weak.lock();
    if (!locker.IsLocked() || state == nullptr || !window->HasElement(root) || state->measurement == nullptr)
        return false;
    FolderMeasurement& totals = *state->measurement;
    setLabel(state->cacheLabel, InfoSizeText(InfoPanelCacheSize(*state), false));
    // A reference: the totals land in the panel's own entry, from which newMeasurement starts the
    // next record after a detach.
    FileInfo& entry = state->entry;
    entry.file_count = FolderMeasurement::Get(totals.files);
    entry.folder_count = FolderMeasurement::Get(totals.folders);
    entry.size = FolderMeasurement::Get(totals.size);
    entry.size_on_disk = FolderMeasurement::Get(totals.sizeOnDisk);
    if (entry.file_count != kSizeUnknown)
        setLabel(state->filesLabel, InfoCountText(entry.file_count));
    if (entry.folder_count != kSizeUnknown)
        setLabel(state->foldersLabel, InfoCountText(entry.folder_count));
    if (entry.size != kSizeUnknown)
        setLabel(state->sizeLabel, InfoSizeText(entry.size));
    if (entry.size_on_disk != kSizeUnknown)
        setLabel(state->sizeOnDiskLabel, InfoSizeText(entry.size_on_disk));
    if (state->reader != nullptr)
        state->reader->AddJob(kFolderMeasureJob);
    return true;
}

// A record of the folder that starts from the totals the panel shows.
std::shared_ptr<FolderMeasurement> newMeasurement(const PString& path, const FileInfo& entry)
{
    // Carrying the totals over sends a reattached panel through the quiet branch of
    // MeasureFolderJob: with 5000 bytes shown, the label stays at 5000 until the new sum is
    // complete.
    auto measurement = std::make_shared<FolderMeasurement>();
    measurement->path = path;
    measurement->size = entry.size;
    measurement->sizeOnDisk = entry.size_on_disk;
    measurement->files = entry.file_count;
    measurement->folders = entry.folder_count;
    return measurement;
}

std::unique_ptr<ProcessorThread<int32>> newReader(const std::shared_ptr<FolderMeasurement>& measurement)
{
    auto reader = std::make_unique<ProcessorThread<int32>>("folder_size_reader_for_info", kReaderPeriod, true);
    ProcessorState<int32>* shared = reader->SharedState();
    // The job holds its own reference to the record, so the totals and the cancel byte stay valid
    // for a job that outlasts the panel.
    shared->jobFunction = [measurement](int32&) { return MeasureFolderJob(*measurement); };
    // Every request carries the same id, so a tick's request compares equal to one still queued
    // behind a measurement that takes longer than a second.
    shared->sameJob = [](const int32& queued, const int32& added) { return queued == added; };
    return reader;
}

} // namespace

void SetFolderMeasureFunction(FolderMeasureFunction function)
{
    sMeasureFunction.store(function);
}

bool MeasureFolderJob(FolderMeasurement& m)
{
    // Leaves the totals and the ended count untouched.
    if (IsNetworkPath(m.path.String()))
        return true;
    uint64 size = 0, sizeOnDisk = 0, files = 0, folders = 0;
    status_t status;
    // The size alone decides for all four totals. They go from the unknown marker to 0 first,
    // because the tick shows these same fields while the routine counts into them.
    if (FolderMeasurement::Get(m.size) == kSizeUnknown) {
        for (uint64* field : {&m.size, &m.sizeOnDisk, &m.files, &m.folders})
            FolderMeasurement::Set(*field, 0);
        status = measure(m.path, size, sizeOnDisk, files, folders, m.cancel, &m.size, &m.sizeOnDisk, &m.files,
            &m.folders);
    } else {
        status = measure(m.path, size, sizeOnDisk, files, folders, m.cancel, nullptr, nullptr, nullptr, nullptr);
    }
    // After a failure or a cancel the quiet branch keeps the old totals, the live one whatever its
    // running counters reached. The four stores are separate, so a tick between them can show a
    // new size beside an old file count until the next tick.
    if (status == P_OK) {
        FolderMeasurement::Set(m.size, size);
        FolderMeasurement::Set(m.sizeOnDisk, sizeOnDisk);
        FolderMeasurement::Set(m.files, files);
        FolderMeasurement::Set(m.folders, folders);
    }
    m.ended.fetch_add(1);
    return true;
}

void InstallFolderMeasurement(UIElement* root, InfoPanelState& state)
{
    // Needs a selection with at least one item. The record must exist before root is attached,
    // since AttachFolderMeasurement does nothing without one.
    state.measurement = newMeasurement(state.selection->ItemAt(0)->path, state.entry);
    root->SetAttachHandler([](UIElement* element) { AttachFolderMeasurement(element); });
    root->SetDetachHandler([](UIElement* element) { DetachFolderMeasurement(element); });
}

void AttachFolderMeasurement(UIElement* root)
{
    InfoPanelState* state = InfoStateOf(root);
    UIWindowBase* window = root->Window();
    if (state == nullptr || state->measurement == nullptr || window == nullptr)
        return;
    if (IsNetworkPath(state->measurement->path.String()))
        return;
    // A panel back in a window after a detach measures anew: the cancelled record stays
    // with whatever job still holds it.
    if (state->measurement->IsCancelled())
        state->measurement = newMeasurement(state->measurement->path, state->entry);
    if (PTimer* timer = window->Timer()) {
        std::weak_ptr<InfoPanelState> weak = state->shared_from_this();
        state->tickTimer = timer;
        state->tick = timer->AddTimer([weak, root, window](int32) { return tick(weak, root, window); }, kTickId,
            kTickInterval, kTickInterval, 0, false);
    }
    // Comes after the cancelled record was replaced, because the reader's job keeps the record it
    // is given here.
    if (state->reader == nullptr)
        state->reader = newReader(state->measurement);
    state->reader->AddJob(kFolderMeasureJob);
}

void DetachFolderMeasurement(UIElement* root)
{
    InfoPanelState* state = InfoStateOf(root);
    if (state == nullptr)
        return;
    // The tick goes first so that it queues no further job, and the cancel byte is set before Stop
    // so that a running job can notice it during the wait.
    if (state->tickTimer != nullptr) {
        state->tickTimer->RemoveTimer(state->tick);
        state->tickTimer = nullptr;
    }
    if (state->measurement != nullptr)
        state->measurement->Cancel();
    if (state->reader != nullptr) {
        state->reader->Stop();
        state->reader.reset();
    }
}
