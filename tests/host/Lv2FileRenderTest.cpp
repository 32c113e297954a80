#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "host/RenderCommand.h"
#include "process/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    constexpr int inputLength = 24100; // no multiple of the block sizes below, so the last block is shorter

    juce::StringArray settingsFor (const ParameterValues& values)
    {
        juce::StringArray settings;
        for (const auto& [id, value] : values)
            settings.add (id + "=" + juce::String (value));
        return settings;
    }

    const ParameterValues chosenValues { { "twist", 0.9f }, { "repeat", 0.8f }, { "pitch", 0.75f }, { "reverse", 0.6f },
                                         { "growl", 0.55f }, { "air", 0.35f }, { "mix", 0.7f },    { "gain", -6.0f } };
}

// lv2file (Debian's) renders through the built Krumb.lv2 and krumb-render through the built
// Krumb.vst3; both outputs are 32-bit float WAV, so they can be compared sample for sample.
// lv2file sets the plug-in's control ports, or recalls a preset (a state) before it does.
class Lv2File : public ::testing::Test
{
protected:
    Lv2File()
    {
        folder.createDirectory();
        presets.createDirectory();
    }

    juce::File writeInput (double sampleRate) const
    {
        const auto file = folder.getChildFile ("in.wav");
        juce::WavAudioFormat wav;
        writeAudio (file, wav, makeTestSignal (2, inputLength, sampleRate), sampleRate, 32);
        return file;
    }

    // The values through the control ports ("id:value" each).
    static juce::StringArray portOptions (const ParameterValues& values)
    {
        juce::StringArray options;
        for (const auto& [id, value] : values)
            options.add ("--parameters=" + id + ":" + juce::String (value));
        return options;
    }

    AudioFileContents renderLv2 (const juce::File& input, const juce::StringArray& options) const
    {
        const auto output = folder.getChildFile ("lv2.wav");
        // lv2file's clipping check limits to full scale the samples of the first block that goes
        // beyond it, and only those; a float file holds them as they are, so the check is left out.
        juce::StringArray command { "lv2file", "--ignore-clipping" };
        command.addArray (options);
        command.addArray ({ "-i", input.getFullPathName(), "-o", output.getFullPathName(), lv2PluginUri() });

        const auto run = runLv2Tool (command, { builtLv2Bundle().getParentDirectory(), presets });
        EXPECT_EQ (run.exitCode, 0) << run.output; // also when the preset is not found
        return readAudio (output);
    }

    AudioFileContents renderVst3 (const juce::File& input, int blockSize, const juce::StringArray& settings) const
    {
        const auto output = folder.getChildFile ("vst3.wav");
        juce::StringArray args { input.getFullPathName(), output.getFullPathName(), "--plugin", builtBundle().getFullPathName(),
                                 "--quiet", "--block", juce::String (blockSize) };
        if (! settings.isEmpty())
            args.add ("--set");
        args.addArray (settings);

        std::ostringstream out, err;
        EXPECT_EQ (runRenderCommand (args, out, err), 0) << err.str();
        return readAudio (output);
    }

    // lv2file writes as many samples as it reads; krumb-render adds the tail after them. Both
    // start at the values from the first sample.
    static void expectSameSamples (const AudioFileContents& lv2, const AudioFileContents& vst3, double sampleRate, const char* name)
    {
        EXPECT_TRUE (lv2.isFloat) << name;
        EXPECT_EQ (lv2.sampleRate, sampleRate) << name;
        ASSERT_EQ (lv2.audio.getNumChannels(), 2) << name;
        ASSERT_EQ (lv2.audio.getNumSamples(), inputLength) << name;
        ASSERT_EQ (vst3.audio.getNumChannels(), 2) << name;
        ASSERT_GT (vst3.audio.getNumSamples(), inputLength) << name;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < inputLength; ++i)
                ASSERT_EQ (lv2.audio.getSample (channel, i), vst3.audio.getSample (channel, i)) << name << ": channel " << channel << " sample " << i;
        EXPECT_GT (lv2.audio.getRMSLevel (0, 0, inputLength), 0.01f) << name;
    }

    TemporaryHome home;
    juce::File folder = home.folder().getChildFile ("work");
    juce::File presets = home.folder().getChildFile ("presets");
};

