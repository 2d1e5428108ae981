// PlimoApp's audio engine: the renderer, mixer and player it owns, starting and stopping
// the output from the audio preferences, the mix hook that adds the file preview or the
// test tone to every block, the "peak_renderer" thread of the level meter and the
// General MIDI soundfont of the MIDI previews.
#include "app/PlimoApp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/devices/HostApiTexts.h"
#include "audio/midi/SoundfontSynth.h"
#include "core/AsyncJob.h"
#include "core/PThread.h"
#include "core/SystemTime.h"
#include "extract/AudioPlayer.h"
#include "files/SmallFileUtilities.h"
#include "music/instruments/InstrumentDB.h"
#include "ui/platform/MessageBox.h"
#include "ui/widgets/UILevelMeter.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The largest block an ASIO device sets up; longer blocks are mixed in pieces of this.
constexpr int32 kScratchFrames = 12000;
constexpr int32 kRampFrames = 64;
constexpr double kToneAmplitude = 0.25;
// 2 pi x 440 Hz.
constexpr double kTonePhasePerSecond = 2764.601535159018;
constexpr int32 kDefaultSynthRate = 48000;
constexpr int64 kPeakInterval = 50000;
constexpr int32 kPeakThreadPriority = 7;
constexpr status_t kNoInstrumentInList = status_t(0x8000000E);
constexpr status_t kInstrumentCheckFailed = status_t(0x80000010);

// The render thread's own: the preview's scratch block and the tone's phase, which carries
// on across blocks and switches and is never wrapped.
float sScratch[2 * kScratchFrames];
double sTonePhase = 0;

std::atomic<PlimoApp::InstrumentListGenerator> sInstrumentListGenerator{nullptr};

float nextToneSample(double phaseStep)
{
    const auto sample = float(std::sin(sTonePhase) * kToneAmplitude);
    sTonePhase += phaseStep;
    return sample;
}

PString fileNameOf(const PString& path)
{
    const char* slash = std::strrchr(path.String(), '/');
    return PString(slash != nullptr ? slash + 1 : path.String());
}

} // namespace

void RendererNoteHook(PlimoApp*, Instrument*)
{
}

void PlimoApp::SetInstrumentListGenerator(InstrumentListGenerator generator)
{
    sInstrumentListGenerator.store(generator);
}

void PlimoApp::startAudioObjects()
{
    if (fRenderer != nullptr)
        return;
    fMixer = new AudioMixer();
    fPlayer.store(new AudioPlayer());
    fRenderer = new AudioRenderer();
    fRenderer->SetMixer(fMixer);
    fRenderer->SetNoteHook([](void* application, Instrument* instrument) {
        RendererNoteHook(static_cast<PlimoApp*>(application), instrument);
    }, this);
    fMixer->SetRenderer(fRenderer);
}

// The hook goes and the output stops before the player, which the render thread calls
// through the hook, is deleted.
void PlimoApp::stopAudioObjects()
{
    if (fRenderer == nullptr)
        return;
    fRenderer->ClearMixHook();
    fRenderer->Stop();
    delete fPlayer.exchange(nullptr);
    fMixer->DeleteAllSources();
    fRenderer->SetMixer(nullptr);
    delete fMixer;
    fMixer = nullptr;
    delete fRenderer;
    fRenderer = nullptr;
}

void PlimoApp::SetAudioDevice()
{
    if (fRenderer == nullptr || fRenderer->IsRunning())
        return;
    PString& hostApi = fPreferences.hostapi;
    // An empty choice never starts ASIO.
    if (hostApi.IsEmpty() && fRenderer->HostApiCount() == 4)
        hostApi.SetTo("Windows MME");
    if (hostApi.IsEmpty()) {
        const char* first = fRenderer->HostApiName(0);
        hostApi.SetTo(first != nullptr ? first : "");
    }
    const int32 requestedRate = fPreferences.audiosamplerate;
    SoundfontSynth* synth = SoundfontSynth::Instance(fSynthGain, fSynthReverb != 0,
        fSynthChorus != 0, nullptr, requestedRate != 0 ? requestedRate : kDefaultSynthRate);
    PString reportedDevice;
    if (fRenderer->SetDevice(hostApi.String(), fPreferences.audiodevice.String(), requestedRate,
            fPreferences.millisecs, fPreferences.asioChannelSelection, false, &reportedDevice)
        != 0) {
        PString text = PString::Format(
            "Could not set '%s' audio device '%s'. Please select a working device.\n",
            ShownHostApiName(hostApi.String()), reportedDevice.String());
        ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "Audio error", text.String());
        return;
    }
    fRenderer->GetCurrentDevice(&hostApi, &fPreferences.audiodevice);
    synth->SetSampleRate(fRenderer->SampleRate());
    fRenderer->SetMixHook(&PlimoApp::MixHook, this);
    fRenderer->Start();
    // The player resamples its files to the rate it is told.
    if (AudioPlayer* player = fPlayer.load())
        player->Mix(nullptr, 0, fRenderer->SampleRate());
    if (fPeakThread == nullptr) {
        fPeakThreadStop.store(false);
        fPeakThread = std::make_unique<PThread>("peak_renderer", &PlimoApp::peakRendererThread,
            kPeakThreadPriority, this);
        fPeakThread->Resume();
    }
    postAudioPageRefresh([this]() { AudioEngineStatus(); });
}

