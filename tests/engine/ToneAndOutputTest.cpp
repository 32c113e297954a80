#include "GlitchEngineProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    std::vector<float> noise (int length, float amplitude, juce::int64 seed = 11)
    {
        juce::Random random (seed);
        std::vector<float> out ((size_t) length);
        for (auto& x : out)
            x = (random.nextFloat() * 2.0f - 1.0f) * amplitude;
        return out;
    }

    // Processes one sample at a time so a test can look at the state in between.
    float step (GlitchEngine& engine, float in)
    {
        engine.process (&in, nullptr, 1);
        return in;
    }
}

TEST (SoftClip, IsLinearUpToPointNineAndApproachesOnePointFive)
{
    const float atOnePointFive = 0.9f + 0.6f * std::tanh (1.0f);
    struct Case { float in, out; };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 0.5f, 0.5f }, Case { -0.9f, -0.9f }, Case { 0.9f, 0.9f },
                           Case { 1.5f, atOnePointFive }, Case { -1.5f, -atOnePointFive } })
        EXPECT_FLOAT_EQ (GlitchEngine::softClip (c.in), c.out) << c.in;

    EXPECT_NEAR (GlitchEngine::softClip (1000.0f), 1.5f, 1e-6f);
    EXPECT_LE (std::abs (GlitchEngine::softClip (-1.0e30f)), 1.5f);
    // continuous with slope 1 at the knee
    EXPECT_NEAR (GlitchEngine::softClip (0.9001f), 0.9001f, 1e-6f);
}

TEST (Coefficients, SmoothersAndAirFilterAt48k)
{
    GlitchEngine engine;
    engine.prepare (48000.0, 256);
    GlitchEngineProbe probe (engine);

    EXPECT_FLOAT_EQ (probe.bypassCoeff(), 1.0f - std::exp (-1.0f / 240.0f));
    EXPECT_FLOAT_EQ (probe.mixGainCoeff(), 1.0f - std::exp (-1.0f / 480.0f));

    // Textbook RBJ high-pass, f0 5500 Hz, Q 0.7.
    const double pi = 3.14159265358979323846;
    const double w0 = 2.0 * pi * 5500.0 / 48000.0;
    const double alpha = std::sin (w0) / (2.0 * 0.7);
    const double a0 = 1.0 + alpha;
    const auto& f = probe.airFilter();
    EXPECT_NEAR (f.b0, (1.0 + std::cos (w0)) / 2.0 / a0, 1e-6);
    EXPECT_NEAR (f.b1, -(1.0 + std::cos (w0)) / a0, 1e-6);
    EXPECT_NEAR (f.a1, -2.0 * std::cos (w0) / a0, 1e-6);
    EXPECT_NEAR (f.a2, (1.0 - alpha) / a0, 1e-6);
    EXPECT_EQ (f.b0, f.b2);
    EXPECT_FLOAT_EQ (f.b1, -2.0f * f.b0);
    EXPECT_LT (f.a1, 0.0f);
}

TEST (Coefficients, SampleRateZeroOrBelowMeans44100)
{
    for (double rate : { 0.0, -48000.0 })
    {
        GlitchEngine engine;
        engine.prepare (rate, 0);
        EXPECT_EQ (engine.sampleRate, 44100.0);
        EXPECT_EQ (engine.blockCapacity, 64);
        EXPECT_EQ (GlitchEngineProbe (engine).captureBuffer().size(), 44100u);
    }
}

TEST (Smoothers, MixMovesByItsCoefficientAndSnapsWithinTolerance)
{
    GlitchEngine engine;
    engine.prepare (48000.0, 256);
    GlitchEngineProbe probe (engine);
    const float c = probe.mixGainCoeff();

    engine.mix = 0.0f;
    float expected = 1.0f;
    for (int i = 0; i < 20000 && expected != 0.0f; ++i)
    {
        expected += (0.0f - expected) * c;
        if (std::abs (expected) < 1e-5f)
            expected = 0.0f;
        step (engine, 0.1f);
        ASSERT_EQ (probe.smoothedMix(), expected) << i;
    }
    EXPECT_EQ (probe.smoothedMix(), 0.0f);
}

TEST (Smoothers, BypassCrossfadeSettlesToTheDryInput)
{
    GlitchEngine engine;
    engine.prepare (48000.0, 4096);
    GlitchEngineProbe probe (engine);
    auto input = noise (48000, 0.8f);

    auto warmUp = input;
    engine.process (warmUp.data(), nullptr, 4096);

    engine.bypassed = true;
    step (engine, 0.0f);
    EXPECT_FLOAT_EQ (probe.smoothedBypass(), probe.bypassCoeff());

    // (1 - c)^n drops below 1e-4 after about 2210 samples at 48 kHz; it then snaps to 1.
    for (int i = 0; i < 2400; ++i)
        step (engine, 0.0f);
    EXPECT_EQ (probe.smoothedBypass(), 1.0f);

    auto bypassed = input;
    engine.process (bypassed.data(), nullptr, 4096);
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (bypassed[(size_t) i], input[(size_t) i], 1e-6f) << i;
}

TEST (Output, MixZeroGivesTheSoftClippedDryWhileTheEngineRunsOn)
{
    GlitchEngine engine;
    engine.mix = 0.0f;
    engine.gain = 6.0f;
    engine.prepare (48000.0, 4096);
    auto input = noise (4096, 0.9f);
    auto output = input;
    engine.process (output.data(), nullptr, 4096);

    const float gain = std::pow (10.0f, 6.0f * 0.05f);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (output[i], GlitchEngine::softClip (input[i] * gain)) << i;
    EXPECT_GT (engine.envelope, 0.0f);
}

