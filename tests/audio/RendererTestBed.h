// A renderer, its mixer and a recording mix hook on the manual audio back-end, for the tests
// that drive the device callbacks by hand.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "core/ManualClock.h"
#include "platform/ManualAudioOutput.h"
#include "tests/ui/RecordingMessageBoxes.h"

// A mix hook that writes one value into every sample of each block and records the blocks;
// it can hold the render thread inside a block until released.
class BlockRecorder {
public:
    struct Block {
        int64 position;
        int32 frames;
    };

    static void Hook(int64 position, int32 frames, float* stereo, void* data);

    void SetValue(float value);
    // The next block waits inside the hook until Release.
    void HoldNextBlock();
    void Release();
    // Up to 10 s each; false on time-out.
    bool WaitUntilHeld();
    bool WaitForBlocks(size_t count);
    std::vector<Block> Blocks();

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<Block> fBlocks;
    float fValue = 0.25f;
    bool fHoldNext = false;
    bool fHeld = false;
};

struct RendererTestBed {
    // The back-end lists the outputs before the renderer is made.
    explicit RendererTestBed(std::vector<platform::AudioDeviceInfo> outputs = {{"Test Speakers", 48000, 2, 16}});
    ~RendererTestBed();

    // Waits (up to 10 s) until the ring buffer holds at least the frames: the mixer writes a
    // block after the hook has seen it.
    bool WaitForRing(int32 frames);

    RecordingMessageBoxes boxes;
    platform::ManualAudioOutput backend;
    ManualClock clock;
    AudioMixer mixer{clock};
    BlockRecorder recorder;
    std::unique_ptr<AudioRenderer> renderer;
};
