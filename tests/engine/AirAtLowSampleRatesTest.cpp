#include "GlitchEngineProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    std::vector<float> processNoise (GlitchEngine& engine, int length)
    {
        juce::Random random (21);
        std::vector<float> samples ((size_t) length);
        for (auto& x : samples)
            x = random.nextFloat() * 1.6f - 0.8f;
        for (int offset = 0; offset < length; offset += 256)
            engine.process (samples.data() + offset, nullptr, std::min (256, length - offset));
        return samples;
    }
}

// 5500 Hz lies at or above half the sample rate up to 11 kHz: nothing is above it to pass.
TEST (AirAtLowSampleRates, UpTo11kHzTheAirBandIsEmpty)
{
    for (const double rate : { 8000.0, 11000.0 })
    {
        GlitchEngine withAir, withoutAir;
        withAir.air = 1.0f;
        withoutAir.air = 0.0f;
        withAir.prepare (rate, 256);
        withoutAir.prepare (rate, 256);

        const auto& f = GlitchEngineProbe (withAir).airFilter();
        for (float c : { f.b0, f.b1, f.b2, f.a1, f.a2 })
            EXPECT_EQ (c, 0.0f) << rate;

        EXPECT_EQ (processNoise (withAir, (int) rate), processNoise (withoutAir, (int) rate)) << rate;
    }
}

// Above 11 kHz the high-pass is stable: both poles inside the unit circle (the stability
// triangle of a second-order section).
TEST (AirAtLowSampleRates, Above11kHzTheAirFilterIsStable)
{
    for (const double rate : { 11025.0, 16000.0, 22050.0, 44100.0, 384000.0 })
    {
        GlitchEngine engine;
        engine.prepare (rate, 256);
        const auto& f = GlitchEngineProbe (engine).airFilter();
        EXPECT_LT (std::abs (f.a2), 1.0f) << rate;
        EXPECT_LT (std::abs (f.a1), 1.0f + f.a2) << rate;
        EXPECT_GT (f.b0, 0.0f) << rate;
    }
}
