// The drives of the computer (the root and every mounted volume holding user files),
// their space and storage properties, and the mounted network shares.
#pragma once

#include <atomic>

#include "core/PString.h"
#include "core/TArray.h"
#include "files/FileInfo.h"

struct VolumeInfo {
    PString volumeName;  // the device ("/dev/sda1")
    PString mountPath;
    int32 flags;         // kVolume... bits
};

enum : int32 {
    kVolumeReadable = 0x1,
    kVolumeWriteable = 0x2,
    kVolumeErasable = 0x4,
    kVolumeRemovableMedium = 0x8,
    kVolumeHotplug = 0x10,
    kVolumeSolidState = 0x20,
    kVolumeMounted = 0x80,
};

// Appends a drive entry per local volume: "/" first, then every mount point of a
// file system holding files (network file systems are shares, not drives).
void GetDrives(TArray<FileInfo>& drives);
// Refreshes size (total) and size_on_disk (free) of every entry whose query succeeds.
// Network entries are never asked: a dead server would hang the call.
void UpdateDriveSpace(TArray<FileInfo>& drives);
// Appends a record per mounted block device. True when the array holds any afterwards.
bool ReadVolumeInfo(TArray<VolumeInfo>& volumes);
// The FileFlags a volume's bits give to its drive entry.
FileFlags FileFlagsFromVolumeFlags(int32 volumeFlags);
// Appends an entry per mounted network file system: its remote name, then its mount
// point as the root path; sizes not measured. Nothing once cancel is set.
void GetNetworkDrives(TArray<FileInfo>& shares, const std::atomic<bool>* cancel);
