// Conversions between AudioFormat and the WAV "fmt " chunk, and the comparisons of stream
// format descriptors.
#pragma once

#include "audio/files/AudioFormat.h"

constexpr uint32 kWAVFormatChunkSize = 16;

enum : uint16 {
    kWAVTagPCM = 1,
    kWAVTagADPCM = 2,
    kWAVTagFloat = 3,
    kWAVTagALaw = 6,
    kWAVTagULaw = 7,
    kWAVTagExtensible = 0xFFFE,
    kWAVTagDevelopment = 0xFFFF,
};

// "fmt " data of size bytes -> format. An extensible format with the float sub-format is float
// (as ffmpeg and sox write 24-bit, float and multichannel files), any other extensible is PCM.
AudioFormat FormatFromWAVChunk(const uint8* data, uint32 size);
// Fills 16 bytes of "fmt " data; returns the bytes per sample.
int32 WAVChunkFromFormat(const AudioFormat& format, uint8* data);

struct WAVCodedFormat {
    int16 channels;
    int16 bits;
    int32 sampleRate;
    int32 kind;
};
int32 WAVChunkFromCodedFormat(const WAVCodedFormat& format, uint8* data);

// A tagged stream descriptor: kind 1-4 and kind-specific words named by their position.
struct AudioStreamDescriptor {
    uint32 kind = 0;
    uint32 w8 = 0;
    uint32 w12 = 0;
    uint32 w16 = 0;
    uint32 w20 = 0;
    uint32 w32 = 0;
    uint32 w44 = 0;
};

bool SameStream(const AudioStreamDescriptor& a, const AudioStreamDescriptor& b);
bool SameStreamKind(const AudioStreamDescriptor& a, const AudioStreamDescriptor& b);
// Kinds 2 and 4: w16 x w12 x the sample width of the sample-type code w8; 0 for other kinds.
int64 StreamBufferBytes(const AudioStreamDescriptor& descriptor);
bool SameStreamShape(const AudioStreamDescriptor& a, const AudioStreamDescriptor& b);
