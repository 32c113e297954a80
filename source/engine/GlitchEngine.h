#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The sound engine. Runs on the audio thread only; prepare() is the only call that allocates. It
// depends on nothing but juce::Random and the maths library.
//
// Signal flow, per sample:
//   capture      the mono sum of the input goes into a one-second ring buffer;
//   scheduling   when a pass ends, the slice plays again or a new one is drawn: the newest stretch
//                of the recording, with its length, repeat count, direction and rate drawn from
//                the seeded generator;
//   slice read   the slice is read with linear interpolation and a short fade at both ends of
//                every pass (the window);
//   shaping      tanh saturation of the windowed slice, then the growl drive when growl is up;
//   air band     a high-passed copy of the dry input (5.5 kHz) joins the voice: the wet voice;
//   activity     an envelope follows the windowed voice level for the editor;
//   smoothers    mix, output gain and bypass glide towards their targets;
//   output       per channel, the dry channel and the wet voice are mixed, levelled by the gain,
//                soft-clipped and crossfaded with the untouched input by the bypass amount.
//
// The samples are worked in these stages over short stretches (StageBuffers): the slice reads in
// sample order, the tanh shaping of the whole stretch at once (vectorised), the serial filter,
// envelope and smoothers, then the output per channel. Each sample still sees exactly the
// operations, in the same order, that it would see going through the flow alone (as the
// benchmark's bench/ReferenceEngine does), so the output bits do not depend on the stretch length.
class GlitchEngine
{
public:
    GlitchEngine() = default;

    // Resets fully unless already prepared for this rate and at least this block size; a full
    // reset starts the smoothers from the parameter block.
    void prepare (double newSampleRate, int maxBlockSize);

    // Starts afresh at the prepared rate and capacity, as the first prepare did: an empty
    // recording, the first slice of the seeded schedule, still filters and the smoothers at the
    // parameter block. Allocates nothing. Only once prepared.
    void reset() noexcept;

    // Puts the mix, gain and bypass smoothers at the parameter block's values, with no glide.
    void startSmoothers() noexcept;

    // Processes in place. right may be null (mono). Never more than blockCapacity samples.
    void process (float* left, float* right, int numSamples);

    // The parameter block, written by the processor before every block; the parameters' defaults
    // until then (gain in decibels, the others 0..1).
    float twist = 0.5f;
    float repeat = 0.5f;
    float pitch = 0.5f;
    float reverse = 0.3f;
    float growl = 0.3f;
    float air = 0.25f;
    float mix = 1.0f;
    float gain = 0.0f;
    bool bypassed = false;

    // The recording the slices are read from holds this long a stretch of the input.
    static constexpr double captureSeconds = 1.0;

    // How long the output can go on after the input stops: the tail the processor reports. With
    // the input silent, an output sample is the wet voice levelled by the mix and gain smoothers,
    // soft-clipped and faded by the bypass amount; a zero voice comes out as exact silence
    // whatever their state, so they and the clipper add no time. The voice has two parts:
    // - the slices read nothing but the recording. Silence overwrites the last input sample one
    //   capture length later, and from then on every read, and tanh of it, is 0. The longest slice
    //   (just under 220 ms), the most repeats (13 passes; at twist near 2/3 and repeat 1 the passes
    //   of one slice can last 1.2 s) and the slowest rate (0.5, whose passes last as long as at
    //   rate 1) only decide which part of that second is heard, never how long after it.
    // - the air band, the input's 5.5 kHz high-pass, rings on after the input: the tail of its
    //   impulse response, for a full-scale input on the loudest wet path (air 1, x 1.4, +12 dB),
    //   is below -96 dBFS within 1.3 ms at 16 kHz and above and within 0.24 s at 11.025 kHz
    //   (below 11 kHz the band is empty), inside the second.
    // So the output is below -96 dBFS one capture length after the input's last sample.
    static constexpr double longestRingOutSeconds = captureSeconds;

    double sampleRate = 44100.0;
    bool prepared = false;
    int blockCapacity = 0;

    // Length of the stretches the stages work on, 1 to maxStageLength; the output is the same
    // for every length (the benchmark varies it).
    static constexpr int maxStageLength = 256;
    static constexpr int defaultStageLength = 128;
    void setStageLength (int length) noexcept;

private:
    friend struct GlitchEngineProbe; // white-box access for the unit tests

    struct Biquad
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;
    };

    // Values derived from the parameter block once per process() call.
    // Key: T twist, R2 twice repeat, G growl, A air, M mix, each limited to its range.
    struct CallValues
    {
        float T, R2, reverseChance, pitchChance;
        float G, A, M, gainTarget, bypassTarget, drive, growlNorm;
    };

    // Scratch for one stretch of samples, owned by the engine so that process() allocates nothing.
    struct StageBuffers
    {
        alignas (64) float voice[maxStageLength];        // tanh argument, then the wet voice
        alignas (64) float window[maxStageLength];       // fade window w
        alignas (64) float airBand[maxStageLength];      // the air filter's output
        alignas (64) float mix[maxStageLength];          // smoothed values per sample, while moving
        alignas (64) float gain[maxStageLength];
        alignas (64) float bypass[maxStageLength];
        alignas (64) float mixed[2][maxStageLength];     // clipper input per channel
        alignas (64) float clipArgument[2 * maxStageLength];
        int clipIndex[2 * maxStageLength];
    };

    void computeCoefficients();
    void chooseNextPass (float T, float R2, float reverseChance, float pitchChance);

    void processStretch (float* left, float* right, int length, const CallValues& values);
    void readSlices (const float* left, const float* right, int length, const CallValues& values);
    void shapeVoice (int length, const CallValues& values);
    void addAirAndFollowActivity (int length, const CallValues& values);
    bool moveSmoothers (int length, const CallValues& values); // true: all three settled
    void writeOutput (float* left, float* right, int length, bool settled);

    struct CachedValue
    {
        float argument, result;
    };
    float gainTargetFor (float limitedGain) noexcept;
    float growlNormFor (float drive) noexcept;

    std::vector<float> captureBuffer;
    int writeIndex = 0;

    int sliceLength = 0;
    int sliceStart = 0;
    int samplesLeft = 0;
    int repeatsLeft = 0;
    bool reversed = false;
    float rate = 1.0f;
    float readPosition = 0.0f;

    static constexpr int randomSeed = 454340;
    juce::Random random { randomSeed };

    Biquad airFilter;

    float bypassCoeff = 0.02f;
    float mixGainCoeff = 0.01f;
    float smoothedBypass = 0.0f;
    float smoothedMix = 1.0f;
    float smoothedGain = 1.0f;

    int stageLength = defaultStageLength;
    CachedValue cachedGain { 0.0f, 1.0f }, cachedGrowlNorm { 0.0f, 0.0f };
    StageBuffers stage;

public:
    float envelope = 0.0f;

    static constexpr float rateTable[4] = { 1.0f, 0.5f, 1.5f, 2.0f };

    static float softClip (float x) noexcept;
};
