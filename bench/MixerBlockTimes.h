// Times AudioMixer::Render block by block, as a device thread calls it: the ring drained after
// each block and a pause of 2 ms after about 20 ms of rendering. Blocks back to back at a
// real-time priority would use more than the kernel's real-time share (95 % of each second)
// and be stopped for 50 ms each second, which no device thread meets.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"

// Seconds per block, in the order rendered.
inline std::vector<double> TimeMixerBlocks(AudioMixer& mixer, AudioRingBuffer& ring, int32 blocks, int32 blockFrames)
{
    constexpr int32 kBlocksBetweenPauses = 40;
    std::vector<double> times;
    times.reserve(size_t(blocks));
    std::vector<float> drain(2 * size_t(blockFrames));
    for (int32 block = 0; block < blocks; ++block) {
        const auto start = std::chrono::steady_clock::now();
        mixer.Render(&ring, int64(block) * blockFrames, blockFrames);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        int32 read = 0;
        ring.Read(drain.data(), blockFrames, &read);
        if (block % kBlocksBetweenPauses == kBlocksBetweenPauses - 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return times;
}
