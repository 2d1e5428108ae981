// The tests' ASIO driver.
#include "tests/audio/FakeASIODriver.h"

#include <chrono>
#include <cstring>

#include "audio/devices/ASIOControl.h"
#include "audio/devices/ASIOSamples.h"

// Answers ASIO calls from a scripted configuration and logs calls such as start, stop and
// createBuffers in a record the test keeps. InstallFakeASIODriver registers a factory; each driver
// object made by it takes its own copy of the configuration and publishes itself through live, so
// that the test can reach it. Buffer switches do nothing until createBuffers has stored the
// callbacks; they then come from Switch on the caller's thread or from the thread that start
// launches. Plain queries such as getChannels leave no entry in the log.
std::vector<std::string> FakeASIORecord::Calls()
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

void FakeASIORecord::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
}

void FakeASIORecord::Add(std::string call)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(std::move(call));
}

FakeASIODriver::FakeASIODriver(std::shared_ptr<FakeASIORecord> record) : fRecord(std::move(record))
{
    // A private copy: setSampleRate changes this one, so the next driver object starts again from
    // the rate in the record.
    fConfig = fRecord->config;
    fRecord->live.store(this);
}

FakeASIODriver::~FakeASIODriver()
{
    // Joins the switching thread while the members it uses still exist; destroying a joinable
    // std::thread would end the program.
    stop();
    fRecord->live.store(nullptr);
}

bool FakeASIODriver::init(void*)
{
    fRecord->Add("init");
    return !fConfig.initFails;
}

void FakeASIODriver::getDriverName(char* name)
{
    std::strcpy(name, "Fake ASIO");
}

void FakeASIODriver::getErrorMessage(char* text)
{
    std::strcpy(text, "");
}

ASIOError FakeASIODriver::start()
{
    fRecord->Add("start");
    fStarted.store(true);
    // The exchange lets a second start pass without a second thread; assigning over a joinable
    // std::thread would terminate.
    if (fConfig.threaded && !fRunning.exchange(true)) {
        fThread = std::thread([this] {
            // 256 frames at 48000 Hz give 5333 microseconds. Worked out once per start, so
            // createBuffers has to come first.
            const auto period = std::chrono::microseconds(int64(fBufferSize * 1e6 / fConfig.sampleRate));
            auto next = std::chrono::steady_clock::now();
            while (fRunning.load()) {
                runSwitch();
                // Deadlines advance by whole periods from the first one, so the time a callback
                // takes does not add up to drift.
                next += period;
                std::this_thread::sleep_until(next);
            }
        });
    }
    return ASE_OK;
}

ASIOError FakeASIODriver::stop()
{
    // Logged only when started, so repeated stops, the destructor's included, add one entry
    // between them.
    if (fStarted.exchange(false))
        fRecord->Add("stop");
    if (fRunning.exchange(false) && fThread.joinable())
        fThread.join();
    return ASE_OK;
}

ASIOError FakeASIODriver::getChannels(int32* inputs, int32* outputs)
{
    if (fConfig.getChannelsFails)
        return ASE_NotPresent;
    *inputs = fConfig.inputs;
    *outputs = fConfig.outputs;
    return ASE_OK;
}

ASIOError FakeASIODriver::getBufferSize(int32* minimum, int32* maximum, int32* preferred, int32* granularity)
{
    if (fConfig.getBufferSizeFails)
        return ASE_NotPresent;
    *minimum = fConfig.minimumSize;
    *maximum = fConfig.maximumSize;
    *preferred = fConfig.preferredSize;
    *granularity = fConfig.granularity;
    return ASE_OK;
}

ASIOError FakeASIODriver::getSampleRate(double* rate)
{
    *rate = fConfig.sampleRate;
    return ASE_OK;
}

ASIOError FakeASIODriver::setSampleRate(double rate)
{
    // Logged before the refusal, so a test sees the attempt too; the rate is cut to whole hertz.
    fRecord->Add("setSampleRate " + std::to_string(int64(rate)));
    if (fConfig.rateFixed)
        return ASE_InvalidMode;
    fConfig.sampleRate = rate;
    return ASE_OK;
}

