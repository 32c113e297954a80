#include "portable/PortableRootRun.h"
#include "host/AudioFileTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

// The portable tarball as a user of Debian 11 (glibc 2.31) meets it, in the root it is checked in:
// unpacked and installed with its install.sh into an empty home, then the installed plug-ins
// found by the renderer and by Debian 11's lv2file where a user's hosts find them.
class PortableRelease : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (home.createDirectory());
        const auto tarball = work.folder().getChildFile (portableTarball().getFileName());
        ASSERT_TRUE (portableTarball().copyFileTo (tarball));
        const auto unpacked = work.run (R"(cd "$W" && tar -xJf "$1" && mv krumb-*-linux-)" KRUMB_PORTABLE_ARCH R"( release)", { tarball.getFullPathName() });
        ASSERT_EQ (unpacked.exitCode, 0) << unpacked.output;
    }

    // Runs a script in the root with HOME set to the temporary home.
    CommandRun asUser (const juce::String& script, const juce::StringArray& args = {}) const
    {
        return work.run ("export HOME=\"$W/home\"\n" + script, args);
    }

    juce::String homeNow() const { return work.snapshot (home.getFullPathName()); }

    RootWorkFolder work;
    juce::File home = work.folder().getChildFile ("home");
};

TEST_F (PortableRelease, InstalledForTheUserItRendersTheGoldenRendersAndUninstallsWithoutATrace)
{
    work.writeGoldenInputs();
    const auto cases = goldenCases();
    ASSERT_TRUE (work.folder().getChildFile ("cases.txt").replaceWithText (goldenCaseLines (cases), false, false, "\n"));
    ASSERT_TRUE (work.folder().getChildFile ("out").createDirectory());
    const auto before = homeNow();

    const auto install = asUser (R"("$W/release/install.sh")");
    ASSERT_EQ (install.exitCode, 0) << install.output;
    EXPECT_TRUE (install.output.contains ("Krumb installed")) << install.output;

    // The renderer installed in ~/.local/bin loads the bundle installed in ~/.vst3 by itself.
    const auto version = asUser (R"("$HOME/.local/bin/krumb-render" --version)");
    ASSERT_EQ (version.exitCode, 0) << version.output;
    EXPECT_TRUE (version.output.contains (home.getChildFile (".vst3/Krumb.vst3").getFullPathName())) << version.output;

    const auto renders = asUser (R"(tab=$(printf '\t')
        while IFS="$tab" read -r layout preset output; do
            "$HOME/.local/bin/krumb-render" "$W/in-$layout.wav" "$W/$output" --preset "$preset" --bits float --tail 0 --block 512 --quiet
        done <"$W/cases.txt")");
    ASSERT_EQ (renders.exitCode, 0) << renders.output;
    expectGoldenRenders (work, cases);

    // The CLAP installed in ~/.clap renders the same file as the VST3.
    const auto clap = asUser (R"(tab=$(printf '\t')
        IFS="$tab" read -r layout preset output <"$W/cases.txt"
        "$HOME/.local/bin/krumb-render" "$W/in-$layout.wav" "$W/clap.wav" --plugin "$HOME/.clap/Krumb.clap" --preset "$preset" \
            --bits float --tail 0 --block 512 --quiet && cmp "$W/clap.wav" "$W/$output")");
    EXPECT_EQ (clap.exitCode, 0) << clap.output;

    const auto uninstall = asUser (R"("$W/release/install.sh" --uninstall)");
    ASSERT_EQ (uninstall.exitCode, 0) << uninstall.output;
    EXPECT_EQ (homeNow(), before);
}

