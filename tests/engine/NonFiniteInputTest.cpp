#include "GlitchEngineProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    std::vector<float> noise (int length, juce::int64 seed)
    {
        juce::Random random (seed);
        std::vector<float> out ((size_t) length);
        for (auto& x : out)
            x = random.nextFloat() * 1.8f - 0.9f;
        return out;
    }

    bool allFinite (const std::vector<float>& samples, size_t from)
    {
        for (size_t i = from; i < samples.size(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
        return true;
    }

    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
}

// A burst of non-finite input must leave the engine exactly as a burst of silence would:
// everything after it, output and activity, is bit for bit the same.
TEST (NonFiniteInput, IsRecordedAsSilenceAndLeavesNoTrace)
{
    constexpr int rate = 48000, blockSize = 512, length = 288 * blockSize; // about three seconds
    constexpr int burstStart = 30000, burstLength = 700;

    for (float special : { notANumber, infinity, -infinity })
    {
        for (bool stereo : { false, true })
        {
            GlitchEngine poisoned, silenced;
            for (auto* engine : { &poisoned, &silenced })
            {
                engine->twist = 0.9f;
                engine->air = 1.0f;
                engine->prepare (rate, blockSize);
            }

            auto left = noise (length, 1), right = noise (length, 2);
            auto silentLeft = left, silentRight = right;
            for (int i = burstStart; i < burstStart + burstLength; ++i)
            {
                left[(size_t) i] = special;              // the right channel stays finite
                silentLeft[(size_t) i] = 0.0f;
                silentRight[(size_t) i] = 0.0f;
            }

            for (int offset = 0; offset < length; offset += blockSize)
            {
                poisoned.process (left.data() + offset, stereo ? right.data() + offset : nullptr, blockSize);
                silenced.process (silentLeft.data() + offset, stereo ? silentRight.data() + offset : nullptr, blockSize);
            }

            const auto after = (size_t) (burstStart + burstLength);
            const auto context = ::testing::Message() << special << (stereo ? " stereo" : " mono");
            EXPECT_TRUE (allFinite (left, after)) << context;
            EXPECT_TRUE (std::equal (left.begin() + (long) after, left.end(), silentLeft.begin() + (long) after)) << context;
            EXPECT_EQ (poisoned.envelope, silenced.envelope) << context;
            if (stereo)
            {
                EXPECT_TRUE (allFinite (right, 0)) << context;
                EXPECT_TRUE (std::equal (right.begin() + (long) after, right.end(), silentRight.begin() + (long) after)) << context;
            }
        }
    }
}

TEST (NonFiniteInput, AirFilterStartsAfreshWhenAHugeInputOverflowsIt)
{
    GlitchEngine engine;
    engine.prepare (48000.0, 64);
    GlitchEngineProbe probe (engine);

    std::vector<float> block (64, 0.0f);
    std::fill_n (block.begin(), 4, std::numeric_limits<float>::max());
    engine.process (block.data(), nullptr, 64);

    EXPECT_TRUE (std::isfinite (probe.airFilter().z1));
    EXPECT_TRUE (std::isfinite (probe.airFilter().z2));
    EXPECT_TRUE (allFinite (block, 4));
}
