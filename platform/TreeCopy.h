// Copies a file, a link or a whole folder tree the way "cp -a" does for one user: links
// as links, permission bits and times kept, file data moved by the kernel where it can.
#pragma once

#include <cstdint>

namespace platform {

// Told of the copy's progress; may cancel it.
class CopyObserver {
public:
    virtual ~CopyObserver() = default;
    // Just before a source file is opened (tests make files vanish here).
    virtual void WillOpen(const char* /*sourcePath*/) {}
    // After more data was written; the total so far. False cancels the copy.
    virtual bool Progress(uint64_t /*bytesCopied*/) { return true; }
};

// Copies from to the path to, which must not exist (-EEXIST). On any failure, also a
// cancel (-ECANCELED), everything the copy made is removed again, so either the whole
// tree is there or nothing is. 0 or -errno. observer may be null.
int CopyTree(const char* from, const char* to, CopyObserver* observer);

} // namespace platform
