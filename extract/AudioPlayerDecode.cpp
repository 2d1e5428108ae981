// The player's decoding: opening a file, reading frames with loops and seeks, resampling to
// the device's rate through per-sound FIFOs, and the decode thread's jobs.
#include <algorithm>

#include "audio/devices/AudioRingBuffer.h"
#include "extract/AudioPlayer.h"

std::unique_ptr<AudioDecoder> AudioPlayer::openDecoder(const char* path)
{
    // The extension's decoder first, then the others; AIFF opens as WAV, as the waveform of
    // the same file does.
    return OpenAudioDecoder(path);
}

int32 AudioPlayer::readFrames(Sound* sound, int32 n, int16* destination)
{
    AudioDecoder* decoder = sound->decoder.get();
    if (decoder == nullptr || n <= 0)
        return 0;
    const int32 seek = sound->pendingSeek.exchange(-1);
    if (seek >= 0)
        decoder->Seek(seek);
    int32 total = int32(decoder->Read16(destination, n));
    while (sound->looping.load() && total < n) {
        if (!decoder->Seek(0))
            break;
        const int32 read = int32(decoder->Read16(destination + int64(total) * sound->channels, n - total));
        if (read <= 0)
            break;
        total += read;
    }
    return total;
}

int32 AudioPlayer::decodeBlock(Sound* sound, int32 n, int16* destination)
{
    const int32 outputRate = fOutputRate.load();
    if (sound->leftResampler == nullptr && outputRate == sound->fileRate)
        return readFrames(sound, n, destination);
    std::lock_guard<std::mutex> scratchLocker(fScratchLock);
    if (sound->leftResampler == nullptr) {
        // A sound keeps this factor when the device's rate changes later.
        const int32 rate = outputRate != 0 ? outputRate : 48000;
        const int32 fileRate = sound->fileRate != 0 ? sound->fileRate : 48000;
        sound->resampleFactor = double(rate) / double(fileRate);
        sound->leftResampler = std::make_unique<StreamResampler>(sound->resampleFactor);
        sound->leftFIFO = std::make_unique<AudioRingBuffer>(65536, 131072, 4);
        if (sound->channels >= 2) {
            sound->rightResampler = std::make_unique<StreamResampler>(sound->resampleFactor);
            sound->rightFIFO = std::make_unique<AudioRingBuffer>(65536, 131072, 4);
        }
    }
    n = std::min(n, kRingFrames);
    // A block of the sound's own channel count (a fixed size would overflow for many channels).
    if (fDecodeScratch.size() < size_t(n) * size_t(sound->channels))
        fDecodeScratch.resize(size_t(n) * size_t(sound->channels));
    if (fLeftScratch.size() < size_t(n)) {
        fLeftScratch.resize(size_t(n));
        fRightScratch.resize(size_t(n));
    }
    const int32 produced = sound->leftResampler != nullptr ? resampleInto(sound, n) : 0;
    const int32 channels = sound->channels;
    for (int32 i = 0; i < n; ++i) {
        int16* frame = destination + int64(i) * channels;
        std::fill(frame, frame + channels, int16(0));
        if (i >= produced)
            continue;
        frame[0] = int16(Clamp(fLeftScratch[i], -1.0f, 1.0f) * 32767.0f);
        if (channels >= 2)
            frame[1] = int16(Clamp(fRightScratch[i], -1.0f, 1.0f) * 32767.0f);
    }
    return produced;
}

// Resamples up to n frames into the left and right scratch; the frames produced.
int32 AudioPlayer::resampleInto(Sound* sound, int32 n)
{
    const bool stereo = sound->rightResampler != nullptr && sound->rightFIFO != nullptr;
    int32 produced = 0;
    int32 wanted = n;
    for (;;) {
        if (sound->leftFIFO->FramesAvailable() < n) {
            int16* decoded = fDecodeScratch.data();
            const int32 read = readFrames(sound, n, decoded);
            if (read > 0 && !stereo) {
                sound->leftFIFO->WriteInt16(decoded, read);
            } else if (read > 0) {
                // The FIFOs take the first two samples of each frame.
                for (int32 i = 0; i < read && sound->channels > 2; ++i) {
                    decoded[2 * i] = decoded[int64(i) * sound->channels];
                    decoded[2 * i + 1] = decoded[int64(i) * sound->channels + 1];
                }
                sound->leftFIFO->WriteInt16Left(decoded, read);
                sound->rightFIFO->WriteInt16Right(decoded, read);
            }
        }
        // Fewer frames than asked for after the refill: the decoder has reached the end.
        const bool ended = sound->leftFIFO->FramesAvailable() < n;
        int32 contiguous = sound->leftFIFO->ContiguousFramesAvailable();
        if (stereo)
            contiguous = std::min(contiguous, sound->rightFIFO->ContiguousFramesAvailable());
        int64 used = 0;
        const int64 result = sound->leftResampler->Process(static_cast<const float*>(sound->leftFIFO->ReadPointer()),
            contiguous, ended, &used, fLeftScratch.data() + produced, wanted);
        sound->leftFIFO->ConsumeFrames(int32(used));
        if (stereo) {
            // Both channels take the same input, so they give the same number of samples.
            int64 rightUsed = 0;
            sound->rightResampler->Process(static_cast<const float*>(sound->rightFIFO->ReadPointer()), contiguous, ended,
                &rightUsed, fRightScratch.data() + produced, wanted);
            sound->rightFIFO->ConsumeFrames(int32(rightUsed));
        }
        if (result >= 0) {
            produced += int32(result);
            wanted -= int32(result);
        }
        // Past the end, the resampler gives its tail and then nothing: the block ends.
        if (wanted == 0 || result < 0 || (result == 0 && used == 0))
            break;
    }
    return produced;
}

void AudioPlayer::runDecodeJob(const DecodeJob& job)
{
    Sound* sound = job.sound;
    {
        std::lock_guard<std::recursive_mutex> locker(fMutex);
        if (!contains(fPlaying, sound) || sound->stopped.load())
            return;
        sound->AddRef();
    }
    const int32 base = job.half == 0 ? 0 : kHalfFrames;
    sound->ready[job.half].store(false);
    const int32 delivered = decodeBlock(sound, kHalfFrames, sound->ring.get() + int64(base) * sound->channels);
    if (delivered == kHalfFrames)
        sound->endMark.store(-1);
    else if (delivered > 0)
        sound->endMark.store(base + delivered);
    else if (sound->endMark.load() == -1)
        sound->endMark.store(base);
    sound->ready[job.half].store(true, std::memory_order_release);
    if (sound->Release()) {
        std::lock_guard<std::recursive_mutex> locker(fMutex);
        retire(sound);
    }
}
