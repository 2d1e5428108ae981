// The filter states behind AudioBufferFloat's filters: one-pole low- and high-pass, the float
// band filter, second-order sections in double precision and the windowed-sinc FIR low-pass.
// Each state filters one channel; a buffer keeps one per channel.
#pragma once

#include <optional>
#include <vector>

#include "core/Types.h"

struct OnePoleLowPass {
    OnePoleLowPass(float rate, float cutoff);
    float Process(float x);
    void ResetState() { lastOutput = 0; }

    float rate, cutoff, a;
    float lastOutput = 0;
};

struct OnePoleHighPass {
    OnePoleHighPass(float rate, float cutoff);
    float Process(float x);
    void ResetState() { lastInput = lastOutput = 0; }

    float rate, cutoff, a;
    float lastInput = 0, lastOutput = 0;
};

struct BandFilterFloat {
    BandFilterFloat(float rate, float firstFrequency, float secondFrequency);
    float Process(float x);
    void ResetState() { x1 = x2 = y1 = y2 = 0; }

    float rate, firstFrequency, secondFrequency;
    float b0, b1, b2, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A second-order section in double precision; coefficients already divided by a0 (kept 1).
struct SecondOrderSection {
    float Process(float x);
    void ResetState() { x1 = x2 = y1 = y2 = 0; }

    double a0 = 1.0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct BiquadSection : SecondOrderSection {
    enum Kind { kLowPass, kHighPass };
    BiquadSection(Kind kind, float rate, float cutoff);

    float rate, cutoff;
};

struct BandPassSection : SecondOrderSection {
    BandPassSection(float rate, float firstFrequency, float secondFrequency);

    float rate, firstFrequency, secondFrequency;
};

struct FIRLowPass {
    FIRLowPass(float rate, float cutoff, int32 order);
    // Filters count samples in place, carrying the last order + 1 inputs to the next block.
    void Process(float* samples, int64 count);

    float rate, cutoff;
    int32 order;
    std::vector<double> coefficients;
    // Newest first.
    std::vector<float> delay;
    std::vector<float> scratch;
};

// order + 1 Hamming-windowed sinc coefficients, normalised to a DC gain of 1.
std::vector<double> DesignWindowedSincLowPass(int32 order, float cutoff, float rate);

// A filter of each channel: the first call's parameters make the states, later calls reuse
// them (and make states for channels added since with the same parameters).
template <typename State>
struct ChannelFilters {
    std::vector<State> channels;
    template <typename... Parameters>
    std::vector<State>& For(int32 count, Parameters... parameters)
    {
        while (int32(channels.size()) < count) {
            if (channels.empty())
                channels.emplace_back(parameters...);
            else {
                channels.push_back(channels.front());
                channels.back().ResetState();
            }
        }
        return channels;
    }
};

struct AudioFilterStates {
    ChannelFilters<OnePoleLowPass> onePoleLowPass;
    ChannelFilters<OnePoleHighPass> onePoleHighPass;
    ChannelFilters<BandFilterFloat> bandFilter;
    std::optional<FIRLowPass> fir;
    ChannelFilters<BiquadSection> lowPass1, lowPass2;
    ChannelFilters<BiquadSection> highPass1, highPass2;
    ChannelFilters<BandPassSection> bandPass1, bandPass2;
};
