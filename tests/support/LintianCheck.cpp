#include "support/LintianCheck.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>

void expectLintianClean (const juce::File& package, const juce::File& notesPage)
{
    const auto run = runCommand ({ "lintian", "--fail-on", "error", "--tag-display-limit", "0", package.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    const auto notes = notesPage.loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (run.output))
    {
        EXPECT_FALSE (line.startsWith ("E: ")) << line;
        if (line.startsWith ("W: "))
        {
            const auto tag = line.fromFirstOccurrenceOf (": ", false, false).fromFirstOccurrenceOf (": ", false, false)
                                 .upToFirstOccurrenceOf (" ", false, false);
            EXPECT_TRUE (notes.contains ("`" + tag + "`")) << "the packaging notes (" << notesPage.getFileName() << ") do not explain " << line;
        }
    }
}
