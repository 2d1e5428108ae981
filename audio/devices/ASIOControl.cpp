// ASIOControl's commands and the opening and closing of a driver.
#include "audio/devices/ASIOControl.h"

#include <algorithm>
#include <cstring>

#include "audio/devices/ASIOState.h"
#include "ui/platform/MessageBox.h"

namespace {

// Turns numbered commands into the life of one driver: open, enable, disable, close. The callback
// and channel masks are stored in ASIOState first, because opening builds the buffers from those
// masks and then starts the driver. Switches carry audio only after kASIOEnable. The anonymous
// helpers close the driver and answer queries, while ASIOCreateBuffers links the selected channels
// to the driver's buffers and the renderer's float arrays.
constexpr int32 kDriverNameBytes = 128;

void showBox(const char* title, const char* text)
{
    ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, title, text);
}

int32 bitCount(uint32 mask)
{
    return int32(__builtin_popcount(mask));
}

// Cuts the text to fit and always terminates it: 40 characters into 32 bytes keep the first 31.
// The capacity must be at least 1, since capacity - 1 would wrap at 0.
void copyText(const char* text, char* out, size_t capacity)
{
    const size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// Has static lifetime because the driver is given its address and may call through it long after
// createBuffers returns.
ASIOCallbacks gCallbacks = {&ASIOBufferSwitch, &ASIOSampleRateDidChange, &ASIOMessage,
    &ASIOBufferSwitchTimeInfo};

// The order matters: stop returns only after the last switch has ended, so the buffers and float
// arrays are released when no switch can still use them. Closing when nothing is open only clears
// loaded.
void closeDriver(ASIOState& state)
{
    if (state.loaded) {
        state.enabled.store(false);
        state.driver->stop();
    }
    if (state.driverOpen && state.driver) {
        state.driver->disposeBuffers();
        state.FreeChannelBuffers();
        state.driver.reset();
        state.driverIndex = -1;
        state.driverOpen = false;
    }
    state.loaded = false;
}

// The kind is a small number carried in ASIOControl's pointer argument, so a null pointer asks for
// kind 0, the current size.
int64 bufferSizeOfKind(const ASIOState& state, intptr_t kind)
{
    switch (kind) {
    case 0: return state.bufferSize;
    case 1: return state.minimumSize;
    case 2: return state.maximumSize;
    case 3: return state.granularity;
    default: return 0;
    }
}

// The text buffer must hold 32 bytes, the size of info.name. Without a driver the text becomes
// empty; if the driver refuses the channel, the text is left as it was.
void channelName(ASIOState& state, int32 channel, bool input, char* text)
{
    if (text == nullptr)
        return;
    if (!state.driver) {
        text[0] = '\0';
        return;
    }
    ASIOChannelInfo info;
    info.channel = channel;
    info.isInput = input ? 1 : 0;
    if (state.driver->getChannelInfo(&info) == ASE_OK)
        copyText(info.name, text, sizeof(info.name));
}

// The program's list exists before the application starts.
const bool gDriverListMade = (InitASIODriverList(), true);

} // namespace

// Keeps an existing list. Since a list is a snapshot, drivers installed later show up only after
// kASIOReleaseDriverList and another call here.
void InitASIODriverList()
{
    ASIOState& state = ASIOState::Get();
    if (!state.list)
        state.list = std::make_unique<ASIODriverList>();
}

// Only a missing list, a driver that cannot be made or a failed init gives -1. Later failures show
// a box and still return 0.
int32 ASIOOpenDriver(int32 index)
{
    ASIOState& state = ASIOState::Get();
    state.driverIndex = index;
    state.loaded = false;
    if (!state.list)
        return -1;
    state.driver = state.list->Open(index);
    if (!state.driver)
        return -1;
    // Written before init, so a driver that fails to initialise leaves this text as the name.
    copyText("No ASIO Driver", state.driverName, sizeof(state.driverName));
    state.driverOpen = true;
    if (!state.driver->init(state.window)) {
        state.loaded = false;
        state.driver.reset();
        state.driverOpen = false;
        return -1;
    }
    state.driver->getDriverName(state.driverName);
    state.loaded = true;

    if (state.driver->getChannels(&state.inputChannels, &state.outputChannels) != ASE_OK) {
        showBox("ASIO Error", "getChannels failed");
    } else {
        // Channel numbers become shift counts on 32-bit masks in ASIOCreateBuffers, so the counts
        // have to stay bounded.
        state.inputChannels = std::clamp(state.inputChannels, 0, ASIOState::kMaxChannels);
        state.outputChannels = std::clamp(state.outputChannels, 0, ASIOState::kMaxChannels);
        if (state.driver->getBufferSize(&state.minimumSize, &state.maximumSize, &state.preferredSize,
                &state.granularity) != ASE_OK) {
            showBox("ASIO Error", "getBufferSize failed");
        } else {
            state.bufferSize = state.preferredSize != 0 ? state.preferredSize : 512;
            state.driver->getSampleRate(&state.sampleRate);
            // Called here as a probe: only a driver that answers ASE_OK is notified after each
            // switch.
            state.outputReady = state.driver->outputReady() == ASE_OK;
        }
    }
    if (ASIOCreateBuffers() != ASE_OK)
        showBox("ASIO Error", "Failed to create buffers");
    return 0;
}

