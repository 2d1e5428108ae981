// The content blocks the MIDI metadata extractor hands over to the content extractor.
#include "extract/MIDIRecordHandover.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/FileSystem.h"

namespace {

// Holds malloc'ed blocks in a deque from oldest to newest, with their total size beside it, both
// guarded by one mutex. A file is identified before it is loaded and its block kept under that
// identity; a later take compares a fresh identity with it. At most one block stays per path.
struct KeptBlock {
    MIDIFileIdentity identity;
    void* block = nullptr;
    uint32 size = 0;
};

std::mutex sLock;
std::deque<KeptBlock> sKept;
uint64_t sKeptBytes = 0;

// Under sLock.
void forget(std::deque<KeptBlock>::iterator kept)
{
    // The size is read before the erase ends the entry; the block is not freed here, so callers
    // free it or pass it on.
    sKeptBytes -= kept->size;
    sKept.erase(kept);
}

} // namespace

bool IdentifyMIDIFile(const char* path, MIDIFileIdentity& identity)
{
    platform::EntryStat stat;
    if (path == nullptr || platform::StatFollowingLinks(path, stat) != 0 || stat.kind != platform::EntryKind::File)
        return false;
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    // With now at 100, times from 98 up are refused, future ones too, and 97 passes.
    if (stat.modifiedTime > now - kSettledSeconds)
        return false;
    identity = MIDIFileIdentity{path, stat.device, stat.inode, stat.size, stat.modifiedTime};
    return true;
}

void KeepMIDIContentBlock(const MIDIFileIdentity& identity, void* block, uint32 size)
{
    if (block == nullptr)
        return;
    if (size > kMaxKeptBytes) {
        std::free(block);
        return;
    }
    std::lock_guard<std::mutex> locker(sLock);
    for (auto kept = sKept.begin(); kept != sKept.end(); ++kept) {
        // Only the path is compared, so a block of an older state of the file makes way too.
        if (kept->identity.path == identity.path) {
            std::free(kept->block);
            forget(kept);
            break;
        }
    }
    // Ends at the latest with an empty deque, where any size that passed the check above fits.
    while (!sKept.empty() && (int32(sKept.size()) >= kMaxKeptBlocks || sKeptBytes + size > kMaxKeptBytes)) {
        std::free(sKept.front().block);
        forget(sKept.begin());
    }
    sKept.push_back(KeptBlock{identity, block, size});
    sKeptBytes += size;
}

bool TakeMIDIContentBlock(const MIDIFileIdentity& identity, void** block, uint32* size)
{
    std::lock_guard<std::mutex> locker(sLock);
    for (auto kept = sKept.begin(); kept != sKept.end(); ++kept) {
        if (kept->identity.path != identity.path)
            continue;
        const bool same = kept->identity == identity;
        if (same) {
            *block = kept->block;
            *size = kept->size;
        } else {
            std::free(kept->block);
        }
        // Also drops a block that did not match, as the file has changed since.
        forget(kept);
        return same;
    }
    return false;
}
