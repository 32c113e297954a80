#include "WindowsPaths.h"
#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"

#include <gtest/gtest.h>

// krumb-render.exe renders the same inputs, presets, settings and block sizes as the Linux build
// to within 1e-6: the C libraries' tanh, exp and pow may round differently in the last bit.
TEST (WindowsRenders, EqualTheLinuxRendersOfTheSameInputs)
{
    const juce::File references (KRUMB_LINUX_REFERENCES);
    const auto work = juce::File::createTempFile ("renders");
    ASSERT_TRUE (work.createDirectory());

    juce::StringArray lines;
    lines.addLines (juce::File (KRUMB_RENDER_CASES).loadFileAsString());
    int compared = 0;

    for (const auto& line : lines)
    {
        if (line.trim().isEmpty() || line.startsWith ("#"))
            continue;

        const auto fields = juce::StringArray::fromTokens (line, "|", "");
        ASSERT_EQ (fields.size(), 3) << line;
        const auto name = fields[0].trim(), input = fields[1].trim();
        const auto extension = input.fromLastOccurrenceOf (".", true, false);
        SCOPED_TRACE (name);

        const auto output = work.getChildFile ("windows-" + name + extension);
        juce::StringArray command { KRUMB_RENDER_PATH, references.getChildFile (input).getFullPathName(), output.getFullPathName() };
        command.addArray (juce::StringArray::fromTokens (fields[2].trim(), ";", ""));
        command.addArray ({ "--quiet", "--plugin", KRUMB_BUNDLE_PATH });

        const auto run = WindowsPaths::run (command);
        ASSERT_TRUE (run.finished);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto windows = readAudio (output), onLinux = readAudio (references.getChildFile ("linux-" + name + extension));
        ASSERT_GT (onLinux.audio.getNumSamples(), 48000) << "no Linux reference for " << name;
        EXPECT_EQ (windows.formatName, onLinux.formatName);
        EXPECT_EQ (windows.bits, onLinux.bits);
        EXPECT_EQ (windows.sampleRate, onLinux.sampleRate);
        ASSERT_EQ (windows.audio.getNumChannels(), onLinux.audio.getNumChannels());
        ASSERT_EQ (windows.audio.getNumSamples(), onLinux.audio.getNumSamples());
        EXPECT_GT (onLinux.audio.getRMSLevel (0, 0, onLinux.audio.getNumSamples()), 0.01f);
        EXPECT_LE (largestDifference (windows.audio, onLinux.audio), 1.0e-6f);
        ++compared;
    }

    EXPECT_EQ (compared, 4);
    work.deleteRecursively();
}

// The project's CLAP host in krumb-render.exe renders the same cases through the Windows
// Krumb.clap as through the Windows Krumb.vst3: the same files, byte for byte.
TEST (WindowsRenders, ThroughTheClapEqualThoseThroughTheVst3)
{
    const juce::File references (KRUMB_LINUX_REFERENCES);
    const auto work = juce::File::createTempFile ("clap-renders");
    ASSERT_TRUE (work.createDirectory());

    juce::StringArray lines;
    lines.addLines (juce::File (KRUMB_RENDER_CASES).loadFileAsString());
    int compared = 0;

    for (const auto& line : lines)
    {
        if (line.trim().isEmpty() || line.startsWith ("#"))
            continue;

        const auto fields = juce::StringArray::fromTokens (line, "|", "");
        ASSERT_EQ (fields.size(), 3) << line;
        const auto name = fields[0].trim(), input = fields[1].trim();
        SCOPED_TRACE (name);

        juce::MemoryBlock renders[2];
        int i = 0;
        for (const auto* plugin : { KRUMB_BUNDLE_PATH, KRUMB_CLAP_PATH })
        {
            const auto output = work.getChildFile (juce::String (i) + "-" + name + input.fromLastOccurrenceOf (".", true, false));
            juce::StringArray command { KRUMB_RENDER_PATH, references.getChildFile (input).getFullPathName(), output.getFullPathName() };
            command.addArray (juce::StringArray::fromTokens (fields[2].trim(), ";", ""));
            command.addArray ({ "--quiet", "--plugin", plugin });

            const auto run = WindowsPaths::run (command);
            ASSERT_TRUE (run.finished);
            ASSERT_EQ (run.exitCode, 0) << run.output;
            ASSERT_TRUE (output.loadFileAsData (renders[i++]));
        }
        EXPECT_GT (renders[0].getSize(), 48000u);
        EXPECT_TRUE (renders[0] == renders[1]);
        ++compared;
    }

    EXPECT_EQ (compared, 4);
    work.deleteRecursively();
}
