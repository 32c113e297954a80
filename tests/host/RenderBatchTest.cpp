#include "host/RenderTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

using RenderBatch = RenderFixture;

// Several inputs into a folder, two at a time, each through its own plug-in instance: every output
// equals the file rendered alone; a file that fails is reported and the others still render.
TEST_F (RenderBatch, RendersEveryFileAsAloneAndReportsFailuresAtTheEnd)
{
    writeFloatInput ("kick.wav", 9600);
    juce::FlacAudioFormat flac;
    writeAudio (file ("snare.flac"), flac, makeTestSignal (1, 7000, 44100.0), 44100.0, 16);
    writeFloatInput ("hat.wav", 4000);
    file ("broken.wav").replaceWithText ("not audio");
    const auto batch = file ("batch"), alone = file ("alone");
    batch.createDirectory();
    alone.createDirectory();

    const juce::StringArray settings { "--preset", "Stutter Storm", "--set", "gain=-3" };
    auto args = juce::StringArray { path ("kick.wav"), path ("broken.wav"), path ("snare.flac"), path ("hat.wav"),
                                    "--out-dir", batch.getFullPathName(), "--jobs", "2" };
    args.addArray (settings);
    const auto result = run (args);

    EXPECT_EQ (result.code, 1);
    EXPECT_EQ (result.err, "krumb-render: cannot read " + path ("broken.wav").toStdString() + " as WAV, AIFF or FLAC audio\n");
    EXPECT_EQ (lineCount (result.out), 4) << result.out;
    EXPECT_TRUE (juce::String (result.out).endsWith ("Rendered 3 of 4 files into " + batch.getFullPathName() + " (1 failed)\n")) << result.out;

    for (const auto* name : { "kick.wav", "snare.flac", "hat.wav" })
    {
        auto single = juce::StringArray { path (name), alone.getChildFile (name).getFullPathName() };
        single.addArray (settings);
        ASSERT_EQ (run (single).code, 0) << name;

        EXPECT_TRUE (contains (result.out, "Wrote " + batch.getChildFile (name).getFullPathName())) << name;
        const auto batched = readAudio (batch.getChildFile (name)), lone = readAudio (alone.getChildFile (name));
        EXPECT_EQ (batched.formatName, lone.formatName) << name;
        EXPECT_EQ (batched.bits, lone.bits) << name;
        ASSERT_EQ (batched.audio.getNumSamples(), lone.audio.getNumSamples()) << name;
        EXPECT_EQ (largestDifference (batched.audio, lone.audio), 0.0f) << name;
    }
    EXPECT_FALSE (batch.getChildFile ("broken.wav").exists());
}

TEST_F (RenderBatch, FormatOptionRenamesTheOutputs)
{
    writeFloatInput ("one.wav", 2400);
    writeFloatInput ("two.wav", 2400);
    const auto batch = file ("flacs");
    batch.createDirectory();

    const auto result = run ({ path ("one.wav"), path ("two.wav"), "--out-dir=" + batch.getFullPathName(), "--format=flac", "--tail=0" });
    ASSERT_EQ (result.code, 0) << result.err;
    for (const auto* name : { "one.flac", "two.flac" })
    {
        const auto output = readAudio (batch.getChildFile (name));
        EXPECT_EQ (output.formatName, "FLAC file") << name;
        EXPECT_EQ (output.bits, 24) << name;
    }
    EXPECT_TRUE (contains (result.err, "warning: FLAC file cannot hold 32-bit float samples; writing 24-bit")) << result.err;

    // Two inputs of the same name would overwrite each other: refused before anything is written.
    file ("other").createDirectory();
    writeFloatInput ("other/one.wav", 2400);
    const auto clash = run ({ path ("one.wav"), path ("other/one.wav"), "--out-dir", file ("other").getFullPathName() + "/../flacs" });
    EXPECT_NE (clash.code, 0);
    EXPECT_TRUE (contains (clash.err, "two inputs would both be written to")) << clash.err;
}

// A missing --out-dir is made, with any missing parents.
TEST_F (RenderBatch, CreatesAMissingOutputFolder)
{
    writeFloatInput ("one.wav", 2400);
    const auto nested = file ("renders/today");
    const auto result = run ({ path ("one.wav"), "--out-dir", nested.getFullPathName(), "--tail=0" });
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (readAudio (nested.getChildFile ("one.wav")).audio.getNumSamples(), 2400);
}