// Debian 11's lilv (a small host built there) finds the LV2 plug-in in ~/.lv2 and, with a factory
// preset recalled as a host recalls a stored state (in the earlier LV2's form), renders it as
// recorded in the golden renders.
TEST_F (PortableRelease, Debian11sLilvRendersTheInstalledLv2AsRecorded)
{
    const auto& preset = factoryPresets[3];
    std::map<juce::String, float> values;
    for (size_t p = 0; p < ParameterIds::sound.size(); ++p)
        values[ParameterIds::sound[p]] = preset.values[p];
    writeStatePreset (work.folder(), "Golden", stateChunk (values));
    ASSERT_TRUE (juce::File (KRUMB_LILV_RENDER_SOURCE).copyFileTo (work.folder().getChildFile ("lilv-render.c")));

    const auto input = GoldenRenders::testSignal (2);
    juce::MemoryBlock raw;
    for (int c = 0; c < 2; ++c)
        raw.append (input.getReadPointer (c), sizeof (float) * (size_t) input.getNumSamples());
    ASSERT_TRUE (work.folder().getChildFile ("in.raw").replaceWithData (raw.getData(), raw.getSize()));

    const auto install = asUser (R"("$W/release/install.sh")");
    ASSERT_EQ (install.exitCode, 0) << install.output;

    const auto render = asUser (R"(cc -o "$W/lilv-render" "$W/lilv-render.c" $(pkg-config --cflags --libs lilv-0)
        "$W/lilv-render" "$1" "$W/krumb-test-preset.lv2/preset.ttl" 512 2 "$W/in.raw" "$W/out.raw")",
                                { lv2PluginUri() });
    ASSERT_EQ (render.exitCode, 0) << render.output;
    EXPECT_TRUE (render.output.contains ("file://" + home.getChildFile (".lv2/Krumb.lv2/").getFullPathName())) << render.output;

    juce::MemoryBlock rendered;
    ASSERT_TRUE (work.folder().getChildFile ("out.raw").loadFileAsData (rendered));
    ASSERT_EQ (rendered.getSize(), raw.getSize());
    juce::AudioBuffer<float> output (2, GoldenRenders::length);
    for (int c = 0; c < 2; ++c)
        rendered.copyTo (output.getWritePointer (c), (int) (sizeof (float) * (size_t) c * GoldenRenders::length), sizeof (float) * GoldenRenders::length);
    expectGoldenRender (GoldenRenders::keyOf (preset.name, 2), output, 2);
}

// Debian 11's own lv2file, which offers a plug-in no feature at all, finds the installed LV2 in
// ~/.lv2, sets a factory preset's values through the control ports and renders it as recorded in
// the golden renders (in its blocks of 512, as the golden renders were made).
TEST_F (PortableRelease, Debian11sLv2fileSetsThePortsAndRendersTheInstalledLv2AsRecorded)
{
    const auto& preset = factoryPresets[5];
    juce::StringArray ports;
    for (size_t p = 0; p < ParameterIds::sound.size(); ++p)
        ports.add ("--parameters=" + juce::String (ParameterIds::sound[p]) + ":" + juce::String (preset.values[p], 9));

    juce::WavAudioFormat wav;
    writeAudio (work.folder().getChildFile ("in.wav"), wav, GoldenRenders::testSignal (2), GoldenRenders::sampleRate, 32);
    const auto install = asUser (R"("$W/release/install.sh")");
    ASSERT_EQ (install.exitCode, 0) << install.output;

    const auto render = asUser (R"(lv2file --ignore-clipping --blocksize=512 "$@" -i "$W/in.wav" -o "$W/out.wav" )" + lv2PluginUri(), ports);
    ASSERT_EQ (render.exitCode, 0) << render.output;

    const auto output = readAudio (work.folder().getChildFile ("out.wav"));
    ASSERT_EQ (output.audio.getNumSamples(), GoldenRenders::length);
    expectGoldenRender (GoldenRenders::keyOf (preset.name, 2), output.audio, 2);
}

