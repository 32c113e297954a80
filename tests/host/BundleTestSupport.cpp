#include "host/BundleTestSupport.h"
#include "support/ParameterValues.h"
#include "host/BundleLoader.h"
#include "host/HostParameters.h"

#include <gtest/gtest.h>

#include <cmath>

juce::File builtBundle()
{
    // KRUMB_TEST_PLUGIN_ARTEFACTS names another build's artefacts folder (JUCE's layout) to test:
    // the portable build's (tests/portable).
    const auto artefacts = juce::SystemStats::getEnvironmentVariable ("KRUMB_TEST_PLUGIN_ARTEFACTS", {});
    return artefacts.isEmpty() ? juce::File (KRUMB_BUNDLE_PATH) : juce::File (artefacts).getChildFile ("VST3/Krumb.vst3");
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltBundle (double sampleRate, int blockSize)
{
    auto loaded = BundleLoader::load (builtBundle(), sampleRate, blockSize);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr());
        }

        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    plugin.getExtensions (visitor);
    return visitor.component;
}

void setOnHost (juce::AudioProcessor& plugin, const ParameterValues& values)
{
    for (const auto& [id, value] : values)
    {
        auto* parameter = HostParameters::find (plugin, id);
        ASSERT_NE (parameter, nullptr) << id;
        HostParameters::setRealValue (*parameter, value);
    }
}

void setInProcess (KrumbAudioProcessor& processor, const ParameterValues& values)
{
    for (const auto& [id, value] : values)
    {
        ASSERT_NE (processor.apvts.getParameter (id), nullptr) << id;
        setRealValue (processor, id, value);
    }
}

juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    juce::Random random (77);
    const int burstLength = (int) (0.18 * sampleRate);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const double frequency = 110.0 * (channel + 2);

        for (int i = 0; i < numSamples; ++i)
        {
            const double t = (i % burstLength) / sampleRate;
            const double tone = std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);
            const float noise = random.nextFloat() * 2.0f - 1.0f;
            signal.setSample (channel, i, (float) (std::exp (-t / 0.05) * (0.5 * tone + 0.3 * noise)));
        }
    }

    return signal;
}

juce::AudioBuffer<float> renderBlocks (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, int numSamples,
                                       int blockSize, const BlockRenderer::BlockStart& beforeBlock)
{
    auto source = input;
    juce::MemoryAudioSource reader (source, false);
    juce::AudioBuffer<float> output (input.getNumChannels(), numSamples);
    int written = 0;

    BlockRenderer::render (processor, reader, numSamples, input.getNumChannels(), blockSize, beforeBlock,
                           [&] (const juce::AudioBuffer<float>& block)
                           {
                               for (int channel = 0; channel < block.getNumChannels(); ++channel)
                                   output.copyFrom (channel, written, block, channel, 0, block.getNumSamples());
                               written += block.getNumSamples();
                               return true;
                           });
    return output;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}

int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, std::string& first)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
    {
        first = "the renders differ in shape";
        return -1;
    }

    int count = 0;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i) && count++ == 0)
                first = "channel " + std::to_string (channel) + " sample " + std::to_string (i) + ": "
                      + std::to_string (a.getSample (channel, i)) + " vs " + std::to_string (b.getSample (channel, i));
    return count;
}
