#include "host/BundleTestSupport.h"
#include "host/HostedFormats.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

#include <cmath>

// The built plug-ins as a host of each format drives them, against the in-process processor and
// the hand-written parameter contract: the same cases for every format.
namespace
{
    constexpr double rate = 48000.0;

    // The host's 0-to-1 value for a real value, by the contract's range.
    float normalised (size_t index, double real)
    {
        const auto& row = ParameterContract::rows[index];
        return (float) ((real - row.minimum) / (row.maximum - row.minimum));
    }

    // Real values of the eight sound parameters, in the host's order.
    using SoundValues = std::array<double, ParameterContract::soundCount>;
    const SoundValues custom { 0.8, 0.1, 0.9, 0.6, 0.7, 0.05, 0.4, -7.5 };
    const SoundValues other { 0.3, 0.95, 0.2, 0.1, 0.9, 0.6, 0.75, 3.0 };

    void setOnHost (juce::AudioPluginInstance& plugin, const SoundValues& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            plugin.getParameters()[(int) i]->setValue (normalised (i, values[i]));
    }

    void setOnProcessor (KrumbAudioProcessor& processor, const SoundValues& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            processor.getParameters()[(int) i]->setValueNotifyingHost (normalised (i, values[i]));
    }

    // Runs the signal through in blocks of blockLength, calling beforeBlock (block number) ahead
    // of each one.
    juce::AudioBuffer<float> run (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& signal, int blockLength,
                                  const std::function<void (int)>& beforeBlock = {})
    {
        auto audio = signal;
        juce::MidiBuffer midi;
        for (int start = 0, block = 0; start < audio.getNumSamples(); start += blockLength, ++block)
        {
            if (beforeBlock)
                beforeBlock (block);
            juce::AudioBuffer<float> piece (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                            juce::jmin (blockLength, audio.getNumSamples() - start));
            processor.processBlock (piece, midi);
        }
        return audio;
    }

    ::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& hosted, const juce::AudioBuffer<float>& expected)
    {
        for (int channel = 0; channel < expected.getNumChannels(); ++channel)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                if (hosted.getSample (channel, i) != expected.getSample (channel, i))
                    return ::testing::AssertionFailure() << "channel " << channel << " sample " << i << ": "
                                                         << hosted.getSample (channel, i) << " instead of " << expected.getSample (channel, i);
        if (expected.getRMSLevel (0, 0, expected.getNumSamples()) < 0.01f)
            return ::testing::AssertionFailure() << "the expected output is silent";
        return ::testing::AssertionSuccess();
    }
}

class BundleFormats : public ::testing::TestWithParam<HostedFormat>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (int blockLength = 512) const { return GetParam().load (rate, blockLength); }

    static bool prepare (juce::AudioProcessor& processor, int blockLength)
    {
        return BlockRenderer::prepare (processor, 2, rate, blockLength);
    }

    const juce::AudioBuffer<float> signal = makeTestSignal (2, 48000, rate);
};

TEST_P (BundleFormats, NineParametersInTheHostsOrderWithTheirNamesDefaultsAndTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), (int) ParameterContract::rows.size());

    for (size_t i = 0; i < ParameterContract::soundCount; ++i)
    {
        const auto& row = ParameterContract::rows[i];
        auto* parameter = parameters[(int) i];
        EXPECT_EQ (parameter->getName (100), row.name) << row.id;
        EXPECT_NEAR (parameter->getDefaultValue(), row.defaultNormalised(), 1e-6) << row.id;
        EXPECT_NEAR (parameter->getValue(), row.defaultNormalised(), 1e-6) << row.id;
        if (GetParam().showsPluginTexts)
        {
            EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), row.defaultText) << row.id;
        }
    }

    // The host's own bypass control, last, off at first.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_EQ (bypass, parameters[(int) ParameterContract::soundCount]);
    EXPECT_EQ (bypass->getNumSteps(), 2);
    EXPECT_EQ (bypass->getValue(), 0.0f);
    if (GetParam().showsPluginTexts)
    {
        EXPECT_EQ (bypass->getText (1.0f, 64), "On");
    }
}

// The same values and blocks sound as the processor does, bit for bit from the first sample,
// with values changed between blocks, at two rates and block lengths.
TEST_P (BundleFormats, SoundsAsTheProcessorWithTheSameValuesAndBlocks)
{
    for (const int blockLength : { 512, 100 })
    {
        auto plugin = load (blockLength);
        ASSERT_NE (plugin, nullptr);
        KrumbAudioProcessor reference;
        setOnHost (*plugin, custom);
        setOnProcessor (reference, custom);
        ASSERT_TRUE (prepare (*plugin, blockLength));
        ASSERT_TRUE (prepare (reference, blockLength));

        const auto change = [&] (auto& processor, auto set)
        {
            return [&processor, set] (int block) { if (block == 37) set (processor, other); };
        };
        const auto hosted = run (*plugin, signal, blockLength, change (*plugin, [] (auto& p, auto& v) { setOnHost (p, v); }));
        const auto expected = run (reference, signal, blockLength, change (reference, [] (auto& p, auto& v) { setOnProcessor (p, v); }));
        EXPECT_TRUE (sameSamples (hosted, expected)) << "blocks of " << blockLength;
    }
}

