#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The engine as it was before the staged version: every sample through the whole signal flow
// (described in GlitchEngine.h) in turn, with the C library's tanhf. Kept unchanged as the
// benchmark's reference for speed and output bits.
class ReferenceEngine
{
public:
    ReferenceEngine() = default;

    void prepare (double newSampleRate, int maxBlockSize);

    // Processes in place. right may be null (mono). Never more than blockCapacity samples.
    void process (float* left, float* right, int numSamples);

    // Parameter block, overwritten by the processor before every block.
    float twist = 0.5f;
    float repeat = 0.5f;
    float pitch = 0.5f;
    float reverse = 0.3f;
    float growl = 0.3f;
    float air = 0.25f;
    float mix = 1.0f;
    float gain = 0.0f;
    bool bypassed = false;

    double sampleRate = 44100.0;
    bool prepared = false;
    int blockCapacity = 0;

private:
    struct Biquad
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;
    };

    void computeCoefficients();
    void resetSmoothers();
    void chooseNextPass (float T, float R2, float reverseChance, float pitchChance);

    std::vector<float> captureBuffer;
    int writeIndex = 0;

    int sliceLength = 0;
    int sliceStart = 0;
    int samplesLeft = 0;
    int repeatsLeft = 0;
    bool reversed = false;
    float rate = 1.0f;
    float readPosition = 0.0f;

    juce::Random random { 454340 };

    Biquad airFilter;

    float bypassCoeff = 0.02f;
    float mixGainCoeff = 0.01f;
    float smoothedBypass = 0.0f;
    float smoothedMix = 1.0f;
    float smoothedGain = 1.0f;

public:
    float envelope = 0.0f;

    static constexpr int randomSeed = 454340;
    static constexpr float rateTable[4] = { 1.0f, 0.5f, 1.5f, 2.0f };

    static float softClip (float x) noexcept;
};
