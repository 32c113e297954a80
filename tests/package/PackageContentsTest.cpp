#include "PackageTestSupport.h"
#include "support/LintianCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    juce::File sourceFile (const juce::String& path) { return juce::File (KRUMB_SOURCE_DIR).getChildFile (path); }

    juce::String controlField (const juce::String& field)
    {
        const auto run = runCommand ({ "dpkg-deb", "--field", builtPackage().getFullPathName(), field });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return run.output.trim();
    }

    juce::String gunzipped (const juce::File& file)
    {
        return runCommand ({ "gzip", "-dc", file.getFullPathName() }).output;
    }

    // The shared libraries that ELF files name as needed.
    juce::StringArray neededLibraries (const juce::Array<juce::File>& elfFiles)
    {
        juce::StringArray libraries;
        for (const auto& elf : elfFiles)
        {
            const auto dynamic = runCommand ({ "readelf", "--dynamic", elf.getFullPathName() });
            EXPECT_EQ (dynamic.exitCode, 0) << dynamic.output;

            for (const auto& line : juce::StringArray::fromLines (dynamic.output))
                if (line.contains ("(NEEDED)"))
                    libraries.addIfNotAlreadyThere (line.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false));
        }
        return libraries;
    }

    // The Debian packages that hold these libraries in this architecture's library folders, as
    // dpkg knows them.
    juce::StringArray packagesHolding (const juce::StringArray& libraries)
    {
        const auto multiarch = runCommand ({ "dpkg-architecture", "-qDEB_HOST_MULTIARCH" }).output.trim();
        juce::StringArray query { "dpkg-query", "--search" };
        for (const auto& library : libraries)
            query.add ("*/" + multiarch + "/" + library);

        const auto owners = runCommand (query);
        EXPECT_EQ (owners.exitCode, 0) << owners.output;

        juce::StringArray packages;
        for (const auto& line : juce::StringArray::fromLines (owners.output))
            for (const auto& owner : juce::StringArray::fromTokens (line.upToFirstOccurrenceOf (": ", false, false), ",", ""))
                if (owner.isNotEmpty())
                    packages.addIfNotAlreadyThere (owner.trim().upToFirstOccurrenceOf (":", false, false));
        return packages;
    }

    // Renders the demo loop through a preset with a krumb-render and a bundle into out.
    CommandRun renderDemo (const juce::File& renderer, const juce::File& bundle, const juce::File& out)
    {
        return runCommand ({ renderer.getFullPathName(), "--demo", out.getFullPathName(), "--preset", "Chrome Teeth",
                             "--plugin", bundle.getFullPathName(), "--quiet" });
    }
}

TEST (Package, LintianFindsNoErrorsAndThePackagePageExplainsEveryWarning)
{
    expectLintianClean (builtPackage(), sourceFile ("docs/debian-package.md"));
}

TEST (Package, HoldsTheBundlesAsHostsLoadThemTheRendererAndItsDocuments)
{
    const ExtractedPackage package;

    // Nothing else: no developer tools, nothing outside /usr.
    EXPECT_EQ (package.filePaths(), juce::StringArray ({ "usr/bin/krumb-render",
                                                          "usr/lib/clap/Krumb.clap",
                                                          "usr/lib/lv2/Krumb.lv2/dsp.ttl",
                                                          "usr/lib/lv2/Krumb.lv2/libKrumb.so",
                                                          "usr/lib/lv2/Krumb.lv2/manifest.ttl",
                                                          "usr/lib/lv2/Krumb.lv2/ui.ttl",
                                                          "usr/lib/vst3/Krumb.vst3/Contents/x86_64-linux/Krumb.so",
                                                          "usr/share/doc/krumb/changelog.gz",
                                                          "usr/share/doc/krumb/copyright",
                                                          "usr/share/man/man1/krumb-render.1.gz" }));

    // The modules are shared objects; the LV2 manifest points hosts at the plug-in's URI and module.
    for (const auto* module : { "usr/lib/vst3/Krumb.vst3/Contents/x86_64-linux/Krumb.so", "usr/lib/lv2/Krumb.lv2/libKrumb.so",
                                "usr/lib/clap/Krumb.clap" })
    {
        const auto header = runCommand ({ "readelf", "--file-header", package.file (module).getFullPathName() });
        EXPECT_TRUE (header.output.contains ("DYN (Shared object file)")) << module << "\n" << header.output;
    }
    const auto manifest = package.file ("usr/lib/lv2/Krumb.lv2/manifest.ttl").loadFileAsString();
    EXPECT_TRUE (manifest.contains ("<" KRUMB_LV2_URI ">")) << manifest;
    EXPECT_TRUE (manifest.contains ("lv2:binary <libKrumb.so>")) << manifest;

    const auto renderer = std::filesystem::status (package.file ("usr/bin/krumb-render").getFullPathName().toStdString()).permissions();
    EXPECT_NE (renderer & std::filesystem::perms::others_exec, std::filesystem::perms::none);

    // The documents are the project's own.
    EXPECT_EQ (gunzipped (package.file ("usr/share/man/man1/krumb-render.1.gz")), juce::File (KRUMB_MAN_PAGE).loadFileAsString());
    EXPECT_EQ (gunzipped (package.file ("usr/share/doc/krumb/changelog.gz")), sourceFile ("docs/changelog").loadFileAsString());
    EXPECT_TRUE (sameBytes (package.file ("usr/share/doc/krumb/copyright"), sourceFile ("docs/copyright")));
}

