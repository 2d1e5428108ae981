// The ASIO layer's process-wide state, shared by its commands and its buffer switch.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "audio/devices/ASIOControl.h"

class PLooper;

// The commands change the state on the application's threads while the callbacks are
// disabled; the driver's thread reads it in the buffer switch while they are enabled.
// enabled, the callback and the sample counter are the fields both sides touch at once.
struct ASIOState {
    static constexpr int32 kMaxChannels = 32;
    static constexpr int32 kFloatArrays = 8;
    static constexpr int32 kMinimumFloatFrames = 1024;

    static ASIOState& Get();

    void FreeChannelBuffers();
    // One float array per selected channel (at least 8 on each side) of the buffer size,
    // at least 1024 frames.
    void AllocateFloatBuffers();

    std::unique_ptr<ASIODriverList> list;
    std::atomic<ASIORendererCallback> callback{nullptr};
    PLooper* window = nullptr; // not owned
    std::unique_ptr<ASIODriver> driver;
    int32 driverIndex = -1;
    bool loaded = false;
    bool driverOpen = false;
    std::atomic<bool> enabled{false};
    char driverName[32] = "No ASIO Driver";
    int32 inputChannels = 0;
    int32 outputChannels = 0;
    int32 minimumSize = 0;
    int32 maximumSize = 0;
    int32 preferredSize = 0;
    int32 granularity = 0;
    int32 bufferSize = 0;
    // The buffer size the buffers were made with: the frames of every switch.
    int32 switchFrames = 0;
    double sampleRate = 0;
    bool outputReady = false;
    uint32 inputMask = 0;
    uint32 outputMask = 0;
    int32 inputCount = 0;
    int32 outputCount = 0;
    // Inputs first, as handed to createBuffers.
    std::vector<ASIOBufferInfo> bufferInfos;
    std::vector<ASIOChannelInfo> channelInfos;
    std::vector<std::vector<float>> inputFloats;
    std::vector<std::vector<float>> outputFloats;
    std::vector<float*> inputArrays;
    std::vector<float*> outputArrays;
    std::atomic<int32> sampleCounter{0};
    std::atomic<bool> resetRequested{false};
};
