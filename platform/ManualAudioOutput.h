// ManualAudioOutput: an audio back-end for tests. Its device lists, refused formats, open
// statuses and device losses are scripted, and Pump runs the open stream's fill function on
// the caller's thread, so a test decides exactly when and how often the device asks.
#pragma once

#include <climits>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/AudioOutput.h"

namespace platform {

class ManualAudioStream;

// Thread-safe: fMutex (recursive, so a lost function may reopen at once) guards every field
// and is held while Pump and LoseDevice call into the stream, so destroying a stream waits
// for them, as with a real device thread.
class ManualAudioOutput final : public AudioOutputBackend {
public:
    // Answers whether an output takes a format (rate, channels, bits).
    using FormatFilter = std::function<bool(int32_t output, int32_t rate, int32_t channels, int32_t bits)>;

    ManualAudioOutput();
    ~ManualAudioOutput() override;

    void SetOutputs(std::vector<AudioDeviceInfo> outputs);
    void SetInputs(std::vector<AudioDeviceInfo> inputs);
    // OutputInfo fails for this index (-1 is the default output; an index of no device:
    // none fails).
    void SetUnreadableOutput(int32_t index);
    // Without a filter every format is taken.
    void SetFormatFilter(FormatFilter filter);
    // The next opens answer these statuses in turn, then Ok. A refused open makes no stream.
    void ScriptOpenStatuses(std::vector<AudioStreamStatus> statuses);

    // Every request Open was given, refused ones too.
    std::vector<AudioStreamRequest> Requests();
    int32_t OpenStreamCount();
    // The newest open stream is there and not paused.
    bool IsPlaying();
    // Runs the newest open stream's fill function callbacks times, each for frames (0: its
    // buffer frames), and answers every sample written. Nothing runs while it is paused,
    // lost or closed.
    std::vector<int16_t> Pump(int32_t callbacks, int32_t frames = 0);
    // The newest open stream's device goes away: its lost function runs here, once, and the
    // stream plays nothing from now on.
    void LoseDevice();

    int32_t OutputCount() override;
    bool OutputInfo(int32_t index, AudioDeviceInfo* info) override;
    int32_t InputCount() override;
    bool InputInfo(int32_t index, AudioDeviceInfo* info) override;
    bool TakesFormat(int32_t output, int32_t sampleRate, int32_t channels, int32_t bitsPerSample) override;
    AudioStreamStatus Open(const AudioStreamRequest& request,
        std::unique_ptr<AudioOutputStream>* stream) override;
    std::string LastError() override;

private:
    friend class ManualAudioStream;
    void forget(ManualAudioStream* stream);
    ManualAudioStream* newestLocked();

    std::recursive_mutex fMutex;
    std::vector<AudioDeviceInfo> fOutputs, fInputs;
    int32_t fUnreadable = INT32_MIN;
    FormatFilter fFilter;
    std::vector<AudioStreamStatus> fScripted;
    std::vector<AudioStreamRequest> fRequests;
    std::vector<ManualAudioStream*> fStreams; // not owned: each removes itself when destroyed
};

} // namespace platform
