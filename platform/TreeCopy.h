// Copies a file, a link or a whole folder tree the way "cp -a" does for one user: links
// as links, permission bits and times kept, file data moved by the kernel where it can.
#pragma once

#include <cstdint>

#include "platform/FileOperations.h"

namespace platform {

// Told of the copy's progress; may cancel it.
class CopyObserver {
public:
    virtual ~CopyObserver() = default;
    // Just before a source file is opened (tests make files vanish here).
    virtual void WillOpen(const char* /*sourcePath*/) {}
    // After more data was written; the total so far. False cancels the copy.
    virtual bool Progress(uint64_t /*bytesCopied*/) { return true; }
    // Each item the copy made, as it stands when done (a folder as soon as it exists, so
    // folders come before what they hold). The copy goes again when it fails as a whole.
    virtual void Made(const char* /*path*/, const FileIdentity& /*identity*/) {}
};

// Copies from to the path to, which must not exist (-EEXIST). On any failure, also a
// cancel (-ECANCELED), everything the copy made is removed again, so either the whole
// tree is there or nothing is. 0 or -errno. observer may be null.
int CopyTree(const char* from, const char* to, CopyObserver* observer);

} // namespace platform