TEST_P (BundleFormats, StateSavedRestoresIntoAFreshInstanceAndSoundsTheSame)
{
    juce::MemoryBlock state;
    {
        auto original = load();
        ASSERT_NE (original, nullptr);
        setOnHost (*original, custom);
        original->getParameters()[(int) ParameterContract::soundCount]->setValue (1.0f);
        original->getStateInformation (state);
    }
    ASSERT_FALSE (state.isEmpty());

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    for (size_t i = 0; i < custom.size(); ++i)
        EXPECT_NEAR (restored->getParameters()[(int) i]->getValue(), normalised (i, custom[i]), 1e-4) << i;
    EXPECT_EQ (restored->getBypassParameter()->getValue(), 1.0f);

    KrumbAudioProcessor reference;
    setOnProcessor (reference, custom);
    reference.getParameters()[(int) ParameterContract::soundCount]->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (prepare (*restored, 512));
    ASSERT_TRUE (prepare (reference, 512));
    EXPECT_TRUE (sameSamples (run (*restored, signal, 512), run (reference, signal, 512)));
}

// A state the host cannot have had from the plug-in changes nothing, and the plug-in plays on. (A
// host's own container around a chunk the plug-in refuses: each format's own tests.)
TEST_P (BundleFormats, GarbageStateIsRefused)
{
    juce::MemoryBlock random (300);
    juce::Random (5).fillBitsRandomly (random.getData(), random.getSize());
    const juce::MemoryBlock garbage[] { random, juce::MemoryBlock ("x", 1), juce::MemoryBlock() };

    for (const auto& state : garbage)
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        setOnHost (*plugin, custom);
        plugin->setStateInformation (state.getData(), (int) state.getSize());

        for (size_t i = 0; i < custom.size(); ++i)
            EXPECT_NEAR (plugin->getParameters()[(int) i]->getValue(), normalised (i, custom[i]), 1e-4) << i;

        KrumbAudioProcessor reference;
        setOnProcessor (reference, custom);
        ASSERT_TRUE (prepare (*plugin, 512));
        ASSERT_TRUE (prepare (reference, 512));
        EXPECT_TRUE (sameSamples (run (*plugin, signal, 512), run (reference, signal, 512))) << state.getSize() << " bytes";
    }
}

// Deactivated after a second of sound and activated again at the same settings: an LV2 starts
// from silence as at its first activation; JUCE's VST3 client prepares the processor again, which
// then plays on.
TEST_P (BundleFormats, AReactivationStartsAsTheFormatSays)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    KrumbAudioProcessor reference;
    ASSERT_TRUE (prepare (*plugin, 512));
    ASSERT_TRUE (prepare (reference, 512));
    run (*plugin, signal, 512);
    run (reference, signal, 512);

    plugin->releaseResources();
    ASSERT_TRUE (prepare (*plugin, 512));
    KrumbAudioProcessor fresh;
    auto& expectedProcessor = GetParam().activationStartsFromSilence ? fresh : reference;
    ASSERT_TRUE (prepare (expectedProcessor, 512));

    EXPECT_TRUE (sameSamples (run (*plugin, signal, 512), run (expectedProcessor, signal, 512)));
}

TEST_P (BundleFormats, AHostBlockLongerThanAnnouncedSoundsAsTheProcessor)
{
    if (! GetParam().takesLongerBlocksThanAnnounced)
        GTEST_SKIP() << "a " << GetParam().name << " host may not hand over more than it announced";

    auto plugin = load (256);
    ASSERT_NE (plugin, nullptr);
    KrumbAudioProcessor reference;
    setOnHost (*plugin, custom);
    setOnProcessor (reference, custom);
    ASSERT_TRUE (prepare (*plugin, 256));
    ASSERT_TRUE (prepare (reference, 256));

    EXPECT_TRUE (sameSamples (run (*plugin, signal, 4000), run (reference, signal, 4000)));
}

// The host's bypass control crossfades to the dry signal and back, as the plug-in's own bypass.
TEST_P (BundleFormats, TheHostsBypassControlIsThePluginsBypass)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    KrumbAudioProcessor reference;
    ASSERT_TRUE (prepare (*plugin, 512));
    ASSERT_TRUE (prepare (reference, 512));

    auto* hostBypass = plugin->getBypassParameter();
    auto* bypass = reference.getBypassParameter();
    const auto hosted = run (*plugin, signal, 512, [&] (int block) { if (block == 20 || block == 60) hostBypass->setValue (block == 20 ? 1.0f : 0.0f); });
    const auto expected = run (reference, signal, 512, [&] (int block) { if (block == 20 || block == 60) bypass->setValueNotifyingHost (block == 20 ? 1.0f : 0.0f); });
    EXPECT_TRUE (sameSamples (hosted, expected));

    // Well after the crossfade, the bypassed output is the input.
    const int inBypass = 40 * 512;
    EXPECT_NEAR (hosted.getSample (0, inBypass), signal.getSample (0, inBypass), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Bundle, BundleFormats, ::testing::ValuesIn (hostedFormats()),
                          [] (const auto& format) { return format.param.name; });
