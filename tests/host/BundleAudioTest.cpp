#include "host/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int inputLength = 48000;
    constexpr int tailLength = 12000; // 0.25 s

    // Every sound parameter away from its default, so slices, pitch, reverse and drive all play a part.
    const ParameterValues startValues { { "twist", 1.0f }, { "repeat", 1.0f }, { "pitch", 0.9f }, { "reverse", 0.7f },
                                        { "growl", 0.6f }, { "air", 0.2f }, { "mix", 1.0f }, { "gain", -2.0f } };

    struct Scenario
    {
        const char* name;
        int numChannels;
        int hostBlock;          // the bundle is prepared for and fed blocks of this size
        int processorMaximum;   // the in-process processor is prepared for this maximum...
        int processorBlock;     // ...and fed blocks of this size
        juce::int64 changeAt = -1;   // the block starting here first gets `change`
        ParameterValues change = {};
    };

    template <typename Setter>
    BlockRenderer::BlockStart changeParameters (const Scenario& scenario, int blockSize, Setter set)
    {
        return [&scenario, blockSize, set] (juce::int64 start)
        {
            if (scenario.changeAt >= 0 && start >= scenario.changeAt && start - blockSize < scenario.changeAt)
                set (scenario.change);
        };
    }

    struct Renders
    {
        juce::AudioBuffer<float> input, bundle, inProcess;
    };

    Renders renderBoth (const Scenario& scenario)
    {
        Renders renders;
        renders.input = makeTestSignal (scenario.numChannels, inputLength, sampleRate);

        auto plugin = loadBuiltBundle (sampleRate, scenario.hostBlock);
        if (plugin == nullptr || ! BlockRenderer::prepare (*plugin, scenario.numChannels, sampleRate, scenario.hostBlock))
        {
            ADD_FAILURE() << "cannot prepare the bundle for " << scenario.name;
            return renders;
        }
        setOnHost (*plugin, startValues);
        renders.bundle = renderBlocks (*plugin, renders.input, inputLength + tailLength, scenario.hostBlock,
                                       changeParameters (scenario, scenario.hostBlock,
                                                         [&plugin] (const ParameterValues& v) { setOnHost (*plugin, v); }));

        KrumbAudioProcessor processor;
        EXPECT_TRUE (BlockRenderer::prepare (processor, scenario.numChannels, sampleRate, scenario.processorMaximum));
        setInProcess (processor, startValues);
        renders.inProcess = renderBlocks (processor, renders.input, inputLength + tailLength, scenario.processorBlock,
                                          changeParameters (scenario, scenario.processorBlock,
                                                            [&processor] (const ParameterValues& v) { setInProcess (processor, v); }));
        return renders;
    }

    float largestChange (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int start, int end)
    {
        float largest = 0.0f;
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            for (int i = start; i < end; ++i)
                largest = std::max (largest, std::abs (output.getSample (channel, i) - input.getSample (channel, i)));
        return largest;
    }
}

TEST (BundleAudio, OutputEqualsTheInProcessProcessorSampleForSample)
{
    // A VST3 host never sends more than the maximum it announced, so the bundle gets its 1000-sample
    // blocks with a maximum of 1000, while the in-process processor splits them into pieces of 256.
    const Scenario scenarios[] {
        { "blocks of 1000, processor maximum 256", 2, 1000, 256, 1000 },
        { "blocks of one sample", 2, 1, 1, 1 },
        { "parameters moved between blocks", 2, 512, 512, 512, 24064, { { "twist", 0.2f }, { "pitch", 0.0f }, { "gain", -9.0f }, { "mix", 0.6f } } },
        { "mono", 1, 480, 480, 480 },
    };

    for (const auto& scenario : scenarios)
    {
        const auto renders = renderBoth (scenario);
        ASSERT_EQ (renders.bundle.getNumSamples(), inputLength + tailLength) << scenario.name;
        ASSERT_EQ (renders.bundle.getNumChannels(), scenario.numChannels) << scenario.name;

        std::string first;
        EXPECT_EQ (countDifferingSamples (renders.bundle, renders.inProcess, first), 0) << scenario.name << ", first at " << first;
        EXPECT_GT (largestChange (renders.input, renders.bundle, 0, inputLength), 0.1f) << scenario.name << ": the plug-in left the sound alone";
    }
}

