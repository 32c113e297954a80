#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"
#include "host/DemoLoop.h"
#include "host/RenderCommand.h"
#include "presets/PresetFormat.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <sstream>

namespace
{
    struct CommandResult
    {
        int code;
        std::string out, err;
    };

    // What the in-process processor makes of the same signal: input plus a 0.25 s tail, as an
    // integer file stores it (limited to full scale) when clipToFullScale is set.
    juce::AudioBuffer<float> expectedRender (const juce::AudioBuffer<float>& input, double sampleRate, const ParameterValues& values,
                                             int blockSize = 512, bool clipToFullScale = false)
    {
        KrumbAudioProcessor processor;
        EXPECT_TRUE (BlockRenderer::prepare (processor, input.getNumChannels(), sampleRate, blockSize));
        setInProcess (processor, values);
        auto output = renderBlocks (processor, input, input.getNumSamples() + juce::roundToInt (0.25 * sampleRate), blockSize);

        if (clipToFullScale)
            for (int channel = 0; channel < output.getNumChannels(); ++channel)
                juce::FloatVectorOperations::clip (output.getWritePointer (channel), output.getReadPointer (channel), -1.0f, 1.0f,
                                                   output.getNumSamples());
        return output;
    }

    int lineCount (const std::string& text) { return (int) std::count (text.begin(), text.end(), '\n'); }

    // "Chrome Teeth" and "Machine Jam" of the factory table, typed in here.
    const ParameterValues chromeTeeth { { "twist", 0.55f }, { "repeat", 0.6f }, { "pitch", 0.5f }, { "reverse", 0.3f },
                                        { "growl", 0.9f },  { "air", 0.15f },   { "mix", 1.0f },   { "gain", -2.0f } };
    const ParameterValues machineJam { { "twist", 0.7f }, { "repeat", 1.0f }, { "pitch", 0.0f }, { "reverse", 0.1f },
                                       { "growl", 0.4f }, { "air", 0.2f },    { "mix", 1.0f },   { "gain", 0.0f } };

    ParameterValues with (ParameterValues values, const ParameterValues& changes)
    {
        for (const auto& [id, value] : changes)
            values[id] = value;
        return values;
    }
}

// Each test gets an empty home (so empty preset folders) with a work folder in it.
class RenderCommand : public ::testing::Test
{
protected:
    RenderCommand() { folder.createDirectory(); }

    CommandResult run (const juce::StringArray& args) const
    {
        juce::StringArray all { "--plugin", builtBundle().getFullPathName(), "--quiet" };
        all.addArray (args);

        std::ostringstream out, err;
        const int code = runRenderCommand (all, out, err);
        return { code, out.str(), err.str() };
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    juce::StringArray folderContents() const
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (entry.getFileName());
        names.sort (false);
        return names;
    }

    // A 32-bit float WAV input, so the rendered file can be compared with the processor exactly.
    juce::AudioBuffer<float> writeFloatInput (const juce::String& name, int numSamples = 24000) const
    {
        auto input = makeTestSignal (2, numSamples, 48000.0);
        juce::WavAudioFormat wav;
        writeAudio (file (name), wav, input, 48000.0, 32);
        return input;
    }

    TemporaryHome home;
    juce::File folder = home.folder().getChildFile ("work");
};

TEST_F (RenderCommand, RendersAFloatWavExactlyAsTheProcessorDoes)
{
    const auto input = writeFloatInput ("in.wav");

    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--preset", "Chrome Teeth", "--set", "gain=-6", "mix=0.7", "--block", "256" });
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (result.err, "");
    EXPECT_NE (result.out.find ("Wrote " + path ("out.wav").toStdString()), std::string::npos) << result.out;

    const auto output = readAudio (file ("out.wav"));
    EXPECT_EQ (output.formatName, "WAV file");
    EXPECT_TRUE (output.isFloat);
    EXPECT_EQ (output.bits, 32);
    EXPECT_EQ (output.sampleRate, 48000.0);
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    ASSERT_EQ (output.audio.getNumSamples(), 24000 + 12000);

    const auto expected = expectedRender (input, 48000.0, with (chromeTeeth, { { "gain", -6.0f }, { "mix", 0.7f } }), 256);
    EXPECT_EQ (largestDifference (output.audio, expected), 0.0f);

    // The temporary file was renamed, not left beside the output.
    EXPECT_EQ (folderContents(), juce::StringArray ({ "in.wav", "out.wav" }));
}

