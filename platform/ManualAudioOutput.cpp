// The scripted audio back-end of the tests.
#include "platform/ManualAudioOutput.h"

#include <algorithm>

namespace platform {

// Plays the part of an audio device with scripted answers and no thread of its own. Open logs the
// request, picks a status and, unless that is a refusal, hands the caller a stream while keeping a
// raw pointer to it in opening order. Pump and LoseDevice then act on the newest of those streams,
// calling the functions in its request on the caller's thread. Streams take the back-end's
// recursive mutex to change their state and remove themselves when destroyed, so the back-end must
// outlive them.
class ManualAudioStream final : public AudioOutputStream {
public:
    ManualAudioStream(ManualAudioOutput* backend, const AudioStreamRequest& request)
        : fBackend(backend), fRequest(request)
    {
    }
    ~ManualAudioStream() override { fBackend->forget(this); }

    void Pause() override
    {
        std::lock_guard<std::recursive_mutex> lock(fBackend->fMutex);
        paused = true;
    }
    void Resume() override
    {
        std::lock_guard<std::recursive_mutex> lock(fBackend->fMutex);
        paused = false;
    }
    int32_t SampleRate() const override { return fRequest.sampleRate; }
    int32_t BufferFrames() const override
    {
        // A request for 0 or fewer frames becomes 1, so Pump's default size is at least one frame.
        return std::clamp(fRequest.bufferFrames, 1, AudioOutputBackend::kMaximumBufferFrames);
    }

    const AudioStreamRequest& Request() const { return fRequest; }

    // Under the backend's mutex.
    bool paused = false;
    // Set by LoseDevice and not cleared again; Resume leaves a lost stream silent.
    bool lost = false;

private:
    ManualAudioOutput* fBackend; // not owned; outlives its streams
    AudioStreamRequest fRequest;
};

ManualAudioOutput::ManualAudioOutput()
{
    fOutputs.push_back(AudioDeviceInfo{"Test Speakers", 48000, 2, 16});
}

ManualAudioOutput::~ManualAudioOutput() = default;

void ManualAudioOutput::SetOutputs(std::vector<AudioDeviceInfo> outputs)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fOutputs = std::move(outputs);
}

void ManualAudioOutput::SetInputs(std::vector<AudioDeviceInfo> inputs)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fInputs = std::move(inputs);
}

void ManualAudioOutput::SetUnreadableOutput(int32_t index)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fUnreadable = index;
}

void ManualAudioOutput::SetFormatFilter(FormatFilter filter)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fFilter = std::move(filter);
}

void ManualAudioOutput::ScriptOpenStatuses(std::vector<AudioStreamStatus> statuses)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fScripted = std::move(statuses);
    // Open takes from the back, so the reversed list yields the statuses in the order given.
    std::reverse(fScripted.begin(), fScripted.end());
}

std::vector<AudioStreamRequest> ManualAudioOutput::Requests()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return fRequests;
}

int32_t ManualAudioOutput::OpenStreamCount()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return int32_t(fStreams.size());
}

bool ManualAudioOutput::IsPlaying()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    ManualAudioStream* stream = newestLocked();
    return stream != nullptr && !stream->paused && !stream->lost;
}

std::vector<int16_t> ManualAudioOutput::Pump(int32_t callbacks, int32_t frames)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    std::vector<int16_t> written;
    for (int32_t i = 0; i < callbacks; ++i) {
        // Looked up anew for each callback, since a fill function may pause the stream or open a
        // newer one.
        ManualAudioStream* stream = newestLocked();
        if (stream == nullptr || stream->paused || stream->lost || !stream->Request().fill)
            break;
        const int32_t n = frames > 0 ? frames : stream->BufferFrames();
        const size_t start = written.size();
        // Two samples per frame: 3 callbacks of 256 frames answer 1536. The 0x5A5A pattern stays
        // wherever the fill function writes nothing, which tells an untouched sample from written
        // silence.
        written.resize(start + size_t(n) * 2, int16_t(0x5A5A));
        stream->Request().fill(written.data() + start, n);
    }
    return written;
}

void ManualAudioOutput::LoseDevice()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    ManualAudioStream* stream = newestLocked();
    if (stream == nullptr || stream->lost)
        return;
    // Marked before the call, so the lost function already sees this stream as not playing, and a
    // nested LoseDevice does not run it twice.
    stream->lost = true;
    if (stream->Request().lost)
        stream->Request().lost();
}

int32_t ManualAudioOutput::OutputCount()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return int32_t(fOutputs.size());
}

bool ManualAudioOutput::OutputInfo(int32_t index, AudioDeviceInfo* info)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    // The unreadable index is compared before -1 is mapped to entry 0, so refusing -1 leaves index
    // 0 readable, and the other way round.
    if (fOutputs.empty() || index >= int32_t(fOutputs.size()) || index < -1 || index == fUnreadable)
        return false;
    *info = fOutputs[size_t(std::max(index, 0))];
    return true;
}

int32_t ManualAudioOutput::InputCount()
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return int32_t(fInputs.size());
}

bool ManualAudioOutput::InputInfo(int32_t index, AudioDeviceInfo* info)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (fInputs.empty() || index >= int32_t(fInputs.size()) || index < -1)
        return false;
    *info = fInputs[size_t(std::max(index, 0))];
    return true;
}

bool ManualAudioOutput::TakesFormat(int32_t output, int32_t sampleRate, int32_t channels, int32_t bitsPerSample)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (output < -1 || output >= int32_t(fOutputs.size()))
        return false;
    // The filter gets the index as asked, with -1 not mapped to 0.
    return !fFilter || fFilter(output, sampleRate, channels, bitsPerSample);
}

AudioStreamStatus ManualAudioOutput::Open(const AudioStreamRequest& request,
    std::unique_ptr<AudioOutputStream>* stream)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fRequests.push_back(request);
    AudioStreamStatus status = AudioStreamStatus::Ok;
    // A scripted status is used up even when the device index is out of range and turns the answer
    // into Failed.
    if (!fScripted.empty()) {
        status = fScripted.back();
        fScripted.pop_back();
    }
    if (request.device < -1 || request.device >= int32_t(fOutputs.size()))
        status = AudioStreamStatus::Failed;
    switch (status) {
    case AudioStreamStatus::Failed:
    case AudioStreamStatus::ExclusiveRefused:
    case AudioStreamStatus::DeviceInUse:
    case AudioStreamStatus::BufferNotAligned:
        return status;
    // Any other status, Ok included, opens a stream and is returned as it is.
    default:
        break;
    }
    auto opened = std::make_unique<ManualAudioStream>(this, request);
    fStreams.push_back(opened.get());
    *stream = std::move(opened);
    return status;
}

std::string ManualAudioOutput::LastError()
{
    return "refused by the test";
}

void ManualAudioOutput::forget(ManualAudioStream* stream)
{
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fStreams.erase(std::remove(fStreams.begin(), fStreams.end(), stream), fStreams.end());
}

// The caller holds fMutex. When the newest stream is destroyed, the one opened before it takes its
// place.
ManualAudioStream* ManualAudioOutput::newestLocked()
{
    return fStreams.empty() ? nullptr : fStreams.back();
}

} // namespace platform
