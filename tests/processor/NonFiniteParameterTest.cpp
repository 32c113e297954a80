#include "KrumbProcessorProbe.h"
#include "support/AudioBuffers.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // One column of the documented parameters, in the host's order, as the engine receives it.
    std::array<float, 9> contractColumn (double ParameterContractRow::*column)
    {
        std::array<float, 9> values {};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (float) (ParameterContract::rows[i].*column);
        return values;
    }

    // The engine's parameter block in the host's parameter order.
    std::array<float, 9> engineParameters (KrumbAudioProcessor& p)
    {
        const auto& e = KrumbProcessorProbe::engine (p);
        return { e.twist, e.repeat, e.pitch, e.reverse, e.growl, e.air, e.mix, e.gain, e.bypassed ? 1.0f : 0.0f };
    }
}

// What a host can send as a normalised value, and what the engine then works with.
TEST (NonFiniteParameter, NeverReachesTheEngine)
{
    const auto defaults = contractColumn (&ParameterContractRow::defaultValue);
    const auto minimums = contractColumn (&ParameterContractRow::minimum);
    const auto maximums = contractColumn (&ParameterContractRow::maximum);

    struct Case { float normalised; const std::array<float, 9>& expected; };
    const Case cases[] {
        { std::numeric_limits<float>::quiet_NaN(), defaults },
        { -std::numeric_limits<float>::quiet_NaN(), defaults },
        { std::numeric_limits<float>::infinity(), maximums },
        { -std::numeric_limits<float>::infinity(), minimums },
        { 3.0e38f, maximums },
        { -1.0e-40f, minimums }, // a denormal
    };

    for (const auto& c : cases)
    {
        KrumbAudioProcessor processor;
        processor.prepareToPlay (48000.0, 64);

        // Off-default values first, so a value that does not arrive would show.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.77f);
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (c.normalised);

        auto buffer = AudioBuffers::noise (2, 64);
        AudioBuffers::process (processor, buffer);
        const auto received = engineParameters (processor);
        for (size_t i = 0; i < received.size(); ++i)
            EXPECT_FLOAT_EQ (received[i], c.expected[i]) << "value " << c.normalised << ", parameter " << i;
    }
}
