// MPEG audio frame headers and the information frame an encoder puts first in a stream: a
// Xing ("Xing" for variable, "Info" for constant bit rate, with LAME's encoder delay and
// padding) or a Fraunhofer VBRI header, which give the stream's frame and byte counts
// without a walk over every frame.
#pragma once

#include <cstddef>

#include "core/Types.h"

struct MPEGFrameHeader {
    // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5.
    int32 version = 0;
    int32 layer = 0;
    // 0 for a free-format stream, whose frame length the header does not tell.
    int32 bitRateKbps = 0;
    int32 sampleRate = 0;
    int32 channels = 0;
    int32 samplesPerFrame = 0;
    // The frame's length in bytes, header included; 0 for free format.
    int32 frameBytes = 0;
};

// The four bytes of a frame header (first byte first); false when they are not one.
bool ParseMPEGFrameHeader(const uint8* bytes, MPEGFrameHeader* header);
// The length of the stream's shortest possible frame (its lowest bit rate, no padding).
int32 SmallestMPEGFrameBytes(const MPEGFrameHeader& header);
// Frames of one stream share these; the bit rate and padding may change.
bool SameMPEGStream(const MPEGFrameHeader& a, const MPEGFrameHeader& b);

enum MPEGInfoKind : int32 {
    kMPEGInfoNone = 0,
    kMPEGInfoXing, // "Xing": variable bit rate
    kMPEGInfoInfo, // "Info": constant bit rate
    kMPEGInfoVBRI,
};

struct MPEGInfoFrame {
    MPEGInfoKind kind = kMPEGInfoNone;
    // MPEG frames of the stream and its bytes, as the header counts them; 0 when absent.
    int64 frames = 0;
    int64 bytes = 0;
    // LAME's encoder delay and padding in samples; -1 when the frame holds none.
    int32 encoderDelay = -1;
    int32 encoderPadding = -1;
};

// The information header inside the frame that starts at bytes (length bytes of it are
// there), whose header is given.
MPEGInfoFrame ParseMPEGInfoFrame(const MPEGFrameHeader& header, const uint8* bytes, size_t length);

// The size of the ID3v2 tag at the start of the bytes (header, body and footer), 0 when
// there is none.
int64 ID3v2TagSizeAt(const uint8* bytes, size_t length);
