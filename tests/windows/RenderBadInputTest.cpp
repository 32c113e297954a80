#include "WindowsPaths.h"
#include "process/TemporaryHome.h"

#include <gtest/gtest.h>

// krumb-render.exe refuses bad input on Windows paths (drive letters, spaces, another drive
// letter for the same file, names Windows keeps for devices, characters it allows in no file name,
// read-only files) with one line that
// gives the reason and a non-zero exit, writing nothing.
TEST (WindowsRenderCommand, BadInputOnWindowsPathsGivesOneLineAndWritesNothing)
{
    TemporaryHome home;
    const auto folder = home.folder().getChildFile ("Bad Input");
    ASSERT_TRUE (folder.createDirectory());
    const auto path = [&folder] (const char* name) { return folder.getChildFile (name).getFullPathName(); };

    const auto input = folder.getChildFile ("drum loop.wav");
    ASSERT_TRUE (juce::File (KRUMB_LINUX_REFERENCES).getChildFile ("in.wav").copyFileTo (input));
    const auto broken = folder.getChildFile ("Broken.vst3/Contents/x86_64-win/Broken.vst3");
    ASSERT_TRUE (broken.getParentDirectory().createDirectory());
    ASSERT_TRUE (broken.replaceWithText ("not a Windows module"));

    const auto readOnly = folder.getChildFile ("kept take.wav");
    ASSERT_TRUE (readOnly.replaceWithText ("a take to keep"));
    ASSERT_TRUE (readOnly.setReadOnly (true));

    const auto inputThroughZ = WindowsPaths::throughDriveZ (input);
    ASSERT_TRUE (inputThroughZ.existsAsFile()) << inputThroughZ.getFullPathName();

    struct Case { const char* name; juce::StringArray args; juce::String message; };
    const Case cases[] {
        { "missing input", { path ("no such loop.wav"), path ("out.wav") }, "no such input file: " + path ("no such loop.wav") },
        { "input on a missing drive", { "Q:\\loops\\in.wav", path ("out.wav") }, "no such input file: Q:\\loops\\in.wav" },
        { "output on a missing drive", { input.getFullPathName(), "Q:\\renders\\out.wav" }, "cannot write Q:\\renders\\out.wav" },
        { "output folder missing", { input.getFullPathName(), path ("no such folder\\out.wav") },
          "cannot write " + path ("no such folder\\out.wav") + ": the folder " + path ("no such folder") + " does not exist" },
        { "read-only output", { input.getFullPathName(), readOnly.getFullPathName() }, "cannot write " + readOnly.getFullPathName() + ": the file is read-only" },
        { "output named as a device", { input.getFullPathName(), path ("CON.wav") },
          "cannot write " + path ("CON.wav") + ": CON is a device name on Windows, not a file name" },
        { "output named as a device in lower case", { input.getFullPathName(), path ("nul.take.wav") },
          "cannot write " + path ("nul.take.wav") + ": NUL is a device name on Windows, not a file name" },
        { "output named as a numbered port", { input.getFullPathName(), path ("com1.wav") }, "COM1 is a device name on Windows" },
        { "output named NUL", { input.getFullPathName(), "NUL" }, "cannot write NUL: NUL is a device name on Windows, not a file name" },
        { "output named AUX", { input.getFullPathName(), path ("AUX") }, "cannot write " + path ("AUX") + ": AUX is a device name on Windows" },
        { "output folder named NUL", { input.getFullPathName(), "--out-dir", "NUL" },
          "cannot create the output folder NUL: NUL is a device name on Windows, not a file name" },
        { "output folder inside AUX", { input.getFullPathName(), "--out-dir", path ("aux\\renders") }, "AUX is a device name on Windows" },
        { "output with ?", { input.getFullPathName(), path ("take?.wav") },
          "cannot write " + path ("take?.wav") + ": Windows does not allow ? in a file name" },
        { "output with *", { input.getFullPathName(), path ("take*.wav") }, ": Windows does not allow * in a file name" },
        { "output with :", { input.getFullPathName(), path ("take:2.wav") }, ": Windows does not allow : in a file name" },
        { "relative output with :", { input.getFullPathName(), "take:2.wav" }, "cannot write take:2.wav: Windows does not allow : in a file name" },
        { "output with |", { input.getFullPathName(), path ("a|b.wav") }, ": Windows does not allow | in a file name" },
        { "output folder with ?", { input.getFullPathName(), "--out-dir", path ("renders?") },
          "cannot create the output folder " + path ("renders?") + ": Windows does not allow ? in a file name" },
        { "output is the input", { input.getFullPathName(), input.getFullPathName() }, "OUT is the input file" },
        { "output is the input in other letter case", { input.getFullPathName(), path ("DRUM LOOP.WAV") }, "OUT is the input file" },
        { "output is the input through drive Z:", { input.getFullPathName(), inputThroughZ.getFullPathName() }, "OUT is the input file" },
        { "output is a folder", { input.getFullPathName(), folder.getFullPathName() }, "OUT is a folder" },
        { "missing bundle", { input.getFullPathName(), path ("out.wav"), "--plugin", path ("My Plug-ins\\Krumb.vst3") }, "no plug-in bundle at" },
        { "non-loadable bundle", { input.getFullPathName(), path ("out.wav"), "--plugin", path ("Broken.vst3") }, "is not a loadable VST3 bundle" },
    };

    const auto contents = [&folder]
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getRelativePathFrom (folder));
        names.sort (true);
        return names;
    };
    const auto before = contents();

    for (const auto& c : cases)
    {
        juce::StringArray command { KRUMB_RENDER_PATH };
        command.addArray (c.args);
        command.addArray ({ "--quiet" });
        if (! c.args.contains ("--plugin"))
            command.addArray ({ "--plugin", KRUMB_BUNDLE_PATH });

        const auto run = WindowsPaths::run (command);
        ASSERT_TRUE (run.finished) << c.name;
        EXPECT_NE (run.exitCode, 0) << c.name;
        const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
        EXPECT_EQ (lines.size(), 1) << c.name << ": " << run.output;
        EXPECT_TRUE (lines[0].startsWith ("krumb-render: ")) << c.name << ": " << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << c.name << ": " << run.output;
        EXPECT_EQ (contents(), before) << c.name;
    }

    // The same command with a good output path renders, spaces and all.
    const auto run = WindowsPaths::run ({ KRUMB_RENDER_PATH, input.getFullPathName(), path ("rendered loop.wav"), "--quiet", "--plugin", KRUMB_BUNDLE_PATH });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_GT (folder.getChildFile ("rendered loop.wav").getSize(), input.getSize());
}
