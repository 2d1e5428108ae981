// A headerless sample file: fixed-size frames stored back to back, read and written by frame
// index. Used by one thread at a time.
#pragma once

#include <string>

#include "core/Types.h"

class RawSampleFile {
public:
    // mode 1 creates the file, 2 opens it for reading and writing, anything else for reading.
    // A null path leaves the object unopened with status 0.
    RawSampleFile(const char* path, int32 mode);
    virtual ~RawSampleFile();
    RawSampleFile(const RawSampleFile&) = delete;
    RawSampleFile& operator=(const RawSampleFile&) = delete;

    int32 Reopen(const char* path, int32 mode);
    int32 Status() const { return fStatus; }
    int32 SetFrameSize(int32 bytes);
    int32 FrameSize() const { return fFrameSize; }
    // Mode 1: the current file position; otherwise the size when the file was opened.
    int64 Size() const;
    int64 FrameCount() const;
    // A frame equal to FrameCount is accepted (the end).
    int32 SetPosition(int64 frame);
    int32 ReadFrames(void* buffer, int32* count);
    int32 WriteFrames(const void* buffer, int32 count);
    int64 ByteOffset(int64 frame, int32* frameSize = nullptr) const;
    const char* Path() const { return fPath.c_str(); }
    // Closes and deletes the file when it is open; the status becomes -1 in any case.
    int32 Delete();

private:
    int32 fHandle = -1;
    int32 fMode = 0;
    int32 fStatus = 0;
    int64 fReadPosition = 0;
    int32 fFrameSize = 1;
    int64 fFileSize = 0;
    std::string fPath;
};
