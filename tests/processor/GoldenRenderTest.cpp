#include "presets/FactoryPresets.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/GoldenRenders.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// Every factory preset rendered in every channel layout, compared with the renders recorded in
// tests/fixtures/golden/renders.txt. Any change to the sound shows up here. After an intended
// change, run this suite with KRUMB_UPDATE_GOLDEN=1 to record the new renders, and say why in the
// commit.

namespace
{
    GoldenRenders::Render renderPreset (const FactoryPreset& preset, int channels)
    {
        KrumbAudioProcessor processor;
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setBusesLayout ({ { set }, { set } });

        for (size_t p = 0; p < ParameterIds::sound.size(); ++p)
            setRealValue (processor, ParameterIds::sound[p], preset.values[p]);
        processor.prepareToPlay (GoldenRenders::sampleRate, GoldenRenders::blockSize);

        auto audio = GoldenRenders::testSignal (channels);
        juce::MidiBuffer midi;
        for (int start = 0; start < GoldenRenders::length; start += GoldenRenders::blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, GoldenRenders::blockSize);
            processor.processBlock (block, midi);
        }
        return GoldenRenders::summarise (audio);
    }

    juce::File goldenFile() { return juce::File (KRUMB_TEST_FIXTURES).getChildFile ("golden/renders.txt"); }
}

TEST (GoldenRenders, EveryFactoryPresetInEveryLayoutSoundsAsRecorded)
{
    std::map<juce::String, GoldenRenders::Render> renders;
    for (const auto& preset : factoryPresets)
        for (int channels : { 1, 2 })
            renders[GoldenRenders::keyOf (preset.name, channels)] = renderPreset (preset, channels);

    if (juce::SystemStats::getEnvironmentVariable ("KRUMB_UPDATE_GOLDEN", {}).isNotEmpty())
    {
        juce::String text;
        for (const auto& [key, r] : renders)
            text << GoldenRenders::lineOf (key, r) << "\n";
        ASSERT_TRUE (goldenFile().replaceWithText (text));
        GTEST_SKIP() << "recorded " << goldenFile().getFullPathName();
    }

    auto recorded = GoldenRenders::recordedDigests (goldenFile());
    ASSERT_EQ (recorded.size(), renders.size()) << "no recorded renders, or a line without five fields, in " << goldenFile().getFullPathName();

    std::set<juce::uint64> distinct;
    for (const auto& [key, r] : renders)
    {
        ASSERT_EQ (recorded.count (key), 1u) << key;
        EXPECT_EQ (GoldenRenders::digestText (r), recorded[key]) << key << ": rms " << r.rms << ", peak " << r.peak;
        EXPECT_GT (r.rms, 0.01) << key;
        EXPECT_LE (r.peak, 1.5f) << key;
        distinct.insert (r.digest);
    }
    EXPECT_EQ (distinct.size(), renders.size()); // every preset and layout sounds different
}
