// An AIFF or AIFF-C file: opens and reads its chunk tree and COMM format, reads sample frames
// raw or as 16-bit samples, and creates files with a format, text chunks and 16-bit frames.
// Used by one thread at a time; every object has its own buffers.
#pragma once

#include <memory>

#include "audio/files/ChunkedAudioFile.h"

class AIFFFile : public ChunkedAudioFile {
public:
    // mode 1 creates the file, 2 opens it for reading and writing, anything else for reading.
    AIFFFile(const char* path, int32 mode);
    // Finishes a file opened for writing and closes it.
    ~AIFFFile();

    int32 Open(const char* path, int32 mode);
    bool IsAIFFC() const { return (fFlags & 1) != 0; }

    // Rebuilt from COMM on every call; null without COMM.
    const AudioFormat* GetFormat();
    int64 FrameCount() const;
    // Raw frames as stored; count is in and out (frames).
    int32 ReadFrames(void* buffer, int32* count);
    int32 ReadFrames16(int16* buffer, int32* count);
    int64 FrameByteOffset(int32 frame, int32* bytesPerFrame = nullptr) const;

    // Creates FORM, FVER (AIFF-C), COMM and SSND; only integer PCM (codes 1, 2, above 6) is
    // written, others give -3.
    int32 SetFormat(const AudioFormat& format, bool aiffc);
    int32 WriteFrames16(const int16* samples, int32 count);
    void Finish();

    // INFO ids are the RIFF ones as codes ('INAM', 'IART', 'ICMT', 'ICOP').
    int32 SetTextChunk(uint32 infoId, const char* text);
    const uint8* FindChunkData(uint32 infoId) const;
    // The index-th text chunk of the form; its id as a code ('NAME') and its stored size.
    const uint8* TextChunkAt(int32 index, uint32* id, uint32* size = nullptr) const;

    static double ExtendedToDouble(const uint8* bytes);
    static void DoubleToExtended(double value, uint8* bytes);
    static bool IsAIFFFile(const char* path);
    static bool DescribeAIFFFile(const char* path, char* buffer, size_t capacity);

private:
    void close();
    void findChunks();
    int32 bytesPerFrame() const;
    int16 sampleAt(const uint8* bytes, int32 width) const;
    uint8* scratch(int64 size);

    int32 fFlags = 0;
    AudioFormat fFormat;
    // 'sowt' data is little-endian.
    bool fLittleEndianSamples = false;
    // What an opened file held, so that rewriting it never shrinks its sound data.
    uint32 fOriginalSoundSize = 0;
    uint32 fOriginalFrames = 0;
    std::unique_ptr<uint8[]> fScratch;
    int64 fScratchSize = 0;
    AudioFileChunk* fRootChunk = nullptr;
    AudioFileChunk* fFormChunk = nullptr;
    AudioFileChunk* fCommonChunk = nullptr;
    AudioFileChunk* fSoundChunk = nullptr;
    AudioFileChunk* fVersionChunk = nullptr;
    AudioFileChunk* fJunkChunk = nullptr;
};
