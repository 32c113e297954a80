#include "portable/PortableRootRun.h"
#include "host/AudioFileTestSupport.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
    juce::File portableBuild() { return juce::File (KRUMB_PORTABLE_BUILD_DIR); }

    juce::File releaseFile (const juce::String& name)
    {
        const auto file = portableBuild().getChildFile (name);
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName() << " is missing: scripts/build-portable.sh builds it";
        return file;
    }
}

juce::File portableTarball() { return releaseFile ("krumb-" KRUMB_VERSION "-linux-" KRUMB_PORTABLE_ARCH ".tar.xz"); }
juce::File portablePackage() { return releaseFile ("krumb_" KRUMB_VERSION "_" KRUMB_PORTABLE_DEB_ARCH ".deb"); }

RootWorkFolder::RootWorkFolder() : work (juce::File::createTempFile ("portable"))
{
    EXPECT_TRUE (work.createDirectory());
}

RootWorkFolder::~RootWorkFolder()
{
    work.deleteRecursively();
}

CommandRun RootWorkFolder::run (const juce::String& script, const juce::StringArray& args) const
{
    // build-portable.sh links the root it used into the build tree.
    juce::StringArray command { KRUMB_IN_ROOT, portableBuild().getChildFile ("root").getFullPathName(), "--bind", work.getFullPathName(),
                                "--", "/usr/bin/env", "W=" + work.getFullPathName(), "/bin/sh", "-ec", script, "sh" };
    command.addArray (args);
    return runCommand (command);
}

juce::String RootWorkFolder::snapshot (const juce::String& folderInRoot) const
{
    const auto listing = run (R"(cd "$1" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec sha256sum {} + | sort)", { folderInRoot });
    EXPECT_EQ (listing.exitCode, 0) << listing.output;
    return listing.output;
}

void RootWorkFolder::writeGoldenInputs() const
{
    juce::WavAudioFormat wav;
    writeAudio (work.getChildFile ("in-mono.wav"), wav, GoldenRenders::testSignal (1), GoldenRenders::sampleRate, 32);
    writeAudio (work.getChildFile ("in-stereo.wav"), wav, GoldenRenders::testSignal (2), GoldenRenders::sampleRate, 32);
}

std::vector<GoldenCase> goldenCases()
{
    std::vector<GoldenCase> cases;
    for (const auto& preset : factoryPresets)
        for (int channels : { 1, 2 })
        {
            const juce::String layout = channels == 1 ? "mono" : "stereo";
            cases.push_back ({ GoldenRenders::keyOf (preset.name, channels), layout, preset.name,
                               "out/" + juce::String ((int) cases.size()) + ".wav", channels });
        }
    return cases;
}

juce::String goldenCaseLines (const std::vector<GoldenCase>& cases)
{
    juce::String lines;
    for (const auto& c : cases)
        lines << c.layout << "\t" << c.preset << "\t" << c.output << "\n";
    return lines;
}

void expectGoldenRender (const juce::String& key, const juce::AudioBuffer<float>& audio, int channels)
{
    static auto recorded = GoldenRenders::recordedDigests (juce::File (KRUMB_TEST_FIXTURES).getChildFile ("golden/renders.txt"));
    ASSERT_EQ (audio.getNumChannels(), channels) << key;
    ASSERT_EQ (audio.getNumSamples(), GoldenRenders::length) << key;
    ASSERT_EQ (recorded.count (key), 1u) << key << " is not recorded";
    EXPECT_EQ (GoldenRenders::digestText (GoldenRenders::summarise (audio)), recorded[key]) << key;
}

void expectGoldenRenders (const RootWorkFolder& work, const std::vector<GoldenCase>& cases)
{
    for (const auto& c : cases)
    {
        const auto rendered = readAudio (work.folder().getChildFile (c.output));
        EXPECT_TRUE (rendered.isFloat) << c.key;
        expectGoldenRender (c.key, rendered.audio, c.channels);
    }
}
