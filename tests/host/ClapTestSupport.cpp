/*
 * Locates and loads the built CLAP, maps parameter IDs to host indexes, and renders the same input
 * through that instance or through an in-process processor, so tests can compare the two. Neither
 * render function prepares what it is given, so the caller does that first.
 */
#include "host/ClapTestSupport.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

juce::File builtClap()
{
    const auto artefacts = juce::SystemStats::getEnvironmentVariable ("KRUMB_TEST_PLUGIN_ARTEFACTS", {});
    return artefacts.isEmpty() ? juce::File (KRUMB_CLAP_PATH) : juce::File (artefacts).getChildFile ("CLAP/Krumb.clap");
}

std::unique_ptr<ClapPluginInstance> loadBuiltClap (ClapHost::Services services)
{
    auto loaded = ClapPluginInstance::load (builtClap(), services);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

int parameterIndex (const char* id)
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        if (juce::String (ParameterIds::all[i]) == id)
            return (int) i;
    // This does not stop the test: an unknown ID carries on as index 0, the first parameter.
    ADD_FAILURE() << "no parameter " << id;
    return 0;
}

clap_id clapIdOf (ClapPluginInstance& plugin, const char* id)
{
    // The unchecked cast relies on the host listing ClapParameter objects in the order of
    // ParameterIds::all.
    return static_cast<ClapParameter*> (plugin.getParameters()[parameterIndex (id)])->info.id;
}

juce::AudioBuffer<float> renderThroughClap (ClapPluginInstance& plugin, const juce::AudioBuffer<float>& input, int numSamples,
                                            int blockSize, const ClapBlockStart& beforeBlock)
{
    return renderBlocks (plugin, input, numSamples, blockSize, [&] (juce::int64 start)
    {
        // Calling an empty std::function, the default here, would throw.
        if (beforeBlock)
            beforeBlock (plugin, start);
    });
}

juce::AudioBuffer<float> renderInPieces (KrumbAudioProcessor& processor, const juce::AudioBuffer<float>& input, int numSamples,
                                         const std::vector<int>& pieceLengths, const PieceStart& beforePiece)
{
    const int channels = input.getNumChannels();
    juce::AudioBuffer<float> output (channels, numSamples);
    output.clear();
    // processBlock works in place, so the output starts as the input, cut or padded with silence
    // to numSamples.
    for (int c = 0; c < channels; ++c)
        output.copyFrom (c, 0, input, c, 0, juce::jmin (numSamples, input.getNumSamples()));

    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < numSamples;)
    {
        // Lengths { 100, 30 } over 250 samples give 100, 30, 100, 20. The list must not be empty.
        const int length = juce::jmin (pieceLengths[next++ % pieceLengths.size()], numSamples - start);
        if (beforePiece)
            beforePiece (processor, start);
        // Refers to output's own samples, without a copy.
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), channels, start, length);
        processor.processBlock (piece, midi);
        start += length;
    }
    return output;
}
