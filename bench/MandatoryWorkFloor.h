#pragma once

#include <vector>

// The least per-frame work any implementation of the effect must do: the same single-precision
// tanh calls the engine made on this data (voice, growl when on, one per clipped output sample),
// one high-pass biquad on the mono input and three one-pole smoothers with their snapping, with
// the smoothed values applied in the output formula so that nothing is optimised away.
class MandatoryWorkFloor
{
public:
    MandatoryWorkFloor (double sampleRate, float growl, float air, float mix, float gainDb);

    // engineOutput is the engine's output for the same input: its clipped samples say where
    // the engine called the clipper's tanh.
    void process (const std::vector<std::vector<float>>& input,
                  const std::vector<std::vector<float>>& engineOutput,
                  std::vector<std::vector<float>>& output);

    // Average tanh calls per frame that process() makes on this data.
    double tanhCallsPerFrame (const std::vector<std::vector<float>>& engineOutput) const;

private:
    bool growlOn;
    float drive, growlNorm, airAmount, mixTarget, gainTarget;
    float b0, b1, b2, a1, a2;
    float bypassCoeff, mixGainCoeff;
};
