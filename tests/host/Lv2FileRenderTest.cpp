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
// lv2file sets control ports only, and JUCE's LV2 client offers the parameters as LV2 patch
// parameters instead, so lv2file reaches them the way a host recalls a preset: through a preset
// whose state is the plug-in's state chunk.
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

    AudioFileContents renderLv2 (const juce::File& input, const ParameterValues& values, const juce::StringArray& options) const
    {
        presets.deleteRecursively();
        presets.createDirectory();
        writeStatePreset (presets, "Test values", stateChunk (values));

        const auto output = folder.getChildFile ("lv2.wav");
        // lv2file's clipping check limits to full scale the samples of the first block that goes
        // beyond it, and only those; a float file holds them as they are, so the check is left out.
        juce::StringArray command { "lv2file", "--ignore-clipping", "--preset=Test values" };
        command.addArray (options);
        command.addArray ({ "-i", input.getFullPathName(), "-o", output.getFullPathName(), lv2PluginUri() });

        const auto run = runLv2Tool (command, { builtLv2Bundle().getParentDirectory(), presets }, { "LD_PRELOAD=" KRUMB_LV2FILE_PRELOAD });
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

    // lv2file writes as many samples as it reads; krumb-render adds the tail after them. JUCE 7.0.5's
    // LV2 client prepares the plug-in when the host creates it, before lv2file hands over the
    // state, while krumb-render sets the values before it prepares: both start at the values.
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

    const Case cases[] {
        { "chosen values in lv2file's own blocks", 48000.0, {}, 512, chosenValues },
        { "other values in blocks of 100 at 44.1 kHz", 44100.0, { "--blocksize=100" }, 100,
          { { "twist", 0.3f }, { "repeat", 1.0f }, { "pitch", 0.1f }, { "growl", 0.9f }, { "gain", 4.5f } } },
        // The LV2 host's "enabled" port is the plug-in's bypass: off means bypassed.
        { "the enabled port off", 48000.0, { "--blocksize=256", "--parameters=enabled:0" }, 256, chosenValues, { "bypass=1" } },
    };

    for (const auto& c : cases)
    {
        const auto input = writeInput (c.sampleRate);
        auto settings = settingsFor (c.values);
        settings.addArray (c.vst3Extra);

        const auto lv2 = renderLv2 (input, c.values, c.lv2fileOptions);
        const auto vst3 = renderVst3 (input, c.blockSize, settings);
        expectSameSamples (lv2, vst3, c.sampleRate, c.name);
    }
}

TEST_F (Lv2File, OutOfRangeValuesAreLimitedAsTheVst3LimitsThem)
{
    const ParameterValues outOfRange { { "twist", -1.0f }, { "growl", 3.0f }, { "air", -0.5f }, { "gain", 40.0f } };
    const auto input = writeInput (48000.0);

    // An "enabled" value of 7 counts as on, as 1 does.
    const auto lv2 = renderLv2 (input, outOfRange, { "--blocksize=512", "--parameters=enabled:7" });
    const auto vst3 = renderVst3 (input, 512, settingsFor (outOfRange));
    expectSameSamples (lv2, vst3, 48000.0, "out of range");

    const auto atTheLimits = renderVst3 (input, 512, { "twist=0", "growl=1", "air=0", "gain=12" });
    EXPECT_EQ (largestDifference (vst3.audio, atTheLimits.audio), 0.0f);
}
