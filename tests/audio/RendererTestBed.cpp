// The renderer test bed.
#include "tests/audio/RendererTestBed.h"

#include <chrono>

#include "audio/devices/AudioRingBuffer.h"
#include "tests/support/WaitUntil.h"

namespace {

// Connects a renderer, a mixer and a manual audio back-end, and records the blocks that pass
// through the mix hook. The hook and the test threads share the recorder's fields under one mutex,
// and a condition variable reports new blocks, holds and releases. Waits end after this limit,
// except the hook's own, which lasts until Release.
constexpr auto kWaitLimit = std::chrono::seconds(10);

} // namespace

void BlockRecorder::Hook(int64 position, int32 frames, float* stereo, void* data)
{
    auto* self = static_cast<BlockRecorder*>(data);
    std::unique_lock<std::mutex> lock(self->fMutex);
    for (int32 i = 0; i < 2 * frames; ++i)
        stereo[i] = self->fValue;
    // Recorded before the hold, so WaitForBlocks already counts a held block.
    self->fBlocks.push_back(Block{position, frames});
    if (self->fHoldNext) {
        // Cleared at once, so one request holds one block.
        self->fHoldNext = false;
        self->fHeld = true;
        self->fChanged.notify_all();
        // Waiting gives up the mutex, so Release and the other methods can run meanwhile.
        self->fChanged.wait(lock, [self] { return !self->fHeld; });
    }
    self->fChanged.notify_all();
}

void BlockRecorder::SetValue(float value)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fValue = value;
}

void BlockRecorder::HoldNextBlock()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fHoldNext = true;
}

void BlockRecorder::Release()
{
    std::lock_guard<std::mutex> lock(fMutex);
    // Also withdraws a hold that no block has reached yet.
    fHoldNext = false;
    fHeld = false;
    fChanged.notify_all();
}

bool BlockRecorder::WaitUntilHeld()
{
    std::unique_lock<std::mutex> lock(fMutex);
    return fChanged.wait_for(lock, kWaitLimit, [this] { return fHeld; });
}

bool BlockRecorder::WaitForBlocks(size_t count)
{
    std::unique_lock<std::mutex> lock(fMutex);
    return fChanged.wait_for(lock, kWaitLimit, [this, count] { return fBlocks.size() >= count; });
}

std::vector<BlockRecorder::Block> BlockRecorder::Blocks()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fBlocks;
}

RendererTestBed::RendererTestBed(std::vector<platform::AudioDeviceInfo> outputs)
{
    backend.SetOutputs(std::move(outputs));
    platform::SetAudioOutput(&backend);
    renderer = std::make_unique<AudioRenderer>();
    renderer->SetMixer(&mixer);
    mixer.SetRenderer(renderer.get());
    renderer->SetMixHook(&BlockRecorder::Hook, &recorder);
}

RendererTestBed::~RendererTestBed()
{
    // Comes first: a render thread still held in the hook could not finish for Stop.
    recorder.Release();
    renderer->Stop();
    renderer.reset();
    mixer.DeleteAllSources();
    platform::SetAudioOutput(nullptr);
}

bool RendererTestBed::WaitForRing(int32 frames)
{
    return WaitUntil([&] { return renderer->RingBuffer()->FramesAvailable() >= frames; }, kWaitLimit);
}
