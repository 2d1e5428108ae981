// An MPEG audio file opened with libmpg123, which reads it through a buffered reader, and
// what the stream holds: its length in PCM frames and its bit rate, taken from the
// information frame (Xing, Info or VBRI) when the stream has one. A stream without one is
// walked frame header by frame header; libmpg123 scans it only when that walk meets
// something other than clean frames and end tags.
// Not locked: used by one thread at a time.
#pragma once

#include <memory>

#include "audio/files/MPEGFrameHeader.h"
#include "core/Types.h"

class BufferedFileReader;
typedef struct mpg123_handle_struct mpg123_handle;

struct MPEGStreamSummary {
    // PCM frames, as libmpg123 delivers them (without LAME's encoder delay and padding); 0
    // when unknown.
    int64 frames = 0;
    // Bits per second: a variable-rate stream's average (its bytes over its duration), a
    // constant-rate stream's frame rate; 0 when unknown.
    int64 bitRate = 0;
    int32 layer = 0;
};

class MPEGFile {
public:
    // A quiet handle with libmpg123's default output formats; set others on Handle()
    // before Open.
    MPEGFile();
    ~MPEGFile();
    MPEGFile(const MPEGFile&) = delete;
    MPEGFile& operator=(const MPEGFile&) = delete;

    // Null when libmpg123 could not make a handle.
    mpg123_handle* Handle() const { return fHandle; }

    // Opens a regular file and reads the first frame's format: false when it cannot be
    // read or holds no MPEG frame.
    bool Open(const char* path, long* rate, int* channels, int* encoding);
    // The stream's length and bit rate; the read position stays where it was (also after
    // a scan). Call once, after Open.
    MPEGStreamSummary Summarize();

private:
    struct Walk;

    // Finds the first frame behind the ID3v2 tags and reads its information frame.
    void readHead();
    Walk walkFrames();
    int64 streamBytes() const;

    mpg123_handle* fHandle = nullptr; // owned
    std::unique_ptr<BufferedFileReader> fReader;
    int64 fFirstFrame = -1; // the file offset of the first frame; -1 when not found
    MPEGFrameHeader fFirstHeader;
    MPEGInfoFrame fInfo;
    int64 fStreamBytes = 0; // from the first frame to the end, an ID3v1 tag left out
};
