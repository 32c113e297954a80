#include "processor/KrumbAudioProcessor.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    constexpr int numBlocks = 60;

    // Noise through a fresh processor; before each block, `step` may change it.
    juce::AudioBuffer<float> render (const std::function<void (KrumbAudioProcessor&, int block)>& step)
    {
        KrumbAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        juce::Random random (5);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> output (2, blockSize * numBlocks);
        for (int block = 0; block < numBlocks; ++block)
        {
            step (processor, block);
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() * 1.2f - 0.6f);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, block * blockSize, buffer, c, 0, blockSize);
        }
        return output;
    }

    bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < 2; ++c)
            if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    }

    juce::MemoryBlock stateOf (KrumbAudioProcessor& processor)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }
}

// The engine hears the value plus the amount, held to the range, for as long as the host holds
// it: the same samples as the parameter itself at that value. The parameter and the state stay.
TEST (Modulation, TheEngineHearsTheValuePlusTheAmountWhileTheParameterStays)
{
    const auto unmodulated = render ([] (KrumbAudioProcessor&, int) {});

    struct Case { const char* name; Parameters::Index index; float value, amount, heard; };
    const Case cases[] {
        { "twist 0.5 + 0.25", Parameters::twist, 0.5f, 0.25f, 0.75f },
        { "gain 6 dB + 20 dB, held to 12 dB", Parameters::gain, 6.0f, 20.0f, 12.0f },
        { "mix 1 - 0.75", Parameters::mix, 1.0f, -0.75f, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto id = Parameters::info (c.index).id;
        juce::MemoryBlock stateBefore, stateAfter;
        float valueAfter = 0.0f;
        // Modulated for the first half, then the host ends it.
        const auto modulated = render ([&] (KrumbAudioProcessor& p, int block)
        {
            if (block == 0)
            {
                setRealValue (p, id, c.value);
                stateBefore = stateOf (p);
                p.setModulation (c.index, c.amount);
            }
            if (block == numBlocks / 2)
            {
                valueAfter = realValue (p, id);
                stateAfter = stateOf (p);
                p.setModulation (c.index, 0.0f);
            }
        });
        const auto moved = render ([&] (KrumbAudioProcessor& p, int block)
        {
            if (block == 0)
                setRealValue (p, id, c.heard);
            if (block == numBlocks / 2)
                setRealValue (p, id, c.value);
        });

        EXPECT_TRUE (identical (modulated, moved));
        EXPECT_FALSE (identical (modulated, unmodulated));
        EXPECT_EQ (valueAfter, c.value);
        EXPECT_EQ (stateAfter, stateBefore);
    }
}

TEST (Modulation, BypassAndNonFiniteAmountsChangeNothing)
{
    const auto unmodulated = render ([] (KrumbAudioProcessor&, int) {});
    const auto tried = render ([] (KrumbAudioProcessor& p, int block)
    {
        if (block != 0)
            return;
        p.setModulation (Parameters::bypass, 1.0f);
        p.setModulation (Parameters::twist, std::numeric_limits<float>::quiet_NaN());
        p.setModulation (Parameters::gain, std::numeric_limits<float>::infinity());
    });
    EXPECT_TRUE (identical (tried, unmodulated));

    const auto cleared = render ([] (KrumbAudioProcessor& p, int block)
    {
        if (block == 0)
            p.setModulation (Parameters::twist, 0.4f);
        if (block == 1)
            p.clearModulation();
    });
    const auto twistForOneBlock = render ([] (KrumbAudioProcessor& p, int block)
    {
        if (block == 0)
            setRealValue (p, "twist", 0.9f);
        if (block == 1)
            setRealValue (p, "twist", 0.5f);
    });
    EXPECT_TRUE (identical (cleared, twistForOneBlock));
}