TEST_F (PortableRelease, RefusesToReplaceOrRemoveWhatItDidNotInstallAndChangesNothing)
{
    // A Krumb put in ~/.vst3 another way.
    const juce::String module = ".vst3/Krumb.vst3/Contents/" KRUMB_PORTABLE_ARCH "-linux/Krumb.so";
    ASSERT_TRUE (home.getChildFile (module).create());
    auto before = homeNow();
    auto install = asUser (R"("$W/release/install.sh")");
    EXPECT_NE (install.exitCode, 0);
    EXPECT_TRUE (install.output.contains (module + " exists and was not installed by install.sh"))
        << install.output;
    EXPECT_TRUE (install.output.contains ("nothing was changed")) << install.output;
    EXPECT_EQ (homeNow(), before);

    ASSERT_TRUE (home.getChildFile (".vst3").deleteRecursively());
    install = asUser (R"("$W/release/install.sh")");
    ASSERT_EQ (install.exitCode, 0) << install.output;

    // The installed renderer replaced since: uninstalling would remove a file it did not put there.
    ASSERT_TRUE (home.getChildFile (".local/bin/krumb-render").replaceWithText ("#!/bin/sh\n"));
    before = homeNow();
    const auto uninstall = asUser (R"("$W/release/install.sh" --uninstall)");
    EXPECT_NE (uninstall.exitCode, 0);
    EXPECT_TRUE (uninstall.output.contains ("changed since install.sh installed them")) << uninstall.output;
    EXPECT_TRUE (uninstall.output.contains (".local/bin/krumb-render")) << uninstall.output;
    EXPECT_EQ (homeNow(), before);
}

// For everyone: /usr/local, where the renderer is on the PATH and looks for the plug-in.
TEST_F (PortableRelease, InstalledForEveryoneItRunsFromThePathAndUninstallsWithoutATrace)
{
    const auto before = work.snapshot ("/usr/local");

    // Not as root: it says how to run it instead of failing half-way.
    const auto asNobody = work.run (R"(chmod -R a+rX "$W" && su nobody -s /bin/sh -c "$W/release/install.sh --system")");
    EXPECT_NE (asNobody.exitCode, 0);
    EXPECT_TRUE (asNobody.output.contains ("needs root: sudo")) << asNobody.output;
    EXPECT_EQ (work.snapshot ("/usr/local"), before);

    const auto install = work.run (R"("$W/release/install.sh" --system && krumb-render --version && krumb-render --demo "$W/demo.wav" --quiet)");
    EXPECT_EQ (install.exitCode, 0) << install.output;
    EXPECT_TRUE (install.output.contains ("/usr/local/lib/vst3/Krumb.vst3")) << install.output;
    EXPECT_TRUE (install.output.contains ("/usr/local/lib/clap/Krumb.clap")) << install.output;
    EXPECT_GT (readAudio (work.folder().getChildFile ("demo.wav")).audio.getRMSLevel (0, 0, 48000), 0.01f);

    const auto uninstall = work.run (R"("$W/release/install.sh" --system --uninstall)");
    EXPECT_EQ (uninstall.exitCode, 0) << uninstall.output;
    EXPECT_EQ (work.snapshot ("/usr/local"), before);
}

// The libraries compiled into the binaries come with their copyright files, in the tarball and in
// the package, each the one of that library.
TEST_F (PortableRelease, CarriesTheCopyrightFilesOfTheLibrariesCompiledIn)
{
    const auto package = runCommand ({ "dpkg-deb", "-x", portablePackage().getFullPathName(), work.folder().getChildFile ("package").getFullPathName() });
    ASSERT_EQ (package.exitCode, 0) << package.output;

    const std::pair<const char*, const char*> files[] { { "libpng", "Glenn Randers-Pehrson" },
                                                        { "libjpeg-turbo", "Independent JPEG Group" },
                                                        { "zlib", "Jean-loup Gailly" },
                                                        { "flac", "Xiph" },
                                                        { "libogg", "Xiph" },
                                                        { "libvorbis", "Xiph" },
                                                        { "libstdc++-and-libgcc", "GCC RUNTIME LIBRARY EXCEPTION" } };
    for (const auto& folder : { "release/licences", "package/usr/share/doc/krumb/embedded" })
        for (const auto& [name, holder] : files)
            EXPECT_TRUE (work.folder().getChildFile (folder).getChildFile (name).loadFileAsString().contains (holder))
                << folder << "/" << name << " does not name " << holder;
}
