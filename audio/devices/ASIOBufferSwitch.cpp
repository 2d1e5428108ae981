// The host side of a running driver: its buffer switches, rate changes and messages.
#include <algorithm>

#include "audio/devices/ASIOSamples.h"
#include "audio/devices/ASIOState.h"
#include "core/PLooper.h"

// Moves one half-buffer of audio per driver switch between the driver's sample types and the
// renderer's float arrays. ASIOBufferSwitch and ASIOBufferSwitchDirect both end in
// ASIOBufferSwitchTimeInfo, which converts the inputs, runs the callback, converts the outputs and
// then advances the sample counter. All of it works on the one ASIOState, whose channel lists and
// float arrays must be complete before enabled is set. Rate changes and driver requests touch no
// buffers: they are posted to the window for the application to handle.
ASIOState& ASIOState::Get()
{
    static ASIOState state;
    return state;
}

void ASIOState::FreeChannelBuffers()
{
    switchFrames = 0;
    bufferInfos.clear();
    channelInfos.clear();
    inputFloats.clear();
    outputFloats.clear();
    inputArrays.clear();
    outputArrays.clear();
}

// Sizes the arrays from switchFrames and the channel counts, so these must be set first. The raw
// pointers are collected only once the vectors are complete, and any later resize must rebuild
// them.
void ASIOState::AllocateFloatBuffers()
{
    const size_t frames = size_t(std::max(switchFrames, kMinimumFloatFrames));
    inputFloats.assign(size_t(std::max(inputCount, kFloatArrays)), std::vector<float>(frames, 0.0f));
    outputFloats.assign(size_t(std::max(outputCount, kFloatArrays)), std::vector<float>(frames, 0.0f));
    inputArrays.clear();
    outputArrays.clear();
    for (auto& array : inputFloats)
        inputArrays.push_back(array.data());
    for (auto& array : outputFloats)
        outputArrays.push_back(array.data());
}

namespace {

void postToWindow(uint32 what)
{
    if (PLooper* window = ASIOState::Get().window)
        window->PostWhat(what);
}

// The -1 matches no conversion case: such an input is read as silence, and such an output buffer
// is left untouched.
int32 sampleTypeOf(const ASIOState& state, size_t description)
{
    // A channel whose information could not be read has no known type.
    return description < state.channelInfos.size() ? state.channelInfos[description].type : -1;
}

} // namespace

void ASIOBufferSwitch(int32 halfIndex, bool processNow)
{
    ASIOState& state = ASIOState::Get();
    ASIOTime time;
    // If the position query fails, flags stays 0 and marks neither time field as valid.
    if (state.driver && state.driver->getSamplePosition(&time.samplePosition, &time.systemTime) == ASE_OK)
        time.flags = kSystemTimeValid | kSamplePositionValid;
    ASIOBufferSwitchTimeInfo(&time, halfIndex, processNow);
}

void ASIOBufferSwitchDirect(int32 halfIndex, bool processNow)
{
    ASIOBufferSwitchTimeInfo(nullptr, halfIndex, processNow);
}

ASIOTime* ASIOBufferSwitchTimeInfo(ASIOTime* time, int32 halfIndex, bool)
{
    ASIOState& state = ASIOState::Get();
    // The driver may already be switching before kASIOEnable or after kASIODisable; those switches
    // return without touching a buffer.
    if (!state.enabled.load() || halfIndex < 0 || halfIndex > 1)
        return time;
    const int32 frames = state.switchFrames;
    size_t input = 0;
    size_t output = 0;
    for (size_t i = 0; i < state.bufferInfos.size(); ++i) {
        const ASIOBufferInfo& buffer = state.bufferInfos[i];
        if (buffer.isInput)
            ASIOInputToFloat(sampleTypeOf(state, i), buffer.buffers[halfIndex], state.inputArrays[input++], frames);
    }
    // Loaded once, so that the pointer tested is the pointer called. The output arrays still hold
    // the previous block here, so the callback must write every frame.
    if (ASIORendererCallback callback = state.callback.load()) {
        callback(state.inputArrays.data(), state.outputArrays.data(), state.inputCount, state.outputCount,
            frames, state.sampleCounter.load());
    }
    for (size_t i = 0; i < state.bufferInfos.size(); ++i) {
        const ASIOBufferInfo& buffer = state.bufferInfos[i];
        if (!buffer.isInput)
            ASIOFloatToOutput(sampleTypeOf(state, i), state.outputArrays[output++], buffer.buffers[halfIndex], frames);
    }
    // Tells the driver that the output half is filled, so it has to follow the conversion loop.
    if (state.outputReady)
        state.driver->outputReady();
    state.sampleCounter.fetch_add(frames);
    return time;
}

void ASIOSampleRateDidChange(double)
{
    postToWindow(kASIOSampleRateChangeMessage);
}

int32 ASIOMessage(int32 selector, int32 value, void*, double*)
{
    switch (selector) {
    case 1: // is the selector supported?
        return value >= 2 && value <= 7 ? 1 : 0;
    case 2: // engine version
        return 2;
    case 3: // reset request
        // Set before posting, so that whoever receives the message already finds the flag set.
        ASIOState::Get().resetRequested.store(true);
        postToWindow(kASIOResetRequestMessage);
        return 1;
    case 4: // buffer size change
        postToWindow(kASIOBufferSizeChangeMessage);
        return 1;
    case 5: // resync request
    case 6: // latencies changed
    case 7: // supports time information
        return 1;
    default:
        return 0;
    }
}
