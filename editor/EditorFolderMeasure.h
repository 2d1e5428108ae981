// The folder measurement of an information panel that shows one folder or drive: its
// totals are added up on a "folder_size_reader_for_info" thread while the panel is in a
// window, and a one-second tick of the window's timer shows them and asks for the next
// measurement.
#pragma once

#include <atomic>
#include <memory>

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileInfo.h"

class UIElement;
struct InfoPanelState;

// Shared by the panel and the measuring job, which may outlive the panel by a wait that
// ran out: the totals and the cancel byte are only read and written with atomic operations,
// the path is set before the first job and not changed.
struct FolderMeasurement {
    PString path;
    uint64 size = kSizeUnknown;
    uint64 sizeOnDisk = kSizeUnknown;
    uint64 files = kSizeUnknown;
    uint64 folders = kSizeUnknown;
    char cancel[2] = {0, 0};
    // Measurements that ended (done, failed or cancelled).
    std::atomic<int32> ended{0};

    static uint64 Get(const uint64& field) { return __atomic_load_n(&field, __ATOMIC_RELAXED); }
    static void Set(uint64& field, uint64 value) { __atomic_store_n(&field, value, __ATOMIC_RELAXED); }
    void Cancel() { __atomic_store_n(&cancel[0], char(1), __ATOMIC_RELAXED); }
    bool IsCancelled() const { return __atomic_load_n(&cancel[0], __ATOMIC_RELAXED) != 0; }
};

// The job id of the measurement, the only job its thread gets.
constexpr int32 kFolderMeasureJob = 42;

// The routine that adds a folder up, as ComputeFolderSize (the default) does; null
// restores the default. Tests install a slow one.
using FolderMeasureFunction = status_t (*)(const PString& path, uint64& size, uint64& sizeOnDisk, uint64& files,
    uint64& folders, const char* cancel, uint64* runningSize, uint64* runningSizeOnDisk, uint64* runningFiles,
    uint64* runningFolders);
void SetFolderMeasureFunction(FolderMeasureFunction function);

// One measurement (the job): an unknown size is counted up live from 0, a known one is
// kept until the new totals are complete. Nothing for a folder on a network mount.
// Answers true: the thread stays for the next job.
bool MeasureFolderJob(FolderMeasurement& measurement);

// Gives the panel root its attach and detach handlers and the measurement record of the
// state's folder (the path of the selection's first item).
void InstallFolderMeasurement(UIElement* root, InfoPanelState& state);
// The handlers: attaching adds the 'upca' tick and job 42 (not for a network path);
// detaching ends the tick, sets the cancel byte and stops the thread (waiting at most its
// period for a running job, which then finishes on its own).
void AttachFolderMeasurement(UIElement* root);
void DetachFolderMeasurement(UIElement* root);