// The host's own work alone: the plug-in is loaded and set, but its processing is never called.
TEST_F (RenderCommand, PassthroughWritesTheInputUnprocessed)
{
    const auto input = writeFloatInput ("in.wav");

    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--set", "mix=1", "--block", "64", "--passthrough" });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto output = readAudio (file ("out.wav"));
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    ASSERT_EQ (output.audio.getNumSamples(), 24000 + 12000);

    juce::AudioBuffer<float> expected (2, 24000 + 12000);
    expected.clear();
    for (int channel = 0; channel < 2; ++channel)
        expected.copyFrom (channel, 0, input, channel, 0, 24000);
    EXPECT_EQ (largestDifference (output.audio, expected), 0.0f);
}

TEST_F (RenderCommand, KeepsTheInputsFormatBitDepthRateAndChannels)
{
    struct Case { const char* extension; int bits; double sampleRate; int numChannels; };
    const Case cases[] {
        { "wav", 16, 44100.0, 2 }, { "wav", 24, 48000.0, 1 }, { "aif", 16, 48000.0, 2 },
        { "aiff", 24, 44100.0, 2 }, { "flac", 16, 48000.0, 2 }, { "flac", 24, 44100.0, 1 },
    };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& c : cases)
    {
        const auto in = file (juce::String ("in.") + c.extension), out = file (juce::String ("out.") + c.extension);
        auto* format = formats.findFormatForFileExtension (c.extension);
        ASSERT_NE (format, nullptr) << c.extension;
        writeAudio (in, *format, makeTestSignal (c.numChannels, 12000, c.sampleRate), c.sampleRate, c.bits);
        const auto input = readAudio (in); // as stored, after rounding to the bit depth

        const auto result = run ({ in.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (result.code, 0) << c.extension << c.bits << ": " << result.err;

        const auto output = readAudio (out);
        EXPECT_EQ (output.formatName, input.formatName) << c.extension;
        EXPECT_EQ (output.bits, c.bits) << c.extension;
        EXPECT_FALSE (output.isFloat) << c.extension;
        EXPECT_EQ (output.sampleRate, c.sampleRate) << c.extension;
        ASSERT_EQ (output.audio.getNumChannels(), c.numChannels) << c.extension;
        ASSERT_EQ (output.audio.getNumSamples(), 12000 + juce::roundToInt (0.25 * c.sampleRate)) << c.extension;

        const float leastStep = 1.0f / (float) (1 << (c.bits - 1));
        const auto expected = expectedRender (input.audio, c.sampleRate, {}, 512, true);
        EXPECT_LE (largestDifference (output.audio, expected), leastStep) << c.extension << " " << c.bits << "-bit";
    }
}

TEST_F (RenderCommand, FindsPresetsAsThePluginDoes)
{
    const auto writePreset = [] (const juce::File& presetFile, const juce::String& params)
    {
        presetFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (presetFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KrumbState presetName=\""
                                                 + presetFile.getFileNameWithoutExtension() + "\">" + params + "</KrumbState>\n"));
    };

    // The factory folder wins over a user preset of the same name.
    writePreset (PresetFormat::factoryFolder().getChildFile ("Chrome Teeth.xml"),
                 R"(<PARAM id="twist" value="0.15"/><PARAM id="growl" value="0.05"/><PARAM id="gain" value="-12"/>)");
    writePreset (PresetFormat::userFolder().getChildFile ("Chrome Teeth.xml"), R"(<PARAM id="twist" value="0.95"/>)");
    // A user preset without some parameters leaves them at their defaults.
    writePreset (PresetFormat::userFolder().getChildFile ("My Crunch.xml"),
                 R"(<PARAM id="pitch" value="0.0"/><PARAM id="reverse" value="0.9"/><PARAM id="mix" value="0.5"/>)");

    struct Case { const char* preset; ParameterValues expected; };
    const Case cases[] {
        { "Chrome Teeth", { { "twist", 0.15f }, { "growl", 0.05f }, { "gain", -12.0f } } },
        { "My Crunch", { { "pitch", 0.0f }, { "reverse", 0.9f }, { "mix", 0.5f } } },
        { "Machine Jam", machineJam }, // not installed: the built-in table
    };

    const auto input = writeFloatInput ("in.wav", 12000);

    for (const auto& c : cases)
    {
        const auto result = run ({ path ("in.wav"), path ("out.wav"), "--preset", c.preset });
        ASSERT_EQ (result.code, 0) << c.preset << ": " << result.err;
        EXPECT_EQ (largestDifference (readAudio (file ("out.wav")).audio, expectedRender (input, 48000.0, c.expected)), 0.0f) << c.preset;
    }
}

