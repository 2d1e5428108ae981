// AudioPlayer: plays audio files for the preview. Each sound decodes into a ring of two
// halves of 16-bit frames: Play fills the first half at once, the player's decode thread
// refills a half as soon as the mix has moved on to the other, resampling to the device's
// rate on the way; Mix adds the rings of all playing sounds into the renderer's block.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/devices/AudioRingBuffer.h"
#include "audio/files/AudioDecoder.h"
#include "audio/files/AudioResample.h"
#include "core/PString.h"
#include "ui/ProcessorThread.h"

class AudioPlayer {
public:
    using EndCallback = std::function<void()>;
    static constexpr int32 kRingFrames = 65536;
    static constexpr int32 kHalfFrames = 32768;

    // One played file, reference counted: one reference for the caller of Play, one while a
    // decode job works on it. Its decoder, resamplers, FIFOs and the half being refilled
    // belong to the one decode running for it (Play's, then the decode thread's); the mix
    // reads the other half. The ready flags and the end mark hand the halves over.
    struct Sound {
        Sound() = default;
        ~Sound() = default;
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;
        void AddRef() { references.fetch_add(1); }
        // True when that was the last reference.
        bool Release() { return references.fetch_sub(1) == 1; }

        PString path;
        AudioDecoderKind kind = kAudioDecoderNone;
        std::atomic<bool> looping{false};
        int32 startFrame = 0;
        std::unique_ptr<AudioDecoder> decoder;
        int32 channels = 0;
        int32 totalFrames = 0;
        int32 fileRate = 0;
        // Frame to seek to before the next read; -1 for none.
        std::atomic<int32> pendingSeek{-1};
        // Ring frame the mix reads next (the mix's own).
        int32 readPosition = 0;
        // -1 while the file's end is not in the ring, else the ring frame just after it.
        std::atomic<int32> endMark{-1};
        // Set while a half holds decoded frames the mix may read.
        std::atomic<bool> ready[2] = {};
        std::unique_ptr<int16[]> ring;
        std::atomic<bool> stopped{false};
        // Set once the caller's reference is dropped (by ReleaseSound or StopAll), so that
        // it is never dropped twice; under the player's mutex.
        bool ownerReleased = false;
        // Made on the first resampled decode, kept (with their factor) for the sound's life.
        std::unique_ptr<StreamResampler> leftResampler, rightResampler;
        double resampleFactor = 0;
        std::unique_ptr<AudioRingBuffer> leftFIFO, rightFIFO;
        EndCallback endCallback;
        std::atomic<int32> references{1};
        AudioPlayer* owner = nullptr; // not owned
    };

    struct DecodeJob {
        Sound* sound; // holds no reference while queued
        int32 half;
    };

    AudioPlayer();
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // start is a fraction of the file's length (clamped to 0..1, NaN as 0). Null when no
    // decoder opens the file; the end callback is then destroyed without being called.
    Sound* Play(const char* path, float start, bool loop, EndCallback endCallback);
    // Drops the caller's reference; a sound that ended in the mix is closed and freed too.
    void ReleaseSound(Sound* sound);
    // Stops, finishes and retires every sound, playing or ended.
    void StopAll();
    void SetLooping(Sound* sound, bool loop);
    void SetPosition(Sound* sound, float fraction);
    bool IsPlaying(Sound* sound);
    // frames stereo frames (interleaved floats) set to the sum of the playing sounds; the
    // output rate is the device's.
    void Mix(float* block, int32 frames, int32 outputRate);

private:
    std::unique_ptr<AudioDecoder> openDecoder(const char* path);
    int32 readFrames(Sound* sound, int32 n, int16* destination);
    int32 decodeBlock(Sound* sound, int32 n, int16* destination);
    int32 resampleInto(Sound* sound, int32 n);
    void runDecodeJob(const DecodeJob& job);
    void queueJob(Sound* sound, int32 half);
    // Under fMutex: closes the decoder, calls the end callback of a playing sound, and takes
    // it out of the lists.
    void finishSound(Sound* sound);
    void retire(Sound* sound);
    void freeRetired();
    bool mixSound(Sound* sound, float* block, int32 frames);
    bool contains(const std::vector<Sound*>& list, const Sound* sound) const;

    // Guards the lists and the order of a sound's stop, finish and retirement; held by Mix
    // for a whole block, so end callbacks run under it (it is recursive for them).
    std::recursive_mutex fMutex;
    std::vector<Sound*> fPlaying;
    // Sounds the mix saw end, waiting for their owner's ReleaseSound (or StopAll).
    std::vector<Sound*> fEnded;
    // Sounds without references, freed by the next ReleaseSound or StopAll.
    std::vector<Sound*> fRetired;
    std::vector<Sound*> fEndedThisBlock;
    std::atomic<int32> fOutputRate{0};
    // The scratch buffers of decoding are shared by all decodes: Play's on the caller's
    // thread and the decode thread's take turns under fScratchLock.
    std::mutex fScratchLock;
    std::vector<int16> fDecodeScratch;
    std::vector<float> fLeftScratch, fRightScratch;
    ProcessorThread<DecodeJob> fDecodeThread;
};