// The meaning of value and pointer depends on the command; either may carry a plain number or an
// address. Unknown commands return 0.
int64 ASIOControl(int32 command, int64 value, void* pointer)
{
    ASIOState& state = ASIOState::Get();
    switch (command) {
    case kASIOInstallCallback:
        state.callback.store(reinterpret_cast<ASIORendererCallback>(value));
        state.window = static_cast<PLooper*>(pointer);
        InitASIODriverList();
        return 0;
    case kASIOOpenDriver:
        if (ASIOOpenDriver(int32(value)) != 0)
            return -1;
        return state.driver->start();
    case kASIOCloseDriver:
        closeDriver(state);
        return 0;
    case kASIOEnable:
        // Reset before enabling, so the first switch cannot see an old count. With 512 frames the
        // callback receives positions -512, 0, 512 and so on.
        state.sampleCounter.store(-state.bufferSize);
        state.enabled.store(true);
        return 0;
    case kASIODisable:
        state.enabled.store(false);
        return 0;
    case kASIOReleaseDriverList:
        state.list.reset();
        return 0;
    case kASIOControlPanel:
        if (state.driver)
            return state.driver->controlPanel();
        ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "ASIO Control Panel", "Driver is not active");
        return 0;
    case kASIODriverCount:
        return state.list ? state.list->Count() : 0;
    case kASIODriverName: {
        auto* text = static_cast<char*>(pointer);
        // On failure the fallback text is written too, so the caller's buffer must be valid for
        // any index.
        if (!state.list || !state.list->Name(int32(value), text, kDriverNameBytes)) {
            copyText("Out Of Range", text, kDriverNameBytes);
            return -1;
        }
        return 0;
    }
    case kASIOBufferSize:
        if (value != 0) {
            state.bufferSize = int32(value);
            return 0;
        }
        return bufferSizeOfKind(state, reinterpret_cast<intptr_t>(pointer));
    case kASIOSampleRate:
        if (value != 0) {
            state.sampleRate = double(value);
            if (state.driver) {
                state.driver->setSampleRate(double(value));
                // Reads the rate back, so the state holds what the driver reports and not merely
                // what was requested.
                state.driver->getSampleRate(&state.sampleRate);
            }
        } else if (pointer != nullptr) {
            *static_cast<float*>(pointer) = float(state.sampleRate);
        }
        return 0;
    case kASIOChannelCounts: {
        auto* inputs = reinterpret_cast<int32*>(value);
        auto* outputs = static_cast<int32*>(pointer);
        const bool open = state.driver != nullptr;
        if (inputs != nullptr)
            *inputs = open ? state.inputChannels : 0;
        if (outputs != nullptr)
            *outputs = open ? state.outputChannels : 0;
        return open ? 0 : -1;
    }
    case kASIOOutputChannelName:
        channelName(state, int32(value), false, static_cast<char*>(pointer));
        return 0;
    case kASIOChannelMasks:
        // Stores the selection only; the buffers follow at the next ASIOCreateBuffers. Mask 5
        // (binary 101) selects channels 0 and 2 and gives a count of 2.
        state.inputMask = uint32(value);
        state.outputMask = uint32(reinterpret_cast<uintptr_t>(pointer));
        state.inputCount = bitCount(state.inputMask);
        state.outputCount = bitCount(state.outputMask);
        return 0;
    case kASIOInputChannelName:
        channelName(state, int32(value), true, static_cast<char*>(pointer));
        return 0;
    case kASIOForgetFormat:
        state.sampleRate = 0;
        state.bufferSize = 0;
        return 0;
    default:
        return 0;
    }
}

// Needs an open driver. Inputs are listed before outputs, each in rising channel order, and that
// order decides the float array: input mask 10 (binary 1010) puts channels 1 and 3 in input arrays
// 0 and 1.
int32 ASIOCreateBuffers()
{
    ASIOState& state = ASIOState::Get();
    state.FreeChannelBuffers();
    for (int32 channel = 0; channel < state.inputChannels; ++channel) {
        if (state.inputMask & (1u << channel))
            state.bufferInfos.push_back(ASIOBufferInfo{1, channel, {nullptr, nullptr}});
    }
    // A mask beyond the driver's last full pair of outputs falls back to that pair.
    const int32 outputs = state.outputChannels;
    // With 5 outputs the shift is 2 * 2 - 2 = 2, giving 12, which is channels 2 and 3. An output
    // mask of 48 is larger and becomes 12. One output gives 1, none gives 0.
    const uint32 lastPair = outputs >= 2 ? 3u << (2 * (outputs / 2) - 2) : uint32(outputs);
    if (state.outputMask > lastPair)
        state.outputMask = lastPair;
    for (int32 channel = 0; channel < outputs; ++channel) {
        if (state.outputMask & (1u << channel))
            state.bufferInfos.push_back(ASIOBufferInfo{0, channel, {nullptr, nullptr}});
    }
    state.inputCount = std::min(state.inputCount, state.inputChannels);
    state.outputCount = std::min(state.outputCount, state.outputChannels);
    // The callback is told these counts, so they must match the channels actually listed; a mask
    // bit beyond the driver's channels can make them differ.
    if (int32(state.bufferInfos.size()) != state.inputCount + state.outputCount) {
        state.bufferInfos.clear();
        return -1;
    }
    const ASIOError error = state.driver->createBuffers(state.bufferInfos.data(),
        int32(state.bufferInfos.size()), state.bufferSize, &gCallbacks);
    if (error != ASE_OK) {
        state.bufferInfos.clear();
        return error;
    }
    // The switches use this copy, so a later kASIOBufferSize cannot change the frame count of
    // buffers already created.
    state.switchFrames = state.bufferSize;
    for (const ASIOBufferInfo& buffer : state.bufferInfos) {
        ASIOChannelInfo info;
        info.channel = buffer.channelNum;
        info.isInput = buffer.isInput;
        // Stopping at the first failure keeps channelInfos index-aligned with bufferInfos; the
        // remaining channels have no known type.
        if (state.driver->getChannelInfo(&info) != ASE_OK)
            break;
        state.channelInfos.push_back(info);
    }
    state.AllocateFloatBuffers();
    return ASE_OK;
}
