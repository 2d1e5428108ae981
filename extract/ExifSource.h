// The bytes the EXIF scan of a JPEG header reads: from memory, or streamed from an open file
// through a buffer of its own.
#pragma once

#include <vector>

#include "core/Types.h"

class PFile;

class ExifSource {
public:
    virtual ~ExifSource() = default;
    // False once the source has failed (the file could not be read).
    virtual bool IsValid() const = 0;
    // The next count bytes, valid until the next call; null when fewer remain.
    virtual const uint8* Next(size_t count) = 0;
    // False when fewer than count bytes remain.
    virtual bool Skip(size_t count) = 0;
};

class ExifMemorySource : public ExifSource {
public:
    // The bytes stay the caller's and must outlive the source.
    ExifMemorySource(const uint8* bytes, size_t length);
    bool IsValid() const override { return fBytes != nullptr; }
    const uint8* Next(size_t count) override;
    bool Skip(size_t count) override;

private:
    const uint8* fBytes;
    size_t fLength;
    size_t fPosition = 0;
};

class ExifFileSource : public ExifSource {
public:
    // Reads the open file from its current position; the file must outlive the source.
    explicit ExifFileSource(PFile& file);
    bool IsValid() const override { return !fFailed; }
    const uint8* Next(size_t count) override;
    bool Skip(size_t count) override;

private:
    // Makes count bytes stand from fStart on; false at the end of the file or on failure.
    bool fill(size_t count);

    PFile& fFile;
    std::vector<uint8> fBuffer;
    size_t fStart = 0; // the first byte not yet handed out
    size_t fEnd = 0;   // the end of what was read
    bool fFailed = false;
};