TEST (Package, NamesTheBuildsVersionAndDependsOnWhatItsBinariesLink)
{
    EXPECT_EQ (controlField ("Package"), "krumb");
    EXPECT_EQ (controlField ("Version"), KRUMB_VERSION);
    EXPECT_EQ (runCommand ({ "dpkg-parsechangelog", "-l", sourceFile ("docs/changelog").getFullPathName(), "-S", "Version" }).output.trim(),
               KRUMB_VERSION);
    EXPECT_EQ (controlField ("Architecture"), runCommand ({ "dpkg", "--print-architecture" }).output.trim());
    EXPECT_EQ (builtPackage().getFileName(), "krumb_" KRUMB_VERSION "_" + controlField ("Architecture") + ".deb");

    // Every library the binaries link comes from a package named in Depends.
    const ExtractedPackage package;
    juce::StringArray depends;
    for (const auto& entry : juce::StringArray::fromTokens (controlField ("Depends"), ",", ""))
        depends.add (entry.trim().upToFirstOccurrenceOf (" ", false, false));

    const auto libraries = neededLibraries ({ package.file ("usr/bin/krumb-render"),
                                              package.file ("usr/lib/vst3/Krumb.vst3/Contents/x86_64-linux/Krumb.so"),
                                              package.file ("usr/lib/lv2/Krumb.lv2/libKrumb.so"),
                                              package.file ("usr/lib/clap/Krumb.clap") });
    EXPECT_TRUE (libraries.contains ("libc.so.6")) << libraries.joinIntoString (" ");

    for (const auto& owner : packagesHolding (libraries))
        EXPECT_TRUE (depends.contains (owner)) << "the binaries link a library of " << owner << ", which Depends does not name: "
                                               << depends.joinIntoString (", ");
}

TEST (Package, RendersThroughTheExtractedBundleAsThroughTheBuiltOne)
{
    const ExtractedPackage package;
    const auto fromPackage = package.root().getChildFile ("package.wav"), fromBuild = package.root().getChildFile ("build.wav");

    const auto version = runCommand ({ package.file ("usr/bin/krumb-render").getFullPathName(), "--version" });
    EXPECT_EQ (version.exitCode, 0) << version.output;
    EXPECT_TRUE (version.output.contains ("krumb-render " KRUMB_VERSION)) << version.output;

    const auto packaged = renderDemo (package.file ("usr/bin/krumb-render"), package.file ("usr/lib/vst3/Krumb.vst3"), fromPackage);
    ASSERT_EQ (packaged.exitCode, 0) << packaged.output;
    const auto built = renderDemo (juce::File (KRUMB_RENDER_PATH), juce::File (KRUMB_BUNDLE_PATH), fromBuild);
    ASSERT_EQ (built.exitCode, 0) << built.output;

    // Same renderer code, same format: equal samples make equal files. The packaged CLAP too.
    EXPECT_GT (fromBuild.getSize(), 48000 * 6);
    EXPECT_TRUE (sameBytes (fromPackage, fromBuild));
    const auto fromClap = package.root().getChildFile ("clap.wav");
    const auto clap = renderDemo (package.file ("usr/bin/krumb-render"), package.file ("usr/lib/clap/Krumb.clap"), fromClap);
    ASSERT_EQ (clap.exitCode, 0) << clap.output;
    EXPECT_TRUE (sameBytes (fromClap, fromBuild));
}

TEST (Package, Lv2ToolsListThePluginFromTheExtractedFolder)
{
    const ExtractedPackage package;
    const auto run = runCommand ({ "env", "LV2_PATH=" + package.file ("usr/lib/lv2").getFullPathName(), "lv2ls" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.output.trim(), KRUMB_LV2_URI);
}

// The man page describes exactly the options that --help lists, and groff reads it without a warning.
TEST (ManPage, NamesEveryOptionOfTheRenderersHelpAndReadsCleanly)
{
    const auto help = runCommand ({ KRUMB_RENDER_PATH, "--help" });
    ASSERT_EQ (help.exitCode, 0) << help.output;
    const juce::File page (KRUMB_MAN_PAGE);

    EXPECT_EQ (longOptionsIn (page.loadFileAsString()), longOptionsIn (help.output));

    const auto groff = runCommand ({ "groff", "-man", "-ww", "-z", "-Tutf8", page.getFullPathName() });
    EXPECT_EQ (groff.exitCode, 0);
    EXPECT_EQ (groff.output, juce::String()) << groff.output;
}
