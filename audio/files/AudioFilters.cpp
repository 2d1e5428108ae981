// Coefficients and per-sample steps of the filter states.
#include "audio/files/AudioFilters.h"

#include <algorithm>
#include <cmath>

// Computes filter coefficients once in the constructors and then runs samples through them one at
// a time. The recursive filters keep their past inputs and outputs in members, so consecutive
// blocks must be fed in order and to the same state, or the signal jumps at the seam. The FIR
// filter works on whole blocks instead and carries a delay line between them.
OnePoleLowPass::OnePoleLowPass(float rate, float cutoff) : rate(rate), cutoff(cutoff)
{
    const float tc = 0.15915494f / cutoff;
    const float dt = 1.0f / rate;
    // For a 1000 Hz cutoff at 48000 Hz, tc is about 0.000159 and dt 0.0000208, so a is about
    // 0.116: each output moves 11.6% of the way to the input.
    a = dt / (tc + dt);
}

float OnePoleLowPass::Process(float x)
{
    lastOutput = (1.0f - a) * lastOutput + a * x;
    return lastOutput;
}

OnePoleHighPass::OnePoleHighPass(float rate, float cutoff) : rate(rate), cutoff(cutoff)
{
    const float tc = 0.15915494f / cutoff;
    const float dt = 1.0f / rate;
    a = tc / (dt + tc);
}

float OnePoleHighPass::Process(float x)
{
    // With a steady input the difference is zero and the output shrinks by the factor a per
    // sample, which removes a constant offset.
    lastOutput = a * (lastOutput + x - lastInput);
    lastInput = x;
    return lastOutput;
}

BandFilterFloat::BandFilterFloat(float rate, float firstFrequency, float secondFrequency)
    : rate(rate), firstFrequency(firstFrequency), secondFrequency(secondFrequency)
{
    const float p = 2.0f * firstFrequency / rate;
    const float q = 2.0f * secondFrequency / rate;
    const float w0 = 3.1415927f * (p + q);
    const float s = sinf(w0);
    const float c = cosf(w0);
    const float alpha = sinhf(1.088793f * (q - p) / s) * s;
    const float k = 1.0f / (1.0f + alpha);
    b0 = alpha * k;
    b1 = 0;
    b2 = -alpha * k;
    a1 = -2.0f * c * k;
    a2 = (1.0f - alpha) * k;
}

float BandFilterFloat::Process(float x)
{
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first; storing x in x1 before this would lose the previous input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

BiquadSection::BiquadSection(Kind kind, float rate, float cutoff) : rate(rate), cutoff(cutoff)
{
    const double w0 = double(cutoff * 6.2831855f / rate);
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    const double alpha = s * 0.7071067811865475;
    const double k = 1.0 / (1.0 + alpha);
    if (kind == kLowPass) {
        // At zero frequency these sum to 2(1 - c)k, the same as 1 + a1 + a2, so a constant passes
        // at gain 1. In the high-pass branch they sum to 0.
        b0 = b2 = (1.0 - c) / 2.0 * k;
        b1 = (1.0 - c) * k;
    } else {
        b0 = b2 = (1.0 + c) / 2.0 * k;
        b1 = -(1.0 + c) * k;
    }
    a1 = -2.0 * c * k;
    a2 = (1.0 - alpha) * k;
}

float SecondOrderSection::Process(float x)
{
    // The feedback terms stay in double; only the returned value is rounded to float, so rounding
    // does not build up in the state.
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return float(y);
}

BandPassSection::BandPassSection(float rate, float firstFrequency, float secondFrequency)
    : rate(rate), firstFrequency(firstFrequency), secondFrequency(secondFrequency)
{
    const double w1 = firstFrequency * 6.2831854820251465 * (1.0 / rate);
    const double w2 = secondFrequency * 6.2831854820251465 * (1.0 / rate);
    const double g = std::sin((w2 - w1) * 0.5) / std::cos((w2 + w1) * 0.5);
    const double l = 1.0 + g;
    const double s = std::sin(w2);
    const double c = std::cos(w2);
    b0 = 0.5 * s / l;
    b2 = -0.5 * s / l;
    a1 = -2.0 * c / (l * l);
    a2 = (1.0 - g) / (l * l);
}

std::vector<double> DesignWindowedSincLowPass(int32 order, float cutoff, float rate)
{
    order = std::max(order, 0);
    std::vector<double> h(size_t(order) + 1);
    const int32 m = -(order / 2);
    const double x = 2.0 * double(cutoff) / double(rate);
    double sum = 0;
    for (int32 i = 0; i <= order; ++i) {
        const int32 k = i + m;
        // At k = 0 the quotient would be 0/0, so its limit x is used. For order 4, k runs from -2
        // to 2.
        const double ideal = k != 0 ? std::sin(M_PI * k * x) / (M_PI * k) : x;
        // An order of 0 has no window to speak of.
        const double window = order > 0 ? 0.54 - 0.46 * std::cos(2.0 * M_PI * i / order) : 1.0;
        h[i] = ideal * window;
        sum += h[i];
    }
    // A cutoff of 0 makes every coefficient 0; dividing by that sum would turn them into NaN.
    if (sum != 0) {
        for (double& value : h)
            value /= sum;
    }
    return h;
}

FIRLowPass::FIRLowPass(float rate, float cutoff, int32 order)
    : rate(rate), cutoff(cutoff), order(std::max(order, 0)),
      coefficients(DesignWindowedSincLowPass(order, cutoff, rate)), delay(coefficients.size(), 0.0f)
{
}

void FIRLowPass::Process(float* samples, int64 count)
{
    if (int64(scratch.size()) < count)
        scratch.resize(size_t(count));
    // The products are accumulated into scratch, so results of the previous block must be cleared.
    std::fill(scratch.begin(), scratch.begin() + count, 0.0f);
    const size_t taps = delay.size();
    for (int64 i = 0; i < count; ++i) {
        // The ranges overlap, so the shift runs from the back; a forward copy would spread
        // delay[0] over the whole line.
        std::copy_backward(delay.begin(), delay.end() - 1, delay.end());
        delay[0] = samples[i];
        for (size_t j = 0; j < taps; ++j)
            scratch[i] += float(double(delay[j]) * coefficients[j]);
    }
    std::copy(scratch.begin(), scratch.begin() + count, samples);
}
