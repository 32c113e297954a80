#include "host/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    const ParameterValues customValues { { "twist", 0.8f }, { "repeat", 0.1f }, { "pitch", 0.9f }, { "reverse", 0.6f },
                                         { "growl", 0.7f }, { "air", 0.05f }, { "mix", 0.4f }, { "gain", -7.5f }, { "bypass", 1.0f } };

    // The texts the plug-in shows for customValues, in parameter order.
    const juce::StringArray customTexts { "0.8000", "0.1000", "0.9000", "0.6000", "0.7000", "0.0500", "0.4000", "-7.5", "On" };

    juce::StringArray parameterTexts (juce::AudioProcessor& plugin)
    {
        juce::StringArray texts;
        for (auto* parameter : plugin.getParameters())
            texts.add (parameter->getText (parameter->getValue(), 64));
        return texts;
    }

    // The host's chunk format (JUCE's VST3 host) around the given bytes as the component's state.
    juce::MemoryBlock hostChunkWithComponentState (const juce::MemoryBlock& componentState)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (state, chunk);
        return chunk;
    }

    juce::MemoryBlock randomBytes (int size)
    {
        juce::MemoryBlock bytes ((size_t) size);
        juce::Random random (5);
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        return bytes;
    }

    juce::MemoryBlock xmlChunk (const juce::String& rootTag)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement (rootTag), chunk);
        return chunk;
    }

    juce::MemoryBlock firstBytes (const juce::MemoryBlock& block, size_t count)
    {
        return { block.getData(), juce::jmin (count, block.getSize()) };
    }
}

TEST (BundleState, ChunkSavedThroughTheHostRestoresIntoAFreshInstance)
{
    juce::MemoryBlock chunk;
    {
        auto original = loadBuiltBundle();
        ASSERT_NE (original, nullptr);
        setOnHost (*original, customValues);
        ASSERT_EQ (parameterTexts (*original), customTexts);
        original->getStateInformation (chunk);
    }

    auto restored = loadBuiltBundle();
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (parameterTexts (*restored), customTexts);

    restored->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (parameterTexts (*restored), customTexts);
}

TEST (BundleState, GarbageChunksChangeNothingAndTheHostKeepsRunning)
{
    struct Case { const char* name; juce::MemoryBlock chunk; };
    const Case cases[] {
        { "random bytes for the host", randomBytes (300) },
        { "random bytes for the plug-in", hostChunkWithComponentState (randomBytes (300)) },
        { "another plug-in's XML", hostChunkWithComponentState (xmlChunk ("OtherPluginState")) },
        { "the first eight bytes of a chunk", hostChunkWithComponentState (firstBytes (xmlChunk ("KrumbState"), 8)) },
        { "an empty state", hostChunkWithComponentState ({}) },
    };

    for (const auto& c : cases)
    {
        auto plugin = loadBuiltBundle();
        ASSERT_NE (plugin, nullptr);
        setOnHost (*plugin, customValues);

        plugin->setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_EQ (parameterTexts (*plugin), customTexts) << c.name;

        ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, 48000.0, 512));
        const auto output = renderBlocks (*plugin, makeTestSignal (2, 4800, 48000.0), 4800, 512);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_TRUE (std::isfinite (output.getRMSLevel (channel, 0, output.getNumSamples()))) << c.name;
    }
}
