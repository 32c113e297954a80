#include "host/RenderTestSupport.h"
#include "presets/PresetFormat.h"
#include "reliability/FileSystemFaults.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// A render that cannot finish leaves an existing output as it was and no temporary file behind.
class RenderFaults : public RenderFixture
{
protected:
    RenderFaults()
    {
        outputFolder.createDirectory();
        EXPECT_TRUE (existing.replaceWithText ("the previous take"));
    }

    void expectOnlyThePreviousTake() const
    {
        EXPECT_EQ (existing.loadFileAsString(), "the previous take");
        auto names = juce::StringArray();
        for (const auto& entry : outputFolder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        names.removeString ("filler");
        EXPECT_EQ (names, juce::StringArray ({ "take.wav" }));
    }

    juce::File outputFolder = file ("out");
    juce::File existing = outputFolder.getChildFile ("take.wav");
};

TEST_F (RenderFaults, ReadOnlyFolder)
{
    writeFloatInput ("in.wav", 4800);
    ASSERT_EQ (::chmod (outputFolder.getFullPathName().toRawUTF8(), 0555), 0);

    CommandResult result;
    {
        PermissionChecksEnforced asAnOrdinaryUser;
        result = run ({ path ("in.wav"), existing.getFullPathName() });
    }
    ::chmod (outputFolder.getFullPathName().toRawUTF8(), 0755);

    EXPECT_NE (result.code, 0);
    EXPECT_EQ (result.err, "krumb-render: cannot write " + existing.getFullPathName().toStdString() + ": no permission to write in "
                           + outputFolder.getFullPathName().toStdString() + "\n");
    expectOnlyThePreviousTake();
}

// Presets too: a user folder that cannot be written is named, and nothing is saved.
TEST_F (RenderFaults, ReadOnlyPresetFolder)
{
    const auto user = PresetFormat::userFolder();
    ASSERT_TRUE (user.createDirectory());
    ASSERT_EQ (::chmod (user.getFullPathName().toRawUTF8(), 0555), 0);

    CommandResult result;
    {
        PermissionChecksEnforced asAnOrdinaryUser;
        result = run ({ "--save-preset", "Mine" });
    }
    ::chmod (user.getFullPathName().toRawUTF8(), 0755);

    EXPECT_NE (result.code, 0);
    EXPECT_EQ (result.err, "krumb-render: cannot save the preset \"Mine\" as " + user.getChildFile ("Mine.xml").getFullPathName().toStdString()
                           + ": no permission to write in " + user.getFullPathName().toStdString() + "\n");
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A full disk: a small tmpfs where the machine lets us mount one, else a file-size limit, which
// stops writes part-way in the same way.
TEST_F (RenderFaults, FullDisk)
{
    writeFloatInput ("in.wav", 96000); // 750 kB of output
    SmallTmpfs disk (outputFolder, 256);
    if (disk.isMounted())
    {
        ASSERT_TRUE (existing.replaceWithText ("the previous take"));
    }

    CommandResult result;
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (! disk.isMounted())
            limit = std::make_unique<FileSizeLimit> (200 * 1024);
        result = run ({ path ("in.wav"), existing.getFullPathName() });
    }

    EXPECT_NE (result.code, 0);
    const auto reason = disk.isMounted() ? "the disk is full" : "the write stopped part-way";
    EXPECT_EQ (result.err, "krumb-render: cannot write " + existing.getFullPathName().toStdString() + ": " + reason + "\n");
    expectOnlyThePreviousTake();
}

// The renderer itself, stopped part-way: by SIGTERM or SIGINT it removes its temporary file; even
// SIGKILL, which nothing can catch, leaves the existing output whole.
TEST_F (RenderFaults, KilledRender)
{
    const int inputSamples = 48000 * 20; // at one sample a block, seconds of work
    writeFloatInput ("in.wav", inputSamples);
    const juce::int64 inputBytes = (juce::int64) inputSamples * 2 * 4; // the whole output holds at least the stereo input in floats
    const std::string render = KRUMB_RENDER_PATH, bundle = builtBundle().getFullPathName().toStdString(),
                      in = path ("in.wav").toStdString(), out = existing.getFullPathName().toStdString();

    for (const int signalNumber : { SIGTERM, SIGINT, SIGKILL })
    {
        const auto pid = fork();
        ASSERT_GE (pid, 0);
        if (pid == 0)
        {
            execl (render.c_str(), render.c_str(), in.c_str(), out.c_str(), "--plugin", bundle.c_str(), "--block", "1", "--quiet", nullptr);
            _exit (127);
        }

        // Once the temporary output has started to grow, the render is frozen with SIGSTOP, so it
        // cannot end before the signal lands: the signal waits until SIGCONT and is handled before
        // the renderer runs on. A temporary file still short of the whole output then proves the
        // render was unfinished.
        const auto started = juce::Time::getMillisecondCounter();
        auto pendingSize = [this]
        {
            for (const auto& entry : outputFolder.findChildFiles (juce::File::findFiles, false, ".*"))
                return entry.getSize();
            return juce::int64 { 0 };
        };
        while (pendingSize() <= 100000 && juce::Time::getMillisecondCounter() - started < 60000)
            juce::Thread::sleep (10);

        int status = 0;
        ASSERT_EQ (::kill (pid, SIGSTOP), 0);
        ASSERT_EQ (waitpid (pid, &status, WUNTRACED), pid);
        ASSERT_TRUE (WIFSTOPPED (status)) << "the render ended before it could be stopped";
        const auto written = pendingSize();
        EXPECT_GT (written, 100000) << "the render never started writing";
        EXPECT_LT (written, inputBytes) << "the render had written everything before it was stopped";

        ::kill (pid, signalNumber);
        ::kill (pid, SIGCONT);
        ASSERT_EQ (waitpid (pid, &status, 0), pid);
        EXPECT_TRUE (WIFSIGNALED (status)) << signalNumber;

        EXPECT_EQ (existing.loadFileAsString(), "the previous take") << signalNumber;
        if (signalNumber != SIGKILL)
            expectOnlyThePreviousTake();
    }
}