TEST (BundleAudio, BypassSwitchedOnMidRenderSettlesToTheDryInput)
{
    const Scenario scenario { "bypass on after half a second", 2, 480, 480, 480, 24000, { { "bypass", 1.0f } } };
    const auto renders = renderBoth (scenario);
    ASSERT_EQ (renders.bundle.getNumSamples(), inputLength + tailLength);

    std::string first;
    EXPECT_EQ (countDifferingSamples (renders.bundle, renders.inProcess, first), 0) << "first at " << first;

    EXPECT_GT (largestChange (renders.input, renders.bundle, 0, 24000), 0.1f);
    // 100 ms after the switch, far beyond the crossfade, only the dry input is left.
    EXPECT_LT (largestChange (renders.input, renders.bundle, 24000 + 4800, inputLength), 1e-6f);
}

// Set through the host, or restored from a host chunk, before the host prepares the plug-in or
// after it (a VST3 host may restore a project or apply automation between activating the plug-in
// and its first process call): the first block already sounds settled (mix 0 gives the input
// times the gain, bypass gives the input), and the same, bit for bit, whichever way and moment.
TEST (BundleAudio, SettingsMadeBeforeTheFirstBlockApplyFromItsFirstSample)
{
    struct Case
    {
        const char* name;
        ParameterValues values;
        std::optional<float> dryGain = std::nullopt; // the output is the input times this, if given...
        float tolerance = 0.0f;                      // ...to within this
    };
    const Case cases[] {
        { "mix 0, gain -24 dB", { { "mix", 0.0f }, { "gain", -24.0f } }, 0.0630957344f, 1e-7f }, // 10^(-24/20)
        { "gain -24 dB", { { "gain", -24.0f } } },
        { "bypassed", { { "bypass", 1.0f }, { "gain", -24.0f }, { "twist", 1.0f } }, 1.0f, 4e-7f },
        { "twist 0.9, gain +6 dB", { { "twist", 0.9f }, { "gain", 6.0f } } },
    };
    constexpr int length = 1024; // two blocks
    const auto input = makeTestSignal (2, length, sampleRate);

    // viaChunk: restored from a chunk made by another instance; afterPrepare: once prepared.
    const auto render = [&input] (const Case& c, bool viaChunk, bool afterPrepare)
    {
        juce::MemoryBlock chunk;
        if (viaChunk)
        {
            auto source = loadBuiltBundle (sampleRate, 512);
            if (source == nullptr)
                return juce::AudioBuffer<float>();
            setOnHost (*source, c.values);
            source->getStateInformation (chunk);
        }

        auto plugin = loadBuiltBundle (sampleRate, 512);
        if (plugin == nullptr)
            return juce::AudioBuffer<float>();
        const auto apply = [&]
        {
            if (viaChunk)
                plugin->setStateInformation (chunk.getData(), (int) chunk.getSize());
            else
                setOnHost (*plugin, c.values);
        };

        if (! afterPrepare)
            apply();
        EXPECT_TRUE (BlockRenderer::prepare (*plugin, 2, sampleRate, 512));
        if (afterPrepare)
            apply();
        return renderBlocks (*plugin, input, length, 512);
    };

    const auto defaults = render ({ "defaults", {} }, false, false);
    ASSERT_EQ (defaults.getNumSamples(), length);

    for (const auto& c : cases)
    {
        // Set on the parameters before prepare: what every other way and moment must match.
        const auto reference = render (c, false, false);
        ASSERT_EQ (reference.getNumSamples(), length) << c.name;
        EXPECT_GT (largestDifference (reference, defaults), 0.01f) << c.name << ": the values change nothing";

        for (const bool viaChunk : { false, true })
        {
            for (const bool afterPrepare : { false, true })
            {
                const auto name = std::string (c.name) + (viaChunk ? ", restored" : ", set") + (afterPrepare ? " after prepare" : " before prepare");
                const auto output = render (c, viaChunk, afterPrepare);
                ASSERT_EQ (output.getNumSamples(), length) << name;

                std::string first;
                EXPECT_EQ (countDifferingSamples (output, reference, first), 0) << name << ", first at " << first;

                if (c.dryGain)
                {
                    float largest = 0.0f;
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = 0; i < 512; ++i)
                            largest = std::max (largest, std::abs (output.getSample (channel, i) - input.getSample (channel, i) * *c.dryGain));
                    EXPECT_LE (largest, c.tolerance) << name;
                }
            }
        }
    }
}
