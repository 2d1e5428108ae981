// The ASIO driver interface (the published one: init, channels, buffer sizes, rates, the
// double buffers and the host's callbacks) and the list of installed drivers. Linux has no
// ASIO drivers: the program installs none, and tests install drivers of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

using ASIOError = int32;
enum : ASIOError {
    ASE_OK = 0,
    ASE_SUCCESS = 0x3f4847a0,
    ASE_NotPresent = -1000,
    ASE_HWMalfunction = -999,
    ASE_InvalidParameter = -998,
    ASE_InvalidMode = -997,
    ASE_SPNotAdvancing = -996,
    ASE_NoClock = -995,
    ASE_NoMemory = -994,
};

enum ASIOSampleType : int32 {
    ASIOSTInt16MSB = 0,
    ASIOSTInt24MSB = 1,
    ASIOSTInt32MSB = 2,
    ASIOSTFloat32MSB = 3,
    ASIOSTFloat64MSB = 4,
    ASIOSTInt32MSB16 = 8,
    ASIOSTInt32MSB18 = 9,
    ASIOSTInt32MSB20 = 10,
    ASIOSTInt32MSB24 = 11,
    ASIOSTInt16LSB = 16,
    ASIOSTInt24LSB = 17,
    ASIOSTInt32LSB = 18,
    ASIOSTFloat32LSB = 19,
    ASIOSTFloat64LSB = 20,
    ASIOSTInt32LSB16 = 24,
    ASIOSTInt32LSB18 = 25,
    ASIOSTInt32LSB20 = 26,
    ASIOSTInt32LSB24 = 27,
};

struct ASIOBufferInfo {
    int32 isInput = 0;
    int32 channelNum = 0;
    // The two halves the driver plays in turn; set by createBuffers.
    void* buffers[2] = {nullptr, nullptr};
};

struct ASIOChannelInfo {
    int32 channel = 0;
    int32 isInput = 0;
    int32 isActive = 0;
    int32 channelGroup = 0;
    int32 type = 0;
    char name[32] = {};
};

enum : uint32 { kSystemTimeValid = 1, kSamplePositionValid = 2 };

struct ASIOTime {
    int64 samplePosition = 0;
    int64 systemTime = 0;
    double sampleRate = 0;
    uint32 flags = 0;
};

// The host's functions, in the order of the published callback record.
struct ASIOCallbacks {
    void (*bufferSwitch)(int32 doubleBufferIndex, bool directProcess);
    void (*sampleRateDidChange)(double sampleRate);
    int32 (*asioMessage)(int32 selector, int32 value, void* message, double* opt);
    ASIOTime* (*bufferSwitchTimeInfo)(ASIOTime* params, int32 doubleBufferIndex, bool directProcess);
};

// One driver. Its buffer switches run on its own thread between start and stop; stop
// returns only after the last switch has returned.
class ASIODriver {
public:
    virtual ~ASIODriver() = default;

    virtual bool init(void* systemHandle) = 0;
    // Up to 32 bytes with the terminating zero.
    virtual void getDriverName(char* name) = 0;
    virtual int32 getDriverVersion() = 0;
    // Up to 124 bytes with the terminating zero.
    virtual void getErrorMessage(char* text) = 0;
    virtual ASIOError start() = 0;
    virtual ASIOError stop() = 0;
    virtual ASIOError getChannels(int32* inputs, int32* outputs) = 0;
    virtual ASIOError getBufferSize(int32* minimum, int32* maximum, int32* preferred, int32* granularity) = 0;
    virtual ASIOError getSampleRate(double* rate) = 0;
    virtual ASIOError setSampleRate(double rate) = 0;
    virtual ASIOError getSamplePosition(int64* position, int64* timeStamp) = 0;
    // Reads info->channel and info->isInput, fills the rest.
    virtual ASIOError getChannelInfo(ASIOChannelInfo* info) = 0;
    virtual ASIOError createBuffers(ASIOBufferInfo* infos, int32 count, int32 bufferSize,
        ASIOCallbacks* callbacks) = 0;
    virtual ASIOError disposeBuffers() = 0;
    virtual ASIOError controlPanel() = 0;
    virtual ASIOError outputReady() = 0;
};

using ASIODriverFactory = std::function<std::unique_ptr<ASIODriver>()>;

// Installs a driver under a name for the driver lists made from now on. Thread-safe.
void InstallASIODriver(const char* name, ASIODriverFactory factory);
void UninstallASIODrivers();

// A snapshot of the installed drivers, made when the list is made.
class ASIODriverList {
public:
    ASIODriverList();

    int32 Count() const { return int32(fDrivers.size()); }
    // The name cut to fit the capacity; false for an index outside the list.
    bool Name(int32 index, char* name, int32 capacity) const;
    // A new driver object, or null.
    std::unique_ptr<ASIODriver> Open(int32 index) const;

private:
    struct Entry {
        std::string name;
        ASIODriverFactory factory;
    };
    std::vector<Entry> fDrivers;
};
