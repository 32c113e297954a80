#include "portable/PortableRootRun.h"
#include "support/LintianCheck.h"

#include <gtest/gtest.h>

// The Debian package made from the portable build installs on Debian 11 with apt, its
// dependencies already met there, and its renderer renders the golden renders through the
// installed plug-in. The root gets it removed again.
TEST (PortablePackage, InstallsWithAptInDebian11AndItsRendererRendersTheGoldenRenders)
{
    RootWorkFolder work;
    work.writeGoldenInputs();
    const auto cases = goldenCases();
    ASSERT_TRUE (work.folder().getChildFile ("cases.txt").replaceWithText (goldenCaseLines (cases), false, false, "\n"));
    ASSERT_TRUE (portablePackage().copyFileTo (work.folder().getChildFile (portablePackage().getFileName())));

    const auto run = work.run (R"(cd "$W"
        trap 'apt-get purge -y -qq krumb >/dev/null 2>&1 || true' EXIT
        DEBIAN_FRONTEND=noninteractive apt install -y "$W/$1" 2>&1
        export HOME="$W"
        krumb-render --version
        mkdir out
        tab=$(printf '\t')
        while IFS="$tab" read -r layout preset output; do
            krumb-render "in-$layout.wav" "$output" --preset "$preset" --bits float --tail 0 --block 512 --quiet
        done <cases.txt)",
                               { portablePackage().getFileName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("/usr/lib/vst3/Krumb.vst3")) << run.output;
    expectGoldenRenders (work, cases);

    const auto removed = work.run ("dpkg-query -W -f='${Status}' krumb 2>&1 || true");
    EXPECT_FALSE (removed.output.contains ("install ok installed")) << removed.output;
}

// Its embedded libpng and zlib are declared in the package (docs/portable.lintian-overrides).
TEST (PortablePackage, LintianFindsNoErrorsAndThePackagePageExplainsEveryWarning)
{
    expectLintianClean (portablePackage(), juce::File (KRUMB_SOURCE_DIR).getChildFile ("docs/debian-package.md"));
}
