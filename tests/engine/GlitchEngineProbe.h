#pragma once

#include "engine/GlitchEngine.h"

// White-box view of the engine's private state, for the unit tests only.
struct GlitchEngineProbe
{
    explicit GlitchEngineProbe (GlitchEngine& e) : engine (e) {}

    std::vector<float>& captureBuffer() { return engine.captureBuffer; }
    int& writeIndex() { return engine.writeIndex; }
    int& sliceLength() { return engine.sliceLength; }
    int& sliceStart() { return engine.sliceStart; }
    int& samplesLeft() { return engine.samplesLeft; }
    int& repeatsLeft() { return engine.repeatsLeft; }
    bool& reversed() { return engine.reversed; }
    float& rate() { return engine.rate; }
    float& readPosition() { return engine.readPosition; }
    juce::Random& random() { return engine.random; }
    float bypassCoeff() const { return engine.bypassCoeff; }
    float mixGainCoeff() const { return engine.mixGainCoeff; }
    float& smoothedBypass() { return engine.smoothedBypass; }
    float& smoothedMix() { return engine.smoothedMix; }
    float& smoothedGain() { return engine.smoothedGain; }
    const GlitchEngine::Biquad& airFilter() const { return engine.airFilter; }

    GlitchEngine& engine;
};

// One slice as the scheduler chose it.
struct SliceChoice
{
    int length = 0;
    int passes = 0;
    bool reversed = false;
    float rate = 1.0f;

    bool operator== (const SliceChoice& o) const
    {
        return length == o.length && passes == o.passes && reversed == o.reversed && rate == o.rate;
    }
};

// Runs the engine sample by sample on a quiet signal and records each new slice at the moment
// it is chosen (a slice starts when sliceStart/readPosition reset with all repeats still to come).
inline std::vector<SliceChoice> recordSlices (GlitchEngine& engine, int numSlices)
{
    GlitchEngineProbe probe (engine);
    std::vector<SliceChoice> slices;
    float sample = 0.0f;

    while ((int) slices.size() < numSlices)
    {
        const bool choosesNext = probe.samplesLeft() <= 0 && probe.repeatsLeft() == 0;
        engine.process (&sample, nullptr, 1);
        if (choosesNext)
            slices.push_back ({ probe.sliceLength(), probe.repeatsLeft() + 1, probe.reversed(), probe.rate() });
    }

    return slices;
}