void PlimoApp::StopAudioEngine()
{
    if (fRenderer == nullptr || !fRenderer->IsActive())
        return;
    fTestToneBefore.store(false);
    fRenderer->Stop();
    fRenderer->RingBuffer()->Reset();
    fRenderer->ClearMixHook();
}

bool PlimoApp::IsAudioEngineRunning() const
{
    return fRenderer != nullptr && fRenderer->IsActive() && fRenderer->IsRunning();
}

void PlimoApp::StopAllSongs()
{
    if (fMixer == nullptr)
        return;
    for (int32 i = 0; i < fMixer->CountSources(); ++i)
        fMixer->StopSourceAt(i);
    fMixer->DeleteAllSources();
}

void PlimoApp::SetMasterGain(float gain)
{
    if (fRenderer != nullptr)
        fRenderer->SetGain(gain);
}

float PlimoApp::MasterGain() const
{
    return fRenderer != nullptr ? fRenderer->Gain() : 1.0f;
}

void PlimoApp::AudioDeviceChanged(uint32 what)
{
    fPreferences.millisecs = 0;
    fPreferences.audiosamplerate = 0;
    if (fRenderer == nullptr)
        return;
    fRenderer->SetupASIO(0, 0);
    if (what == 2013 && SoundfontSynth::HasInstance()) {
        SoundfontSynth* synth = SoundfontSynth::Instance(fSynthGain, fSynthReverb != 0,
            fSynthChorus != 0, nullptr, fRenderer->SampleRate());
        if (synth->SampleRate() != fRenderer->SampleRate())
            synth->SetSampleRate(fRenderer->SampleRate());
    }
    refreshAudioMenusAfterDeviceChange();
}

// On the render thread under the mixer's lock. The renderer's block length and the frames
// handed here can differ: the frames handed are mixed, in pieces the scratch block holds.
void PlimoApp::MixHook(int64, int32 frames, float* block, void* application)
{
    auto* self = static_cast<PlimoApp*>(application);
    AudioRenderer* renderer = self->fRenderer;
    if (renderer == nullptr || block == nullptr)
        return;
    const int32 rate = renderer->SampleRate();
    const float gain = renderer->Gain();
    for (int32 done = 0; done < frames; done += kScratchFrames)
        self->mixChunk(block + 2 * int64(done), std::min(frames - done, kScratchFrames), rate, gain);
}

void PlimoApp::mixChunk(float* block, int32 frames, int32 rate, float gain)
{
    if (AudioPlayer* player = fPlayer.load())
        player->Mix(sScratch, frames, rate);
    else
        std::fill(sScratch, sScratch + 2 * frames, 0.0f);
    const double phaseStep = kTonePhasePerSecond / double(rate);
    const bool toneOn = fTestTone.load();
    const bool toneBefore = fTestToneBefore.load();
    if (toneOn) {
        for (int32 k = 0; k < frames; ++k)
            sScratch[2 * k] = sScratch[2 * k + 1] = nextToneSample(phaseStep);
        if (!toneBefore) {
            for (int32 k = 0; k < std::min(frames, kRampFrames); ++k) {
                sScratch[2 * k] *= float(k) / kRampFrames;
                sScratch[2 * k + 1] *= float(k) / kRampFrames;
            }
        }
    } else if (toneBefore) {
        for (int32 k = 0; k < std::min(frames, kRampFrames); ++k) {
            const float sample = nextToneSample(phaseStep) * float(kRampFrames - 1 - k) / kRampFrames;
            sScratch[2 * k] = sScratch[2 * k + 1] = sample;
        }
    }
    fTestToneBefore.store(toneOn);
    float peaks[2] = {0, 0};
    for (int32 i = 0; i < 2 * frames; ++i) {
        const float sample = gain == 1.0f ? sScratch[i] : sScratch[i] * gain;
        peaks[i & 1] = std::max(peaks[i & 1], sample);
        block[i] += std::clamp(sample, -1.0f, 1.0f);
    }
    fRenderer->RaisePeaks(peaks[0], peaks[1]);
}

