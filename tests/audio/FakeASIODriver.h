// An in-process ASIO driver for the tests: scripted channels, buffer sizes, rates, sample
// type and failures; it records every call, and its buffer switches run on the test's thread
// (Switch) or, when asked, on a thread of its own between start and stop.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/devices/ASIODriver.h"

struct FakeASIOConfig {
    int32 inputs = 2;
    int32 outputs = 4;
    int32 minimumSize = 64;
    int32 maximumSize = 4096;
    int32 preferredSize = 256;
    int32 granularity = 32;
    double sampleRate = 48000;
    // setSampleRate is refused and the rate stays.
    bool rateFixed = false;
    int32 sampleType = ASIOSTFloat32LSB;
    bool initFails = false;
    bool getChannelsFails = false;
    bool getBufferSizeFails = false;
    bool createBuffersFails = false;
    bool outputReady = true;
    // start runs buffer switches on a thread, one per buffer's duration.
    bool threaded = false;
};

class FakeASIODriver;

// Shared by the test and the driver objects the ASIO layer makes; mutex guards calls.
struct FakeASIORecord {
    std::vector<std::string> Calls();
    void Clear();
    void Add(std::string call);

    std::mutex mutex;
    std::vector<std::string> calls;
    FakeASIOConfig config;
    std::atomic<FakeASIODriver*> live{nullptr};
};

class FakeASIODriver final : public ASIODriver {
public:
    explicit FakeASIODriver(std::shared_ptr<FakeASIORecord> record);
    ~FakeASIODriver() override;

    bool init(void* systemHandle) override;
    void getDriverName(char* name) override;
    int32 getDriverVersion() override { return 1; }
    void getErrorMessage(char* text) override;
    ASIOError start() override;
    ASIOError stop() override;
    ASIOError getChannels(int32* inputs, int32* outputs) override;
    ASIOError getBufferSize(int32* minimum, int32* maximum, int32* preferred, int32* granularity) override;
    ASIOError getSampleRate(double* rate) override;
    ASIOError setSampleRate(double rate) override;
    ASIOError getSamplePosition(int64* position, int64* timeStamp) override;
    ASIOError getChannelInfo(ASIOChannelInfo* info) override;
    ASIOError createBuffers(ASIOBufferInfo* infos, int32 count, int32 bufferSize, ASIOCallbacks* callbacks) override;
    ASIOError disposeBuffers() override;
    ASIOError controlPanel() override;
    ASIOError outputReady() override;

    // Runs count switches on this thread, alternating halves from half 0.
    void Switch(int32 count);
    // The descriptions createBuffers was given (channel numbers, inputs first).
    std::vector<ASIOBufferInfo> Buffers() const { return fBuffers; }
    int32 BufferSize() const { return fBufferSize; }
    // The samples of a created buffer's half, as floats when the type is Float32LSB.
    const std::vector<uint8>& HalfBytes(size_t buffer, int32 half) const { return fHalves[buffer][size_t(half)]; }
    ASIOCallbacks* Callbacks() const { return fCallbacks; }

private:
    void runSwitch();

    std::shared_ptr<FakeASIORecord> fRecord;
    FakeASIOConfig fConfig;
    std::vector<ASIOBufferInfo> fBuffers;
    std::vector<std::vector<std::vector<uint8>>> fHalves;
    int32 fBufferSize = 0;
    ASIOCallbacks* fCallbacks = nullptr;
    int32 fHalf = 0;
    std::atomic<int64> fPosition{0};
    std::atomic<bool> fStarted{false};
    std::atomic<bool> fRunning{false};
    std::thread fThread;
};

// Installs a driver of the name whose objects share the record; the ASIO layer's driver
// list is made again so that it holds it.
std::shared_ptr<FakeASIORecord> InstallFakeASIODriver(const char* name, const FakeASIOConfig& config);
// Uninstalls every driver, closes an open one and remakes the (empty) list.
void ResetASIODrivers();
