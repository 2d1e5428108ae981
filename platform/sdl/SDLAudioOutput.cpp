// The system's audio output on SDL2: SDL's audio thread is the device thread, and SDL
// converts the stream's 16-bit stereo to whatever the device takes.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/AudioOutput.h"

namespace platform {

namespace {

constexpr int32_t kFrameBytes = 4;

// The open device and its request; the callback reads them on SDL's audio thread, which
// SDL joins before SDL_CloseAudioDevice returns. An open stream counts in its back-end's
// open streams until it goes.
class SDLAudioStream final : public AudioOutputStream {
public:
    SDLAudioStream(const AudioStreamRequest& request, std::atomic<int32_t>& openStreams)
        : fRequest(request), fOpenStreams(openStreams)
    {
    }
    ~SDLAudioStream() override
    {
        if (fDevice == 0)
            return;
        SDL_CloseAudioDevice(fDevice);
        fOpenStreams.fetch_sub(1);
    }

    bool Open(const char* deviceName, std::string* error)
    {
        SDL_AudioSpec desired{};
        desired.freq = fRequest.sampleRate;
        desired.format = AUDIO_S16SYS;
        desired.channels = 2;
        desired.samples = Uint16(std::clamp(fRequest.bufferFrames, 1, AudioOutputBackend::kMaximumBufferFrames));
        desired.callback = &SDLAudioStream::fill;
        desired.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts, so every callback gets the frames asked for.
        fDevice = SDL_OpenAudioDevice(deviceName, 0, &desired, &obtained, 0);
        if (fDevice == 0) {
            *error = SDL_GetError();
            return false;
        }
        fOpenStreams.fetch_add(1);
        fBufferFrames = obtained.samples;
        // SDL opens paused and writes silence without calling back until now.
        SDL_PauseAudioDevice(fDevice, 0);
        return true;
    }

    void Pause() override { SDL_PauseAudioDevice(fDevice, 1); }
    void Resume() override { SDL_PauseAudioDevice(fDevice, 0); }
    int32_t SampleRate() const override { return fRequest.sampleRate; }
    int32_t BufferFrames() const override { return fBufferFrames; }

private:
    static void SDLCALL fill(void* data, Uint8* stream, int length)
    {
        auto* self = static_cast<SDLAudioStream*>(data);
        // SDL keeps calling a vanished device's callback to pace silence; only its status
        // tells that the device went away.
        if (!self->fLost && SDL_GetAudioDeviceStatus(self->fDevice) == SDL_AUDIO_STOPPED) {
            self->fLost = true;
            if (self->fRequest.lost)
                self->fRequest.lost();
        }
        if (self->fLost || !self->fRequest.fill) {
            SDL_memset(stream, 0, size_t(length));
            return;
        }
        self->fRequest.fill(reinterpret_cast<int16_t*>(stream), length / kFrameBytes);
    }

    AudioStreamRequest fRequest;
    std::atomic<int32_t>& fOpenStreams;
    SDL_AudioDeviceID fDevice = 0;
    int32_t fBufferFrames = 0;
    bool fLost = false; // the audio thread's
};

int32_t bitsOf(SDL_AudioFormat format)
{
    return SDL_AUDIO_BITSIZE(format);
}

// Thread-safe: fMutex guards the subsystem's start and stop and the error text, and serialises
// the device calls (SDL's device list is rebuilt by them); the open streams count atomically.
class SDLAudioBackend final : public AudioOutputBackend {
public:
    int32_t OutputCount() override { return deviceCount(0); }
    int32_t InputCount() override { return deviceCount(1); }
    bool OutputInfo(int32_t index, AudioDeviceInfo* info) override { return deviceInfo(index, 0, info); }
    bool InputInfo(int32_t index, AudioDeviceInfo* info) override { return deviceInfo(index, 1, info); }

    bool TakesFormat(int32_t output, int32_t sampleRate, int32_t channels, int32_t bitsPerSample) override
    {
        AudioDeviceInfo info;
        if (!OutputInfo(output, &info) || sampleRate < 1 || channels < 1 || channels > 8)
            return false;
        if (bitsPerSample != 16 && bitsPerSample != 32)
            return false;
        // A device that does not tell its rate is taken to play any.
        return info.sampleRate == 0 || info.sampleRate == sampleRate;
    }

    AudioStreamStatus Open(const AudioStreamRequest& request,
        std::unique_ptr<AudioOutputStream>* stream) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!startLocked())
            return AudioStreamStatus::Failed;
        std::string name;
        if (request.device >= 0) {
            const char* listed = SDL_GetAudioDeviceName(request.device, 0);
            if (listed == nullptr) {
                fError = SDL_GetError();
                return AudioStreamStatus::Failed;
            }
            name = listed;
        }
        auto opened = std::make_unique<SDLAudioStream>(request, fOpenStreams);
        if (!opened->Open(request.device >= 0 ? name.c_str() : nullptr, &fError))
            return AudioStreamStatus::Failed;
        *stream = std::move(opened);
        return AudioStreamStatus::Ok;
    }

    std::string LastError() override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fError;
    }

    void Release() override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!fStarted || fOpenStreams.load() > 0)
            return;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fStarted = false;
    }

private:
    bool startLocked()
    {
        if (fStarted)
            return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            fError = SDL_GetError();
            return false;
        }
        fStarted = true;
        return true;
    }

    int32_t deviceCount(int capture)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!startLocked())
            return 0;
        return std::max(0, SDL_GetNumAudioDevices(capture));
    }

    bool deviceInfo(int32_t index, int capture, AudioDeviceInfo* info)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!startLocked())
            return false;
        SDL_AudioSpec spec{};
        if (index < 0) {
            char* name = nullptr;
            if (SDL_GetDefaultAudioInfo(&name, &spec, capture) != 0) {
                // Drivers that cannot name their default still play to it.
                info->name = capture ? "Default input" : "Default output";
                info->sampleRate = info->channels = info->bitsPerSample = 0;
                return true;
            }
            info->name = name;
            SDL_free(name);
        } else {
            const char* name = SDL_GetAudioDeviceName(index, capture);
            if (name == nullptr) {
                fError = SDL_GetError();
                return false;
            }
            info->name = name;
            if (SDL_GetAudioDeviceSpec(index, capture, &spec) != 0)
                spec = SDL_AudioSpec{};
        }
        info->sampleRate = spec.freq;
        info->channels = spec.channels;
        info->bitsPerSample = spec.format != 0 ? bitsOf(spec.format) : 0;
        return true;
    }

    std::mutex fMutex;
    bool fStarted = false;
    std::atomic<int32_t> fOpenStreams{0};
    std::string fError;
};

std::mutex gBackendMutex;
AudioOutputBackend* gInstalled = nullptr; // not owned

} // namespace

AudioOutputBackend& AudioOutput()
{
    static SDLAudioBackend system;
    std::lock_guard<std::mutex> lock(gBackendMutex);
    return gInstalled != nullptr ? *gInstalled : system;
}

void SetAudioOutput(AudioOutputBackend* backend)
{
    std::lock_guard<std::mutex> lock(gBackendMutex);
    gInstalled = backend;
}

} // namespace platform