TEST_F (Lv2File, RendersSampleForSampleAsTheVst3WithTheSameValuesAndBlocks)
{
    struct Case
    {
        const char* name;
        double sampleRate;
        juce::StringArray lv2fileOptions;
        int blockSize; // lv2file's --blocksize, 512 when it is not given
        ParameterValues values;
        juce::StringArray vst3Extra = {};
    };

    const ParameterValues other { { "twist", 0.3f }, { "repeat", 1.0f }, { "pitch", 0.1f }, { "growl", 0.9f }, { "gain", 4.5f } };
    auto inBlocksOf100 = portOptions (other);
    inBlocksOf100.add ("--blocksize=100");
    auto enabledOff = portOptions (chosenValues);
    enabledOff.addArray ({ "--blocksize=256", "--parameters=enabled:0" });

    const Case cases[] {
        { "chosen values in lv2file's own blocks", 48000.0, portOptions (chosenValues), 512, chosenValues },
        { "other values in blocks of 100 at 44.1 kHz", 44100.0, inBlocksOf100, 100, other },
        // The LV2 host's "enabled" port is the plug-in's bypass: off means bypassed.
        { "the enabled port off", 48000.0, enabledOff, 256, chosenValues, { "bypass=1" } },
    };

    for (const auto& c : cases)
    {
        const auto input = writeInput (c.sampleRate);
        auto settings = settingsFor (c.values);
        settings.addArray (c.vst3Extra);

        const auto lv2 = renderLv2 (input, c.lv2fileOptions);
        const auto vst3 = renderVst3 (input, c.blockSize, settings);
        expectSameSamples (lv2, vst3, c.sampleRate, c.name);
    }
}

TEST_F (Lv2File, OutOfRangeValuesAreLimitedAsTheVst3LimitsThem)
{
    const ParameterValues outOfRange { { "twist", -1.0f }, { "growl", 3.0f }, { "air", -0.5f }, { "gain", 40.0f } };
    const auto input = writeInput (48000.0);

    // An "enabled" value of 7 counts as on, as 1 does.
    auto options = portOptions (outOfRange);
    options.addArray ({ "--blocksize=512", "--parameters=enabled:7" });
    const auto lv2 = renderLv2 (input, options);
    const auto vst3 = renderVst3 (input, 512, settingsFor (outOfRange));
    expectSameSamples (lv2, vst3, 48000.0, "out of range");

    const auto atTheLimits = renderVst3 (input, 512, { "twist=0", "growl=1", "air=0", "gain=12" });
    EXPECT_EQ (largestDifference (vst3.audio, atTheLimits.audio), 0.0f);
}

// A preset as the earlier LV2 (JUCE's client) stored its state, the chunk in JUCE's base-64
// text, recalls its values; a port set after it moves that one parameter, and the ports left
// alone do not undo the preset.
TEST_F (Lv2File, APresetInTheEarlierLv2sFormRecallsItsValuesAndPortsSetAfterItApply)
{
    writeStatePreset (presets, "Earlier values", stateChunk (chosenValues));
    const auto input = writeInput (48000.0);

    const auto recalled = renderLv2 (input, { "--preset=Earlier values" });
    expectSameSamples (recalled, renderVst3 (input, 512, settingsFor (chosenValues)), 48000.0, "the preset");

    auto withTwist = chosenValues;
    withTwist["twist"] = 0.2f;
    const auto moved = renderLv2 (input, { "--preset=Earlier values", "--parameters=twist:0.2" });
    expectSameSamples (moved, renderVst3 (input, 512, settingsFor (withTwist)), 48000.0, "the preset and a port");
}