ASIOError FakeASIODriver::getSamplePosition(int64* position, int64* timeStamp)
{
    *position = fPosition.load();
    *timeStamp = 0;
    return ASE_OK;
}

ASIOError FakeASIODriver::getChannelInfo(ASIOChannelInfo* info)
{
    // With 4 outputs, channels 0 to 3 pass, and channel 3 is named "Out 4".
    const int32 count = info->isInput ? fConfig.inputs : fConfig.outputs;
    if (info->channel < 0 || info->channel >= count)
        return ASE_InvalidParameter;
    info->type = fConfig.sampleType;
    info->isActive = 1;
    std::snprintf(info->name, sizeof(info->name), "%s %d", info->isInput ? "In" : "Out", info->channel + 1);
    return ASE_OK;
}

ASIOError FakeASIODriver::createBuffers(ASIOBufferInfo* infos, int32 count, int32 bufferSize, ASIOCallbacks* callbacks)
{
    fRecord->Add("createBuffers " + std::to_string(count) + " " + std::to_string(bufferSize));
    if (fConfig.createBuffersFails)
        return ASE_NoMemory;
    const size_t bytes = size_t(bufferSize) * size_t(ASIOSampleBytes(fConfig.sampleType));
    // Filled with a non-zero byte, so that silence written by the host differs from bytes it never
    // touched.
    fHalves.assign(size_t(count), std::vector<std::vector<uint8>>(2, std::vector<uint8>(bytes, 0xEE)));
    for (int32 i = 0; i < count; ++i) {
        // These pointers lead into fHalves and hold until the next createBuffers replaces it.
        infos[i].buffers[0] = fHalves[size_t(i)][0].data();
        infos[i].buffers[1] = fHalves[size_t(i)][1].data();
    }
    fBuffers.assign(infos, infos + count);
    fBufferSize = bufferSize;
    fCallbacks = callbacks;
    return ASE_OK;
}

ASIOError FakeASIODriver::disposeBuffers()
{
    fRecord->Add("disposeBuffers");
    // fHalves is kept, so HalfBytes can still be read after disposal; without callbacks, later
    // switches do nothing.
    fBuffers.clear();
    fCallbacks = nullptr;
    return ASE_OK;
}

ASIOError FakeASIODriver::controlPanel()
{
    fRecord->Add("controlPanel");
    return ASE_OK;
}

ASIOError FakeASIODriver::outputReady()
{
    return fConfig.outputReady ? ASE_OK : ASE_NotPresent;
}

void FakeASIODriver::runSwitch()
{
    if (fCallbacks == nullptr)
        return;
    // The position moves on only after the callback: with 256 frames, getSamplePosition gives 0
    // during the first switch and 256 during the second.
    fCallbacks->bufferSwitch(fHalf, true);
    fHalf ^= 1;
    fPosition.fetch_add(fBufferSize);
}

void FakeASIODriver::Switch(int32 count)
{
    for (int32 i = 0; i < count; ++i)
        runSwitch();
}

std::shared_ptr<FakeASIORecord> InstallFakeASIODriver(const char* name, const FakeASIOConfig& config)
{
    auto record = std::make_shared<FakeASIORecord>();
    record->config = config;
    // The lambda holds the record by shared pointer, so it lives as long as the driver stays
    // installed.
    InstallASIODriver(name, [record] { return std::make_unique<FakeASIODriver>(record); });
    ASIOControl(kASIOReleaseDriverList, 0, nullptr);
    InitASIODriverList();
    return record;
}

void ResetASIODrivers()
{
    ASIOControl(kASIODisable, 0, nullptr);
    ASIOControl(kASIOCloseDriver, 0, nullptr);
    UninstallASIODrivers();
    ASIOControl(kASIOReleaseDriverList, 0, nullptr);
    InitASIODriverList();
}
