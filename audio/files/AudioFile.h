// One interface over the chunked formats: holds a WAVFile or an AIFFFile, chosen by type, and
// forwards each operation to it. Used by one thread at a time.
#pragma once

#include <memory>

#include "audio/files/AIFFFile.h"
#include "audio/files/WAVFile.h"

enum AudioFileType : int32 {
    kAudioFileTypeWAV = 3,
    kAudioFileTypeAIFF = 4,
};

class AudioFile {
public:
    // An invalid type makes no format object and keeps status -10.
    AudioFile(const char* path, int32 type, int32 mode);

    int32 Status() const;
    // For an object made without a path; the type must be the one given at construction.
    int32 Open(const char* path, int32 type, int32 mode);
    // AIFF: codes 1 and 3 make plain AIFF, every other code AIFF-C.
    int32 SetFormat(const AudioFormat& format);
    const AudioFormat* GetFormat();
    int32 SetTextChunk(uint32 infoId, const char* text);
    const uint8* FindChunkData(uint32 id) const;
    const uint8* TextChunkAt(int32 index, uint32* id) const;
    int32 SetReadPosition(int32 frame);
    int32 ReadFrames(void* buffer, int32* count);
    // WAV: raw frame bytes; AIFF: 16-bit samples.
    int32 WriteFrames(const void* samples, int32 count);

private:
    int32 fType;
    int32 fStatus = kAudioFileOK;
    std::unique_ptr<WAVFile> fWAV;
    std::unique_ptr<AIFFFile> fAIFF;
};
