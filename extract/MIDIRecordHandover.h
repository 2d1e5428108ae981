// The content blocks the MIDI metadata extractor makes of the files it loads, kept for the
// MIDI content extractor: a row's two jobs then parse its file once. A block is
// handed out once, only for the file as it was when the block was made (the same device,
// inode, size and modification time); the oldest go first when more than kMaxKeptBlocks or
// kMaxKeptBytes are kept. File systems stamp times coarsely (some to two seconds), so a file
// written again at once could keep its time: a file modified less than kSettledSeconds ago
// is not identified, and any later write to a file that is gives it a later time. Safe from
// any thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/Types.h"

struct MIDIFileIdentity {
    std::string path;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified = 0;

    bool operator==(const MIDIFileIdentity&) const = default;
};

constexpr int32 kMaxKeptBlocks = 16;
constexpr uint64_t kMaxKeptBytes = 16 * 1024 * 1024;
constexpr int64_t kSettledSeconds = 3;

// False when the path names no regular file that can be looked at, or one modified less than
// kSettledSeconds ago.
bool IdentifyMIDIFile(const char* path, MIDIFileIdentity& identity);
// Keeps a malloc'ed block of size bytes of the file identified before it was loaded, which the
// handover now owns (freed at once when it is larger than kMaxKeptBytes).
void KeepMIDIContentBlock(const MIDIFileIdentity& identity, void* block, uint32 size);
// The block kept for that file as it is, now the caller's to free, and forgotten here; false
// when none is kept.
bool TakeMIDIContentBlock(const MIDIFileIdentity& identity, void** block, uint32* size);
