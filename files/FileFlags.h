// FileFlags: the 32-bit mask every listed entry carries (attributes, drive kinds, marks).
#pragma once

#include "core/Types.h"

using FileFlags = uint32;

enum : FileFlags {
    kFileFolder = 0x1,
    kFileHidden = 0x2,
    kFileReadOnly = 0x4,
    kFileArchive = 0x8,
    kFileCompressed = 0x10,
    kFileEncrypted = 0x20,
    kFileDevice = 0x40,
    kFileSystem = 0x80,
    kFileLink = 0x100,
    kFileIndexed = 0x200,

    kFileDrive = 0x1000,
    kFileRemovableDrive = 0x2000,
    kFileFixedDrive = 0x4000,
    kFileNetwork = 0x8000,
    kFileCDROM = 0x10000,
    kFileRAMDisk = 0x20000,
    kFileSSD = 0x40000,
    kFileHotplug = 0x80000,
    kFileMediumMounted = 0x100000,
    kFileMediumReadable = 0x200000,
    kFileRemovableMedium = 0x400000,
    kFileMediumWriteable = 0x800000,
    kFileMediumErasable = 0x1000000,

    kFileCut = 0x4000000,
    kFileRecycleBinItem = 0x8000000,
    kFileLinkEntry = 0x10000000,
    kFileVanished = 0x20000000,
    kFileNewlyCreated = 0x80000000,

    // Entries whose target holds the path they stand for.
    kFileHasTarget = kFileLinkEntry | kFileDrive,
};

// Maps the attribute word of the Windows file system (kept for records written there):
// exactly 0x80 (normal) gives indexed only.
FileFlags FileFlagsFromAttributes(uint32 attributes);

// Attribute letters as the recycle bin's attribute column writes them ("RHA"): each
// capital letter sets its bit, and indexed is set unless "I" occurs.
FileFlags FileFlagsFromAttributeLetters(const char* text);