TEST (Output, GainIsLimitedInProcessButNotInTheStartingValue)
{
    struct Case { float dB; float start; float target; };
    for (const auto& c : { Case { 40.0f, 100.0f, std::pow (10.0f, 0.6f) },
                           Case { -30.0f, std::pow (10.0f, -1.5f), std::pow (10.0f, -1.2f) },
                           Case { -120.0f, 0.0f, std::pow (10.0f, -1.2f) } })
    {
        GlitchEngine engine;
        engine.gain = c.dB;
        engine.prepare (48000.0, 256);
        GlitchEngineProbe probe (engine);
        EXPECT_FLOAT_EQ (probe.smoothedGain(), c.start) << c.dB;

        // Single-precision one-pole steps can stall a few ulps short of the snap tolerance.
        for (int i = 0; i < 48000; ++i)
            step (engine, 0.0f);
        EXPECT_NEAR (probe.smoothedGain(), c.target, c.target * 1e-4f) << c.dB;
    }
}

TEST (Output, MonoReadsAndWritesOnlyTheLeftChannel)
{
    const auto input = noise (6000, 0.7f);

    GlitchEngine mono;
    mono.prepare (44100.0, 6000);
    auto left = input;
    mono.process (left.data(), nullptr, 6000);

    // A stereo pair of identical channels has the same mono sum, so the same output.
    GlitchEngine stereo;
    stereo.prepare (44100.0, 6000);
    auto l = input, r = input;
    stereo.process (l.data(), r.data(), 6000);

    EXPECT_EQ (left, l);
    EXPECT_EQ (left, r);
}

TEST (PlaybackRead, EveryPassStartsSilentWithWindowZero)
{
    GlitchEngine engine;
    engine.air = 0.0f;
    engine.growl = 0.0f;
    engine.twist = 1.0f;
    engine.repeat = 1.0f;
    engine.prepare (48000.0, 256);
    GlitchEngineProbe probe (engine);

    const auto input = noise (48000 * 2, 0.8f);
    int passStarts = 0;
    for (float x : input)
    {
        const bool startsPass = probe.samplesLeft() <= 0;
        const float out = step (engine, x);
        if (startsPass)
        {
            ++passStarts;
            ASSERT_EQ (out, 0.0f);
        }
    }
    EXPECT_GT (passStarts, 40);
}

TEST (PlaybackRead, InterpolatesAndRunsBackwardsFromTheNewestSample)
{
    GlitchEngine engine;
    engine.air = 0.0f;
    engine.growl = 0.0f;
    engine.prepare (48000.0, 256);
    GlitchEngineProbe probe (engine);

    auto& buffer = probe.captureBuffer();
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (float) (i % 1000) * 0.001f;

    struct Case { bool reversed; float position; float rate; int samplesLeft; float expectedS; float expectedW; };
    // A slice of 100 samples from index 500; the fade is 96 samples long at 48 kHz.
    const Case cases[] {
        { false, 10.25f, 1.0f, 90, 0.51025f, 10.25f / 96.0f }, // linear interpolation
        { true, 48.0f, 1.0f, 52, 0.551f, 0.5f },               // backwards from position 99
        { true, 99.5f, 1.0f, 1, 0.5f, 1.0f / 96.0f },           // below 0 reads the slice's first sample
        { false, 99.5f, 1.0f, 5, 0.598999f, 5.0f / 96.0f },    // never beyond length - 1.001
        { false, 40.0f, 2.0f, 60, 0.54f, 0.625f },             // fade-in grows with position x rate
    };

    for (const auto& c : cases)
    {
        probe.sliceStart() = 500;
        probe.sliceLength() = 100;
        probe.samplesLeft() = c.samplesLeft;
        probe.repeatsLeft() = 0;
        probe.reversed() = c.reversed;
        probe.rate() = c.rate;
        probe.readPosition() = c.position;
        probe.writeIndex() = 20000;

        const float out = step (engine, 0.0f);
        const float expected = GlitchEngine::softClip (std::tanh (c.expectedS * c.expectedW * 1.8f) * 1.2f);
        EXPECT_NEAR (out, expected, 2e-6f) << c.reversed << " " << c.position;
    }
}

TEST (Air, FilterRunsEvenWhenAirIsOff)
{
    const auto input = noise (5000, 0.5f);
    GlitchEngine off, on;
    off.air = 0.0f;
    on.air = 1.0f;
    off.prepare (48000.0, 5000);
    on.prepare (48000.0, 5000);
    auto a = input, b = input;
    off.process (a.data(), nullptr, 5000);
    on.process (b.data(), nullptr, 5000);

    EXPECT_EQ (GlitchEngineProbe (off).airFilter().z1, GlitchEngineProbe (on).airFilter().z1);
    EXPECT_EQ (GlitchEngineProbe (off).airFilter().z2, GlitchEngineProbe (on).airFilter().z2);
    EXPECT_NE (a, b);
}

TEST (Envelope, StaysWithinZeroAndOne)
{
    GlitchEngine engine;
    engine.growl = 1.0f;
    engine.air = 1.0f;
    engine.prepare (48000.0, 4096);
    float highest = 0.0f;
    for (int block = 0; block < 30; ++block)
    {
        auto loud = noise (4096, 1.0f, block);
        engine.process (loud.data(), nullptr, 4096);
        EXPECT_GE (engine.envelope, 0.0f);
        EXPECT_LE (engine.envelope, 1.0f);
        highest = std::max (highest, engine.envelope);
    }
    EXPECT_GT (highest, 0.5f);
}
