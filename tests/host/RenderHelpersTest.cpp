#include "host/PendingOutput.h"
#include "host/ProgressBar.h"
#include "process/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        return names;
    }
}

TEST (PendingOutput, TargetAppearsOnlyOnCommitAndNothingElseIsLeft)
{
    TemporaryHome home;
    const auto target = home.folder().getChildFile ("out.wav");

    {
        PendingOutput abandoned (target);
        ASSERT_TRUE (abandoned.file().replaceWithText ("half a render"));
        EXPECT_EQ (abandoned.file().getParentDirectory(), home.folder());
        EXPECT_FALSE (target.exists());
    }
    EXPECT_EQ (namesIn (home.folder()), juce::StringArray ({ ".config" }));

    for (const auto* content : { "first render", "second render" }) // the second replaces the first
    {
        PendingOutput output (target);
        ASSERT_TRUE (output.file().replaceWithText (content));
        ASSERT_TRUE (output.commit());
        EXPECT_EQ (target.loadFileAsString(), content);
    }
    auto names = namesIn (home.folder());
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ ".config", "out.wav" }));
}

TEST (ProgressBar, DrawsOnlyAfterTheDelayAndWhenThePercentageMoves)
{
    std::ostringstream out;
    ProgressBar bar (out, 2.0);

    bar.update (0.3, 1.9);
    EXPECT_EQ (out.str(), "");

    bar.update (0.3, 2.0);
    bar.update (0.301, 2.1);
    EXPECT_EQ (out.str(), "\r[######              ]  30%");

    bar.update (0.5, 2.5);
    bar.finish();
    EXPECT_EQ (out.str(), "\r[######              ]  30%\r[##########          ]  50%\r[####################] 100%\n");

    std::ostringstream quick;
    ProgressBar shortRender (quick, 2.0);
    shortRender.update (0.9, 1.0);
    shortRender.finish();
    EXPECT_EQ (quick.str(), "");
}
