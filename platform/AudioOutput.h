// Audio output devices: the lists of output and capture devices with their formats, and one
// stream opened by device for interleaved 16-bit stereo that a fill function feeds on the
// device's own thread. The system back-end is SDL2's audio; tests install a manual one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct AudioDeviceInfo {
    std::string name;
    // 0 where the device does not tell.
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
};

// What opening a stream answers. A stream opened with one of the buffer faults exists and
// plays; its first buffer could not be handed over. The exclusive-mode refusals and the
// buffer faults arise only on back-ends that give exclusive access (SDL gives none).
enum class AudioStreamStatus : int32_t {
    Ok,
    Failed,
    ExclusiveRefused,
    DeviceInUse,
    BufferNotAligned,
    BufferError,
    BufferTooLarge,
    BufferSizeError,
};

// Fills frames of interleaved 16-bit stereo (2 x frames samples).
using AudioFillFunction = std::function<void(int16_t* samples, int32_t frames)>;
// Called once when the device has gone away.
using AudioLostFunction = std::function<void()>;

struct AudioStreamRequest {
    // Index into the output list; -1 the system's default output.
    int32_t device = -1;
    int32_t sampleRate = 48000;
    int32_t bufferFrames = 480;
    bool exclusive = false;
    // Run on the device's thread only, never after the stream is destroyed.
    AudioFillFunction fill;
    // Run on the device's thread (or the caller of a test back-end); it must not destroy
    // the stream.
    AudioLostFunction lost;
};

// An open stream: it plays (the fill function is called) from the moment it is opened until
// Pause or its destruction. The stream takes the request's format as it is and the back-end
// converts to what the device takes.
class AudioOutputStream {
public:
    virtual ~AudioOutputStream() = default;

    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual int32_t SampleRate() const = 0;
    // Frames handed to each fill call.
    virtual int32_t BufferFrames() const = 0;
};

// Thread-safe: every operation may be called from any thread. Destroying a stream waits for
// its fill function to return, so it must not be done from the fill or lost function.
class AudioOutputBackend {
public:
    // Larger buffers are cut to this many frames.
    static constexpr int32_t kMaximumBufferFrames = 32768;

    virtual ~AudioOutputBackend() = default;

    virtual int32_t OutputCount() = 0;
    // index -1 describes the default output. False for an index without a device or a
    // device that cannot be asked.
    virtual bool OutputInfo(int32_t index, AudioDeviceInfo* info) = 0;
    virtual int32_t InputCount() = 0;
    virtual bool InputInfo(int32_t index, AudioDeviceInfo* info) = 0;
    // Whether the output plays this PCM format without conversion.
    virtual bool TakesFormat(int32_t output, int32_t sampleRate, int32_t channels,
        int32_t bitsPerSample) = 0;
    // The stream in *stream unless the status is Failed or one of the refusals.
    virtual AudioStreamStatus Open(const AudioStreamRequest& request,
        std::unique_ptr<AudioOutputStream>* stream) = 0;
    // The reason of the last failure, for people.
    virtual std::string LastError() = 0;
    // Stops what the back-end keeps running between calls (SDL's audio subsystem and its
    // thread watching for devices) while no stream is open; the next call starts it again.
    // The audio renderer calls it when it goes, so that no thread of it outlives the audio.
    virtual void Release() {}
};

// The back-end in use: SDL's unless a test installed its own.
AudioOutputBackend& AudioOutput();
// Not owned; null restores SDL's. Set before any audio object is made.
void SetAudioOutput(AudioOutputBackend* backend);

} // namespace platform