uint32 PlimoApp::peakRendererThread(void* application)
{
    auto* self = static_cast<PlimoApp*>(application);
    while (!self->fPeakThreadStop.load()) {
        Snooze(kPeakInterval);
        if (self->fPeakThreadStop.load())
            break;
        self->postPeaks();
    }
    return 0;
}

// The peaks go to the meter's window, which adds them while its page is attached: this
// thread never takes a window's lock. The window is looked for among the open ones under
// the list lock, so it cannot be gone while the peaks are posted to it.
void PlimoApp::postPeaks()
{
    float left = 0;
    float right = 0;
    fRenderer->TakePeaks(&left, &right);
    UILevelMeter* meter = fLevelMeter.load();
    if (meter == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    UIWindowBase* window = fLevelMeterWindow.load();
    if (std::find(fWindows.begin(), fWindows.end(), window) == fWindows.end())
        return;
    window->PostLambda([this, window, meter, left, right] {
        // The looper's own lock is not the window's, under which the main thread draws the
        // meter and the page that holds it goes.
        UIWindowLocker windowLocker(window, false);
        if (fLevelMeter.load() != meter)
            return;
        meter->AddPeaks(left, right);
        if (!meter->IsHidden())
            meter->Invalidate();
    });
}

void PlimoApp::SetLevelMeter(UILevelMeter* meter)
{
    fLevelMeterWindow.store(meter != nullptr ? meter->Window() : nullptr);
    fLevelMeter.store(meter);
}

void PlimoApp::stopPeakThread()
{
    if (fPeakThread == nullptr)
        return;
    fPeakThreadStop.store(true);
    uint32 exitCode = 0;
    fPeakThread->WaitForExit(&exitCode);
    fPeakThread.reset();
}

status_t PlimoApp::EnsureGMSoundfont()
{
    return ensureGMSoundfont(fPreferences.gmSoundfont);
}

void PlimoApp::ReplaceGMSoundfontInBackground(const PString& path, std::function<void(status_t)> done)
{
    fSoundfontLoads.fetch_add(1);
    const uint64 request = fSoundfontRequests.fetch_add(1) + 1;
    const status_t started = RunAsyncJob([this, path, request, done = std::move(done)] {
        // Jobs may take the lock in any order: one overtaken by a later request loads
        // nothing, or the path typed first could end up held.
        bool ran = false;
        status_t result = -1;
        {
            std::lock_guard<std::mutex> locker(fSoundfontLoadLock);
            if (fSoundfontRequests.load() == request) {
                UnloadGMSoundfont();
                result = ensureGMSoundfont(path);
                ran = true;
            }
        }
        // What a later request replaces goes untold: its page waits for that one.
        if (ran && done && fSoundfontRequests.load() == request)
            done(result);
        fSoundfontLoads.fetch_sub(1);
    });
    if (started != P_OK)
        fSoundfontLoads.fetch_sub(1);
}

status_t PlimoApp::ensureGMSoundfont(const PString& path)
{
    const int32 rate = fRenderer != nullptr ? fRenderer->SampleRate() : kDefaultSynthRate;
    SoundfontSynth* synth = SoundfontSynth::Instance(fSynthGain, fSynthReverb != 0,
        fSynthChorus != 0, nullptr, rate);
    const int32 id = synth->LoadSoundfont(path.String());
    if (id < 0)
        return -1;
    if (id == fGMSoundfontId)
        return 0;
    fGMSoundfontId = id;
    InstrumentListGenerator generate = sInstrumentListGenerator.load();
    if (generate == nullptr)
        return 0;
    const PString text = generate(id, path.String());
    const PString fileName = fileNameOf(path);
    const PString listName = PString::Format("%s.%s", path.String(), InstrumentDB::kExtension);
    InstrumentDB* library = InstrumentDB::Engine();
    if (library != nullptr) {
        library->Clear();
        library->LoadInternalFile(text.String(), listName.String(), InstrumentDB::kNamedListOptions);
    }
    const auto keepList = [&] {
        const PString keptName = PString::Format("%s.%s", fileName.String(), InstrumentDB::kExtension);
        WriteFileUnderDataRoot(keptName.String(), text.String(), text.Length());
    };
    if (library == nullptr || library->CountRecords() == 0) {
        keepList();
        return kNoInstrumentInList;
    }
    if (library->FindInstrument(fileName.String(), nullptr) != nullptr)
        return 0;
    keepList();
    return kInstrumentCheckFailed;
}

void PlimoApp::UnloadGMSoundfont()
{
    if (fGMSoundfontId < 0)
        return;
    SoundfontSynth::Instance(fSynthGain, fSynthReverb != 0, fSynthChorus != 0, nullptr,
        kDefaultSynthRate)
        ->UnloadSoundfont(fGMSoundfontId);
    fGMSoundfontId = -1;
}
