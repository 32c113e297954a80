#include "GlitchEngineProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    struct Settings
    {
        float twist = 0.5f, repeat = 0.5f, pitch = 0.5f, reverse = 0.3f;
    };

    GlitchEngine makeEngine (double sampleRate, Settings s)
    {
        GlitchEngine engine;
        engine.twist = s.twist;
        engine.repeat = s.repeat;
        engine.pitch = s.pitch;
        engine.reverse = s.reverse;
        engine.prepare (sampleRate, 512);
        return engine;
    }

    // The scheduler's draws, predicted from a separate generator with the same seed and the
    // chances worked out by hand for the settings under test.
    std::vector<SliceChoice> predictSlices (double sampleRate, float twist, float repeatScale,
                                            float reverseChance, float pitchChance, int count)
    {
        const float rates[] { 1.0f, 0.5f, 1.5f, 2.0f };
        juce::Random reference (454340);
        std::vector<SliceChoice> slices;

        for (int i = 0; i < count; ++i)
        {
            SliceChoice c;
            const float maxSeconds = 0.22f - twist * 0.15f;
            c.length = (int) ((double) (reference.nextFloat() * (maxSeconds - 0.03f) + 0.03f) * sampleRate);
            const float r2 = reference.nextFloat();
            c.passes = 1 + std::clamp (1 - (int) (r2 * ((twist * -6.0f) * repeatScale)), 1, 13);
            c.reversed = reference.nextFloat() < reverseChance;
            c.rate = reference.nextFloat() < pitchChance ? rates[reference.nextInt (4)] : 1.0f;
            slices.push_back (c);
        }

        return slices;
    }
}

TEST (SliceScheduler, CaptureBufferHoldsOneSecond)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto engine = makeEngine (rate, {});
        EXPECT_EQ (GlitchEngineProbe (engine).captureBuffer().size(), (size_t) rate);
    }
}

TEST (SliceScheduler, DefaultSettingsFollowTheSeededDrawSequence)
{
    // Defaults: reverse chance 0.5 * 0.6 * (0.3 / 0.3) = 0.3, pitch chance 2 * 0.5 * 0.5 * 0.7 = 0.35.
    for (double rate : { 44100.0, 48000.0 })
    {
        auto engine = makeEngine (rate, {});
        EXPECT_EQ (recordSlices (engine, 60), predictSlices (rate, 0.5f, 1.0f, 0.3f, 0.35f, 60)) << rate;
    }
}

TEST (SliceScheduler, HeavySettingsFollowTheSeededDrawSequence)
{
    // twist 1, repeat 1, reverse 0.5: reverse chance clamps to 1; pitch 1: chance 2 * 0.7 = 1.4 clamps to 1.
    auto engine = makeEngine (48000.0, { 1.0f, 1.0f, 1.0f, 0.5f });
    const auto slices = recordSlices (engine, 300);
    EXPECT_EQ (slices, predictSlices (48000.0, 1.0f, 2.0f, 1.0f, 1.0f, 300));

    int fewest = 99, most = 0;
    for (const auto& s : slices)
    {
        fewest = std::min (fewest, s.passes);
        most = std::max (most, s.passes);
        EXPECT_TRUE (s.reversed);
        EXPECT_GE (s.length, 1439);
        EXPECT_LE (s.length, 3359);
    }
    // repeats range over 1..12: 2 to 13 passes
    EXPECT_EQ (fewest, 2);
    EXPECT_EQ (most, 13);
}

TEST (SliceScheduler, TwistZeroPlaysEverySliceTwiceForwardAtUnityRate)
{
    auto engine = makeEngine (48000.0, { 0.0f, 1.0f, 1.0f, 1.0f });
    const auto slices = recordSlices (engine, 40);

    for (const auto& s : slices)
    {
        EXPECT_EQ (s.passes, 2);
        EXPECT_FALSE (s.reversed);
        EXPECT_EQ (s.rate, 1.0f);
        EXPECT_GE (s.length, 1439);
        EXPECT_LE (s.length, 10559);
    }

    // Four draws per slice, whatever the chances: after 40 slices the engine's generator stands
    // where a fresh one stands after 160 draws.
    juce::Random reference (454340);
    for (int i = 0; i < 4 * 40; ++i)
        reference.nextFloat();
    auto copy = GlitchEngineProbe (engine).random();
    EXPECT_EQ (copy.nextInt(), reference.nextInt());
}

TEST (SliceScheduler, DrawnLengthsStayWithinTheirRanges)
{
    struct Case { double rate; float twist; int shortest; int longest; };
    for (const auto& c : { Case { 48000.0, 0.0f, 1439, 10559 }, Case { 48000.0, 0.5f, 1439, 6959 },
                           Case { 48000.0, 1.0f, 1439, 3359 }, Case { 44100.0, 0.0f, 1322, 9701 } })
    {
        auto engine = makeEngine (c.rate, { c.twist, 0.0f, 0.0f, 0.0f });
        int shortest = 1 << 30, longest = 0;
        for (const auto& s : recordSlices (engine, 400))
        {
            shortest = std::min (shortest, s.length);
            longest = std::max (longest, s.length);
        }
        EXPECT_GE (shortest, c.shortest);
        EXPECT_LE (longest, c.longest);
        // 400 uniform draws come close to both ends
        EXPECT_LT (shortest, c.shortest + (c.longest - c.shortest) / 50);
        EXPECT_GT (longest, c.longest - (c.longest - c.shortest) / 50);
    }
}

TEST (SliceScheduler, NewSliceIsTheNewestInputWithTheCurrentSampleLast)
{
    auto engine = makeEngine (48000.0, {});
    GlitchEngineProbe probe (engine);
    std::vector<float> input (3000, 0.0f);
    engine.process (input.data(), nullptr, 2000); // somewhere inside the first slice

    probe.samplesLeft() = 0;
    probe.repeatsLeft() = 0;
    float sample = 0.0f;
    engine.process (&sample, nullptr, 1);

    const int n = (int) probe.captureBuffer().size();
    EXPECT_EQ (probe.writeIndex(), 2001);
    EXPECT_EQ ((probe.sliceStart() + probe.sliceLength()) % n, 2001);
}

TEST (SliceScheduler, RepeatedPrepareWithSameRateAndNoLargerBlockChangesNothing)
{
    juce::Random noise (7);
    std::vector<float> input (20000);
    for (auto& x : input)
        x = noise.nextFloat() * 2.0f - 1.0f;

    auto reference = input;
    GlitchEngine whole;
    whole.prepare (48000.0, 512);
    for (int offset = 0; offset < 20000; offset += 500)
        whole.process (reference.data() + offset, nullptr, 500);

    auto interrupted = input;
    GlitchEngine engine;
    engine.prepare (48000.0, 512);
    for (int offset = 0; offset < 20000; offset += 500)
    {
        engine.process (interrupted.data() + offset, nullptr, 500);
        engine.prepare (48000.0, 256);
    }
    EXPECT_EQ (interrupted, reference);
}

TEST (SliceScheduler, FullResetRestartsTheSameSequence)
{
    juce::Random noise (3);
    std::vector<float> input (30000);
    for (auto& x : input)
        x = noise.nextFloat() - 0.5f;

    GlitchEngine engine;
    engine.prepare (48000.0, 30000);
    auto first = input;
    engine.process (first.data(), nullptr, 30000);

    engine.prepare (44100.0, 30000); // a different rate resets fully
    engine.prepare (48000.0, 30000); // and so does going back
    auto second = input;
    engine.process (second.data(), nullptr, 30000);

    EXPECT_EQ (first, second);
}
