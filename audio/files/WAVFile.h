// A RIFF WAVE file: opens and reads its chunk tree and "fmt " format, reads raw frames from
// "data", reads the first loop of "smpl", and creates files with a format, INFO texts and raw
// frames. Used by one thread at a time.
#pragma once

#include <cstddef>

#include "audio/files/ChunkedAudioFile.h"

class WAVFile : public ChunkedAudioFile {
public:
    // mode 1 creates the file, 2 opens it for reading and writing, anything else for reading.
    WAVFile(const char* path, int32 mode);
    // Finishes a file opened for writing and closes it.
    ~WAVFile();

    int32 Open(const char* path, int32 mode);

    // Rebuilt from "fmt " on every call; null without it.
    const AudioFormat* GetFormat();
    // Frames as stored; count is in and out (frames).
    int32 ReadFrames(void* buffer, int32* count);
    int64 FrameByteOffset(int32 frame, int32* bytesPerFrame = nullptr) const;
    int64 FrameCount() const;
    int32 BytesPerFrame() const;

    int32 SetFormat(const AudioFormat& format);
    int32 WriteFrames(const void* bytes, int32 count);
    void Finish();

    // INFO ids as codes ('INAM'); texts go into a "LIST" "INFO" made on first use.
    int32 SetTextChunk(uint32 infoId, const char* text);
    // The first chunk anywhere with the id (a code, 'smpl'), if its data was loaded.
    const uint8* FindChunkData(uint32 id) const;
    const uint8* TextChunkAt(int32 index, uint32* id) const;

    static bool ReadSamplerLoop(const char* path, uint32* start, uint32* end);
    static bool IsWAVFile(const char* path);
    static bool DescribeWAVFile(const char* path, char* buffer, size_t capacity);

private:
    void close();
    void findChunks();

    AudioFormat fFormat;
    // Sound bytes as the header gives them (the node's size carries an odd chunk's pad byte).
    int64 fDataBytes = 0;
    AudioFileChunk* fRootChunk = nullptr;
    AudioFileChunk* fRiffChunk = nullptr;
    AudioFileChunk* fInfoListChunk = nullptr;
    AudioFileChunk* fFormatChunk = nullptr;
    AudioFileChunk* fDataChunk = nullptr;
    AudioFileChunk* fJunkChunk = nullptr;
    AudioFileChunk* fSamplerChunk = nullptr;
};
