// Forwarding from the front end to the WAV or AIFF file object.
#include "audio/files/AudioFile.h"

// Gives callers one set of calls for two chunked formats by passing each call to the single format
// object made here. The type given at construction decides which pointer is set, and it stays that
// way for the object's life, so at most one of the two is non-null. With neither set, calls fall
// through to their last return, a fixed fallback result.
AudioFile::AudioFile(const char* path, int32 type, int32 mode) : fType(type)
{
    if (type == kAudioFileTypeWAV)
        fWAV = std::make_unique<WAVFile>(path, mode);
    else if (type == kAudioFileTypeAIFF)
        fAIFF = std::make_unique<AIFFFile>(path, mode);
    else
        fStatus = kAudioFileInvalidType;
}

int32 AudioFile::Status() const
{
    // A format object reports its own status, including that of opening the path; fStatus counts
    // only when the type was invalid and no object exists.
    if (fWAV)
        return fWAV->Status();
    if (fAIFF)
        return fAIFF->Status();
    return fStatus;
}

int32 AudioFile::Open(const char* path, int32 type, int32 mode)
{
    // Opening never creates or swaps the format object, so a WAV front end refuses an AIFF path
    // here and leaves its object untouched.
    if (type != fType)
        return kAudioFileInvalidType;
    if (fWAV)
        return fWAV->Open(path, mode);
    if (fAIFF)
        return fAIFF->Open(path, mode);
    return kAudioFileInvalidType;
}

int32 AudioFile::SetFormat(const AudioFormat& format)
{
    if (fWAV)
        return fWAV->SetFormat(format);
    // The second argument asks for AIFF-C. Code 2 is integer PCM too, yet it yields true, which is
    // how a caller gets AIFF-C without compression.
    if (fAIFF)
        return fAIFF->SetFormat(format, format.code != kAudioFormatPCM && format.code != kAudioFormatFloat);
    return kAudioFileInvalidType;
}

const AudioFormat* AudioFile::GetFormat()
{
    if (fWAV)
        return fWAV->GetFormat();
    if (fAIFF)
        return fAIFF->GetFormat();
    return nullptr;
}

int32 AudioFile::SetTextChunk(uint32 infoId, const char* text)
{
    if (fWAV)
        return fWAV->SetTextChunk(infoId, text);
    if (fAIFF)
        return fAIFF->SetTextChunk(infoId, text);
    return 0;
}

const uint8* AudioFile::FindChunkData(uint32 id) const
{
    if (fWAV)
        return fWAV->FindChunkData(id);
    if (fAIFF)
        return fAIFF->FindChunkData(id);
    return nullptr;
}

const uint8* AudioFile::TextChunkAt(int32 index, uint32* id) const
{
    if (fWAV)
        return fWAV->TextChunkAt(index, id);
    if (fAIFF)
        return fAIFF->TextChunkAt(index, id);
    return nullptr;
}

int32 AudioFile::SetReadPosition(int32 frame)
{
    if (fWAV)
        return fWAV->SetReadPosition(frame);
    if (fAIFF)
        return fAIFF->SetReadPosition(frame);
    return kAudioFileInvalidType;
}

int32 AudioFile::ReadFrames(void* buffer, int32* count)
{
    if (fWAV)
        return fWAV->ReadFrames(buffer, count);
    if (fAIFF)
        return fAIFF->ReadFrames(buffer, count);
    return kAudioFileInvalidType;
}

int32 AudioFile::WriteFrames(const void* samples, int32 count)
{
    if (fWAV)
        return fWAV->WriteFrames(samples, count);
    // The cast fixes the sample type for AIFF: the buffer must hold int16 values whatever format
    // was set.
    if (fAIFF)
        return fAIFF->WriteFrames16(static_cast<const int16*>(samples), count);
    return kAudioFileInvalidType;
}
