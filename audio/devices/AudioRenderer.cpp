// The renderer's life, its render thread, gain, peaks and mix hook.
#include "audio/devices/AudioRenderer.h"

#include <cmath>

#include "audio/devices/ASIOControl.h"
#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/devices/CSoundOut.h"
#include "audio/devices/WASAPIOutput.h"
#include "audio/midi/RTSequencer.h"
#include "core/PMutex.h"
#include "core/PThread.h"
#include "platform/AudioOutput.h"
#include "music/song/RendererSampleRate.h"

namespace {

std::atomic<AudioRenderer*> gRenderer{nullptr};

constexpr int32 kRenderPriority = 120;
constexpr int32 kStereoFloatBytes = 8;

void raise(std::atomic<float>& peak, float value)
{
    float current = peak.load(std::memory_order_relaxed);
    while (value > current && !peak.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

} // namespace

AudioRenderer::AudioRenderer()
    : fMME(std::make_unique<CSoundOut>(16)),
      fWASAPI(std::make_unique<WASAPIOutput>()),
      fRing(std::make_unique<AudioRingBuffer>(kRingFrames, kRingMaximumFrames, kStereoFloatBytes))
{
    // The songs' tick conversions follow the current renderer from the start, not a rate an
    // earlier renderer's device left behind.
    gRenderer.store(this);
    SetRendererSampleRate(fSampleRate.load());
    fRenderThread = std::make_unique<PThread>("AudioRenderer", &AudioRenderer::RenderThread, kRenderPriority, this);
    fRenderThread->Resume();
}

AudioRenderer::~AudioRenderer()
{
    fQuit.store(true);
    if (!fShutDown.load()) {
        std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
        stopAndReleaseLocked();
    }
    // The devices are closed: no callback signals any more.
    fRenderSemaphore.Release(1);
    uint32 exitCode = 0;
    fRenderThread->WaitForExit(&exitCode);
    detachSequencer();
    AudioRenderer* self = this;
    if (gRenderer.compare_exchange_strong(self, nullptr))
        SetRendererSampleRate(kDefaultRendererSampleRate);
    // The devices are gone: the back-end's own threads go too.
    platform::AudioOutput().Release();
}

AudioRenderer* AudioRenderer::Current()
{
    return gRenderer.load();
}

void AudioRenderer::SetMixer(AudioMixer* mixer)
{
    detachSequencer();
    fMixer.store(mixer);
    fSequencer = mixer != nullptr ? mixer->Sequencer() : nullptr;
    if (fSequencer != nullptr) {
        fSequencer->SetClock(FramesPlayedClock());
        fSequencer->SetSampleRatePointer(SampleRatePointer());
    }
}

void AudioRenderer::detachSequencer()
{
    // The sequencer's dispatch thread reads the clock and rate: they must not outlive us there.
    if (fSequencer != nullptr) {
        fSequencer->SetClock(nullptr);
        fSequencer->SetSampleRatePointer(nullptr);
    }
}

void AudioRenderer::SetSequencer(RTSequencer* sequencer)
{
    fSequencer = sequencer;
}

int64 AudioRenderer::AttachWindow(PLooper* window)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    fWindow = window;
    fHasASIODrivers = false;
    ASIOControl(kASIOInstallCallback, reinterpret_cast<int64>(&AudioRenderer::ASIOOutputCallback), window);
    fASIODriverCount = int32(ASIOControl(kASIODriverCount, 0, nullptr));
    fHasASIODrivers = fASIODriverCount > 0;
    return fASIODriverCount;
}

void AudioRenderer::SetMixHook(MixHook hook, void* data)
{
    AudioMixer* mixer = fMixer.load();
    PMutexLocker lock(mixer != nullptr ? &mixer->EngineLock() : nullptr);
    fMixHook = hook;
    fMixHookData = data;
}

void AudioRenderer::ClearMixHook()
{
    // Once this returns the hook runs no more: its data may go.
    SetMixHook(nullptr, nullptr);
}

void AudioRenderer::RunMixHook(int64 position, int32 frames, float* stereo)
{
    if (fMixHook != nullptr)
        fMixHook(position, frames, stereo, fMixHookData);
}

void AudioRenderer::SetGain(float gain)
{
    if (std::isnan(gain) || gain < 0.0001f)
        gain = 0.0001f;
    else if (gain > 2.0f)
        gain = 2.0f;
    fGain.store(gain);
}

void AudioRenderer::RaisePeaks(float left, float right)
{
    raise(fPeakLeft, left);
    raise(fPeakRight, right);
}

void AudioRenderer::TakePeaks(float* left, float* right)
{
    *left = fPeakLeft.exchange(0.0f);
    *right = fPeakRight.exchange(0.0f);
}

uint32 AudioRenderer::RenderThread(void* data)
{
    auto* self = static_cast<AudioRenderer*>(data);
    SetThreadName("audiorenderer");
    while (true) {
        self->fRenderSemaphore.Acquire();
        if (self->fQuit.load())
            break;
        self->renderOneBlock();
    }
    return 0;
}

void AudioRenderer::renderOneBlock()
{
    std::lock_guard<std::mutex> lock(fRenderLock);
    // A signal left over from a device that has been stopped renders nothing.
    if (!fOutputOpen.load())
        return;
    const int64 b = fBlockFrames.load();
    const int64 c = fFramesPlayed.load();
    const int64 p = fLastRenderPosition;
    // Up to four blocks behind, the positions advance by one block each; further behind,
    // or ahead, they jump to the device clock.
    const int64 position = (c == p + 2 * b || c == p + 3 * b || c == p + 4 * b) ? p + b : c;
    fLastRenderPosition = position;
    if (AudioMixer* mixer = fMixer.load())
        mixer->Render(fRing.get(), position, int32(b));
}