TEST_F (RenderCommand, OutOfRangeValuesAreLimitedWithAWarning)
{
    const auto input = writeFloatInput ("in.wav", 12000);

    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--set", "gain=40", "--set", "twist=-1" });
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (lineCount (result.err), 2) << result.err;
    EXPECT_NE (result.err.find ("warning: gain=40 is outside -24 to 12; using 12"), std::string::npos) << result.err;
    EXPECT_NE (result.err.find ("warning: twist=-1 is outside 0 to 1; using 0"), std::string::npos) << result.err;

    const auto expected = expectedRender (input, 48000.0, { { "gain", 12.0f }, { "twist", 0.0f } });
    EXPECT_EQ (largestDifference (readAudio (file ("out.wav")).audio, expected), 0.0f);
}

TEST_F (RenderCommand, BadInputGivesOneLineAndWritesNothing)
{
    writeFloatInput ("in.wav", 4800);
    file ("notes.wav").replaceWithText ("not audio");
    file ("in.wav").createSymbolicLink (file ("link.wav"), true);
    const auto broken = file ("Broken.vst3/Contents/x86_64-linux/Broken.so");
    broken.getParentDirectory().createDirectory();
    broken.replaceWithText ("not a shared library");

    struct Case { const char* name; juce::StringArray args; std::string message; };
    const Case cases[] {
        { "missing input", { path ("absent.wav"), path ("out.wav") }, "no such input file: " + path ("absent.wav").toStdString() },
        { "unreadable input", { path ("notes.wav"), path ("out.wav") }, "cannot read " + path ("notes.wav").toStdString() },
        { "unknown parameter", { path ("in.wav"), path ("out.wav"), "--set", "wobble=1" }, "unknown parameter 'wobble'" },
        { "non-numeric value", { path ("in.wav"), path ("out.wav"), "--set", "twist=loud" }, "'loud' is not a number" },
        { "missing bundle", { path ("in.wav"), path ("out.wav"), "--plugin", path ("Absent.vst3") }, "no plug-in bundle at" },
        { "non-loadable bundle", { path ("in.wav"), path ("out.wav"), "--plugin", path ("Broken.vst3") }, "is not a loadable VST3 bundle" },
        { "output is the input", { path ("in.wav"), path ("in.wav") }, "OUT is the input file" },
        { "output links to the input", { path ("in.wav"), path ("link.wav") }, "OUT is the input file" },
        { "unknown preset", { path ("in.wav"), path ("out.wav"), "--preset", "Nope" }, "no preset named \"Nope\"" },
        { "output folder missing", { path ("in.wav"), path ("absent/out.wav") }, "cannot write " + path ("absent/out.wav").toStdString() },
        { "another format", { path ("in.wav"), path ("out.flac") }, "OUT must be a WAV file like IN" },
        { "demo into an unknown format", { "--demo", path ("demo.mp3") }, "OUT must end in .wav, .aiff or .flac" },
        { "bad block size", { path ("in.wav"), path ("out.wav"), "--block", "0" }, "--block needs a whole number" },
        { "no output", { path ("in.wav") }, "expected IN and OUT" },
    };

    const auto before = folderContents();
    juce::MemoryBlock inputBytes, inputBytesAfter;
    file ("in.wav").loadFileAsData (inputBytes);

    for (const auto& c : cases)
    {
        const auto result = run (c.args);
        EXPECT_NE (result.code, 0) << c.name;
        EXPECT_EQ (result.out, "") << c.name;
        EXPECT_EQ (lineCount (result.err), 1) << c.name << ": " << result.err;
        EXPECT_EQ (result.err.rfind ("krumb-render: ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_NE (result.err.find (c.message), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ (folderContents(), before) << c.name;
    }

    file ("in.wav").loadFileAsData (inputBytesAfter);
    EXPECT_EQ (inputBytesAfter, inputBytes);
}

TEST_F (RenderCommand, DemoRendersTheBuiltInDrumLoop)
{
    const auto result = run ({ "--demo", path ("demo.wav") });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto output = readAudio (file ("demo.wav"));
    const auto loop = DemoLoop::make();
    EXPECT_EQ (output.formatName, "WAV file");
    EXPECT_EQ (output.bits, 24);
    EXPECT_EQ (output.sampleRate, 48000.0);
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    ASSERT_EQ (output.audio.getNumSamples(), 4 * 4 * 24000 + 12000); // 4 bars of 4 beats at 120 BPM, then the tail
    EXPECT_GT (output.audio.getRMSLevel (0, 0, output.audio.getNumSamples()), 0.05f);

    const auto expected = expectedRender (loop, 48000.0, {}, 512, true);
    EXPECT_LE (largestDifference (output.audio, expected), 1.0f / (float) (1 << 23));
}
