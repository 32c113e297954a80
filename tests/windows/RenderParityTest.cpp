#include "WindowsPaths.h"
#include "WindowsPlugins.h"
#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"

#include <gtest/gtest.h>

// krumb-render.exe renders the same inputs, presets, settings and block sizes as the Linux build
// to within 1e-6 (the C libraries' tanh, exp and pow may round differently in the last bit),
// through the VST3 and through the CLAP, and the two formats give the same files, byte for byte:
// the same Windows code makes them.
TEST (WindowsRenders, EqualTheLinuxRendersOfTheSameInputsThroughEachFormat)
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
        const auto onLinux = readAudio (references.getChildFile ("linux-" + name + extension));
        ASSERT_GT (onLinux.audio.getNumSamples(), 48000) << "no Linux reference for " << name;
        EXPECT_GT (onLinux.audio.getRMSLevel (0, 0, onLinux.audio.getNumSamples()), 0.01f);

        std::vector<juce::MemoryBlock> files;
        for (const auto& format : WindowsPlugins::formats)
        {
            SCOPED_TRACE (name + " through the " + format.name);
            const auto output = work.getChildFile ("windows-" + name + "-" + format.name + extension);
            juce::StringArray command { KRUMB_RENDER_PATH, references.getChildFile (input).getFullPathName(), output.getFullPathName() };
            command.addArray (juce::StringArray::fromTokens (fields[2].trim(), ";", ""));
            command.addArray ({ "--quiet", "--plugin", format.path });

            const auto run = WindowsPaths::run (command);
            ASSERT_TRUE (run.finished);
            ASSERT_EQ (run.exitCode, 0) << run.output;

            ASSERT_TRUE (output.loadFileAsData (files.emplace_back()));
            const auto windows = readAudio (output);
            EXPECT_EQ (windows.formatName, onLinux.formatName);
            EXPECT_EQ (windows.bits, onLinux.bits);
            EXPECT_EQ (windows.sampleRate, onLinux.sampleRate);
            ASSERT_EQ (windows.audio.getNumChannels(), onLinux.audio.getNumChannels());
            ASSERT_EQ (windows.audio.getNumSamples(), onLinux.audio.getNumSamples());
            EXPECT_LE (largestDifference (windows.audio, onLinux.audio), 1.0e-6f);
        }
        EXPECT_TRUE (files[0] == files[1]) << name << ": the CLAP's file is not the VST3's";
        ++compared;
    }

    EXPECT_EQ (compared, 4);
    work.deleteRecursively();
}
