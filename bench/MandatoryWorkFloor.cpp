#include "MandatoryWorkFloor.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float clipThreshold = 0.9f;

    bool clipped (float engineSample) { return std::abs (engineSample) > clipThreshold; }

    void smooth (float& value, float target, float coeff, float snap)
    {
        value += (target - value) * coeff;
        if (std::abs (value - target) < snap)
            value = target;
    }
}

MandatoryWorkFloor::MandatoryWorkFloor (double sampleRate, float growl, float air, float mix, float gainDb)
    : growlOn (growl > 0.001f),
      drive (growl * 5.0f + 1.0f),
      growlNorm (1.0f / std::tanh (std::max (drive * 0.6f, 1.0f))),
      airAmount (air > 0.001f ? air * 1.4f : 0.0f),
      mixTarget (mix),
      gainTarget (std::pow (10.0f, gainDb * 0.05f)),
      bypassCoeff (1.0f - std::exp ((float) (-1.0 / (sampleRate * 0.005)))),
      mixGainCoeff (1.0f - std::exp ((float) (-1.0 / (sampleRate * 0.01))))
{
    // RBJ high-pass at 5500 Hz, Q 0.7.
    const double w0 = 2.0 * M_PI * 5500.0 / sampleRate;
    const double alpha = std::sin (w0) / 1.4;
    const double a0 = 1.0 + alpha;
    b0 = b2 = (float) ((1.0 + std::cos (w0)) * 0.5 / a0);
    b1 = (float) (-(1.0 + std::cos (w0)) / a0);
    a1 = (float) (-2.0 * std::cos (w0) / a0);
    a2 = (float) ((1.0 - alpha) / a0);
}

void MandatoryWorkFloor::process (const std::vector<std::vector<float>>& input,
                                  const std::vector<std::vector<float>>& engineOutput,
                                  std::vector<std::vector<float>>& output)
{
    const bool stereo = input.size() > 1;
    const int frames = (int) input.front().size();
    float z1 = 0.0f, z2 = 0.0f;
    float smoothedMix = mixTarget, smoothedGain = gainTarget, smoothedBypass = 0.0f;

    for (int i = 0; i < frames; ++i)
    {
        const float L = input[0][(size_t) i];
        const float R = stereo ? input[1][(size_t) i] : L;
        const float mono = stereo ? (L + R) * 0.5f : L;

        const float y = mono * b0 + z1;
        z1 = (mono * b1 - y * a1) + z2;
        z2 = mono * b2 - y * a2;

        smooth (smoothedMix, mixTarget, mixGainCoeff, 1e-5f);
        smooth (smoothedGain, gainTarget, mixGainCoeff, 1e-6f);
        smooth (smoothedBypass, 0.0f, bypassCoeff, 1e-4f);

        float v = std::tanh (mono * 1.8f) * 1.2f;
        if (growlOn)
            v = std::tanh (v * drive) * growlNorm;
        v += y * airAmount;

        for (size_t c = 0; c < output.size(); ++c)
        {
            const float dry = c == 0 ? L : R;
            const float engineSample = engineOutput[c][(size_t) i];
            // The clipper's tanh takes the mixed voice, as in the engine, so it waits for the voice's
            // tanh calls; where it runs is taken from the engine's own output.
            float shaped = ((1.0f - smoothedMix) * dry + smoothedMix * v) * smoothedGain;
            if (clipped (engineSample))
                shaped = 0.9f + 0.6f * std::tanh ((std::abs (shaped) - clipThreshold) / 0.6f);
            output[c][(size_t) i] = (dry - shaped) * smoothedBypass + shaped;
        }
    }
}

double MandatoryWorkFloor::tanhCallsPerFrame (const std::vector<std::vector<float>>& engineOutput) const
{
    long clippedSamples = 0;
    for (const auto& channel : engineOutput)
        clippedSamples += std::count_if (channel.begin(), channel.end(), clipped);
    return (growlOn ? 2.0 : 1.0) + (double) clippedSamples / (double) engineOutput.front().size();
}
