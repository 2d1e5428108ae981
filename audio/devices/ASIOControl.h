// The ASIO layer: one driver at a time, driven through ASIOControl's numbered commands. It
// keeps its state process-wide: the driver list, the open driver, its buffers and the
// renderer's callback, which each buffer switch runs with the selected channels as floats.
#pragma once

#include "audio/devices/ASIODriver.h"
#include "core/Types.h"

// The renderer's callback: input and output channels as float arrays of frames.
using ASIORendererCallback = int32 (*)(float** inputs, float** outputs, int32 inputCount,
    int32 outputCount, int32 frames, int32 samplePosition);

// Window messages posted to the window given with command 0 (a PLooper).
enum : uint32 {
    kASIOResetRequestMessage = 2011,
    kASIOBufferSizeChangeMessage = 2012,
    kASIOSampleRateChangeMessage = 2013,
};

enum ASIOCommand : int32 {
    kASIOInstallCallback = 0,  // value: callback; pointer: window (PLooper*)
    kASIOOpenDriver = 1,       // value: driver index
    kASIOCloseDriver = 2,
    kASIOEnable = 3,
    kASIODisable = 4,
    kASIOReleaseDriverList = 5,
    kASIOControlPanel = 6,
    kASIODriverCount = 7,
    kASIODriverName = 8,       // value: index; pointer: 128-byte text buffer
    kASIOBufferSize = 9,       // value: size, or 0 to read the kind in pointer (0-3)
    kASIOSampleRate = 10,      // value: rate, or 0 to read into pointer (float*)
    kASIOChannelCounts = 13,   // value: int32* inputs; pointer: int32* outputs
    kASIOOutputChannelName = 14,
    kASIOChannelMasks = 15,    // value: input mask; pointer: output mask
    kASIOInputChannelName = 16,
    kASIOForgetFormat = 17,
};

// Commands run on the application's threads, one at a time; buffer switches run on the
// driver's thread while enabled. The enabled flag is the guard between the two: callers
// disable (command 4) before they close, re-open or release the driver.
int64 ASIOControl(int32 command, int64 value, void* pointer);

// Opens driver index of the list, initialises it, reads its channels, buffer sizes and rate
// and creates the buffers; 0, or -1 when it cannot be made or initialised.
int32 ASIOOpenDriver(int32 index);
// Buffers for the channels of the masks; 0, -1, or the driver's error.
int32 ASIOCreateBuffers();

// The host's callbacks handed to the driver.
void ASIOBufferSwitch(int32 halfIndex, bool processNow);
void ASIOBufferSwitchDirect(int32 halfIndex, bool processNow);
ASIOTime* ASIOBufferSwitchTimeInfo(ASIOTime* time, int32 halfIndex, bool processNow);
void ASIOSampleRateDidChange(double rate);
int32 ASIOMessage(int32 selector, int32 value, void* message, double* opt);

// The list made at program start.
void InitASIODriverList();
