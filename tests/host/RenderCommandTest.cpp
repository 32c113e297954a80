#include "host/DemoLoop.h"
#include "host/RenderTestSupport.h"
#include "presets/PresetFormat.h"
#include "processor/KrumbAudioProcessor.h"
#include "common/TerminalText.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdlib>
#include <sstream>

namespace
{
    // "Chrome Teeth" and "Machine Jam" of the factory table, typed in here.
    const ParameterValues chromeTeeth { { "twist", 0.55f }, { "repeat", 0.6f }, { "pitch", 0.5f }, { "reverse", 0.3f },
                                        { "growl", 0.9f },  { "air", 0.15f },   { "mix", 1.0f },   { "gain", -2.0f } };
    const ParameterValues machineJam { { "twist", 0.7f }, { "repeat", 1.0f }, { "pitch", 0.0f }, { "reverse", 0.1f },
                                       { "growl", 0.4f }, { "air", 0.2f },    { "mix", 1.0f },   { "gain", 0.0f } };

    ParameterValues with (ParameterValues values, const ParameterValues& changes)
    {
        for (const auto& [id, value] : changes)
            values[id] = value;
        return values;
    }

    void writePreset (const juce::File& presetFile, const juce::String& params)
    {
        presetFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (presetFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KrumbState presetName=\""
                                                 + presetFile.getFileNameWithoutExtension() + "\">" + params + "</KrumbState>\n"));
    }
}

using RenderCommand = RenderFixture;

TEST_F (RenderCommand, RendersAFloatWavExactlyAsTheProcessorDoes)
{
    const auto input = writeFloatInput ("in.wav");

    // Both spellings of an option's value.
    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--preset=Chrome Teeth", "--set", "gain=-6", "mix=0.7", "--block=256",
                               "--tail", "0.25" });
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (result.err, "");
    EXPECT_TRUE (contains (result.out, "Wrote " + path ("out.wav"))) << result.out;

    const auto output = readAudio (file ("out.wav"));
    EXPECT_EQ (output.formatName, "WAV file");
    EXPECT_TRUE (output.isFloat);
    EXPECT_EQ (output.bits, 32);
    EXPECT_EQ (output.sampleRate, 48000.0);
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    ASSERT_EQ (output.audio.getNumSamples(), 24000 + 12000);

    const auto expected = expectedRender (input, 48000.0, with (chromeTeeth, { { "gain", -6.0f }, { "mix", 0.7f } }), 12000, 256);
    EXPECT_EQ (largestDifference (output.audio, expected), 0.0f);

    // The temporary file was renamed, not left beside the output.
    EXPECT_EQ (folderContents(), juce::StringArray ({ "in.wav", "out.wav" }));
}

// Settings reach the plug-in before it is prepared: with mix 0 the render is the dry input times
// the gain from its first sample, with no glide from the default settings.
TEST_F (RenderCommand, SettingsApplyFromTheFirstSample)
{
    const auto input = writeFloatInput ("in.wav", 4800);
    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--set", "mix=0", "gain=-24", "--tail=0" });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto output = readAudio (file ("out.wav"));
    ASSERT_EQ (output.audio.getNumSamples(), 4800);
    auto expected = input;
    expected.applyGain (0.0630957344f); // 10^(-24/20)
    EXPECT_LE (largestDifference (output.audio, expected), 1e-7f);
}

TEST_F (RenderCommand, FindsPresetsAsThePluginDoesIgnoringCase)
{
    // The factory folder wins over a user preset of the same name.
    writePreset (PresetFormat::factoryFolder().getChildFile ("Chrome Teeth.xml"),
                 R"(<PARAM id="twist" value="0.15"/><PARAM id="growl" value="0.05"/><PARAM id="gain" value="-12"/>)");
    writePreset (PresetFormat::userFolder().getChildFile ("Chrome Teeth.xml"), R"(<PARAM id="twist" value="0.95"/>)");
    // A user preset without some parameters leaves them at their defaults.
    writePreset (PresetFormat::userFolder().getChildFile ("My Crunch.xml"),
                 R"(<PARAM id="pitch" value="0.0"/><PARAM id="reverse" value="0.9"/><PARAM id="mix" value="0.5"/>)");

    struct Case { const char* preset; ParameterValues expected; };
    const Case cases[] {
        { "Chrome Teeth", { { "twist", 0.15f }, { "growl", 0.05f }, { "gain", -12.0f } } },
        { "my crunch", { { "pitch", 0.0f }, { "reverse", 0.9f }, { "mix", 0.5f } } },
        { "MACHINE JAM", machineJam }, // not installed: the built-in table
    };

    const auto input = writeFloatInput ("in.wav", 4800);

    for (const auto& c : cases)
    {
        const auto result = run ({ path ("in.wav"), path ("out.wav"), "--preset", c.preset, "--tail", "0.1" });
        ASSERT_EQ (result.code, 0) << c.preset << ": " << result.err;
        EXPECT_EQ (largestDifference (readAudio (file ("out.wav")).audio, expectedRender (input, 48000.0, c.expected, 4800)), 0.0f) << c.preset;
    }

    // A miss names the nearest names.
    const auto miss = run ({ path ("in.wav"), path ("out.wav"), "--preset", "Crome Teth" });
    EXPECT_NE (miss.code, 0);
    EXPECT_TRUE (contains (miss.err, "no preset named \"Crome Teth\" in the factory or user presets; closest: \"Chrome Teeth\"")) << miss.err;

    // The listing says where each preset comes from: its kind beside its name, the folders after.
    const auto listed = run ({ "--list-presets" });
    ASSERT_EQ (listed.code, 0) << listed.err;
    const auto lines = juce::StringArray::fromLines (listed.out);
    const auto kindOf = [&lines] (const juce::String& name)
    {
        for (const auto& line : lines)
            if (line.startsWith (name + "  "))
                return line.substring (name.length()).trim();
        return juce::String ("(not listed)");
    };
    EXPECT_EQ (kindOf ("Chrome Teeth"), "factory") << listed.out;
    EXPECT_EQ (kindOf ("My Crunch"), "user") << listed.out;
    EXPECT_EQ (kindOf ("Machine Jam"), "factory, built in") << listed.out;
    EXPECT_TRUE (lines.contains ("  " + PresetFormat::factoryFolder().getFullPathName())) << listed.out;
    EXPECT_TRUE (lines.contains ("  " + PresetFormat::userFolder().getFullPathName())) << listed.out;
    EXPECT_TRUE (contains (listed.out, "\"built in\": the plug-in's own copy, used until its editor first opens")) << listed.out;
}

// One order whether or not the editor has written the factory presets into their folder yet:
// the factory presets, then the user presets, each by name whatever the case (as the editor's
// menu lists them); the kinds' column where a console shows it, whatever the names' scripts.
TEST_F (RenderCommand, ListsPresetsInOneOrderAlignedAsAConsoleShowsThem)
{
    for (const auto* name : { "b loop", "A Loop", "\xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8", "Zo\xc3\xab's Crunch", "Drums \xf0\x9f\xa5\x81" })
        writePreset (PresetFormat::userFolder().getChildFile (juce::String::fromUTF8 (name) + ".xml"), R"(<PARAM id="twist" value="0.15"/>)");

    // By hand: the factory names upper-cased in code-point order, then the user names so.
    const char* const expected[] { "Airy Sputter", "Backmasker", "Chrome Teeth", "Init", "Light Rust", "Machine Jam", "Octave Gremlin",
                                   "Stutter Storm", "Total Meltdown", "A Loop", "b loop", "Drums \xf0\x9f\xa5\x81", "Zo\xc3\xab's Crunch",
                                   "\xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8" };
    // The widest name, "Octave Gremlin" or "Total Meltdown", takes 14 columns; two spaces follow.
    constexpr int kindColumn = 16;

    const auto listing = [this]
    {
        const auto listed = run ({ "--list-presets" });
        EXPECT_EQ (listed.code, 0) << listed.err;
        auto lines = juce::StringArray::fromLines (listed.out);
        lines.removeRange (lines.indexOf (""), lines.size());
        return lines;
    };

    const auto before = listing();
    KrumbAudioProcessor().installFactoryPresets();
    const auto after = listing();

    for (const auto* lines : { &before, &after })
    {
        ASSERT_EQ (lines->size(), (int) std::size (expected)) << lines->joinIntoString ("\n");
        for (int i = 0; i < lines->size(); ++i)
        {
            const auto& line = (*lines)[i];
            const auto name = juce::String::fromUTF8 (expected[i]);
            EXPECT_TRUE (line.startsWith (name + " ")) << line;
            const auto kind = line.fromFirstOccurrenceOf (name, false, false).trimStart();
            EXPECT_EQ (TerminalText::displayWidth (line.dropLastCharacters (kind.length())), kindColumn) << line;
            EXPECT_EQ (kind.upToFirstOccurrenceOf (",", false, false), i < 9 ? "factory" : "user") << line;
        }
    }
}

// Saved through the plug-in's own save, after --preset and --set; loading it renders the same.
TEST_F (RenderCommand, SavesTheRenderSettingsAsAUserPreset)
{
    const auto input = writeFloatInput ("in.wav", 4800);
    const auto saved = run ({ "--preset", "machine jam", "--set", "gain=-3", "--save-preset", "Jam Quieter" });
    ASSERT_EQ (saved.code, 0) << saved.err;
    const auto presetFile = PresetFormat::userFolder().getChildFile ("Jam Quieter.xml");
    ASSERT_TRUE (presetFile.existsAsFile()) << saved.out;
    EXPECT_TRUE (contains (saved.out, "Saved preset \"Jam Quieter\" as " + presetFile.getFullPathName())) << saved.out;

    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--preset", "Jam Quieter", "--tail", "0" });
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (largestDifference (readAudio (file ("out.wav")).audio, expectedRender (input, 48000.0, with (machineJam, { { "gain", -3.0f } }), 0)),
               0.0f);
}

// A preset saved from the command line never silently takes the place of another: not of a user
// preset spelt in other letter case (which --preset could not tell apart), not under a factory
// preset's name (which --preset finds first), unless --replace says so. A name a file cannot
// carry is saved under the name the file carries, and the user is told.
TEST_F (RenderCommand, SavingAPresetRefusesNamesThatCollideUnlessAskedToReplace)
{
    const auto user = PresetFormat::userFolder();
    ASSERT_EQ (run ({ "--save-preset", "Jam", "--set", "twist=0.2" }).code, 0);
    const auto jam = user.getChildFile ("Jam.xml").loadFileAsString();

    struct Case { const char* name; juce::StringArray args; juce::String message; };
    const Case refused[] {
        { "other letter case", { "--save-preset", "JAM" },
          "krumb-render: cannot save \"JAM\": the user preset \"Jam\" differs from it only in letter case; add --replace to replace it\n" },
        { "a factory preset's name", { "--save-preset", "chrome teeth" },
          "krumb-render: cannot save \"chrome teeth\": the factory preset \"Chrome Teeth\" has that name and would be found instead; "
          "choose another name, or add --replace to save it anyway\n" },
        { "nothing left for a file name", { "--save-preset", "/?:" },
          "krumb-render: cannot save a preset named \"/?:\": a file name keeps none of its characters\n" },
    };
    for (const auto& c : refused)
    {
        const auto result = run (c.args);
        EXPECT_NE (result.code, 0) << c.name;
        EXPECT_EQ (result.err, c.message.toStdString()) << c.name;
        EXPECT_EQ (result.out, "") << c.name;
    }
    EXPECT_EQ (user.getChildFile ("Jam.xml").loadFileAsString(), jam);
    EXPECT_EQ (user.findChildFiles (juce::File::findFiles, false).size(), 1);

    // Replaced: one preset remains, under the new spelling.
    const auto replaced = run ({ "--save-preset", "JAM", "--set", "twist=0.9", "--replace" });
    ASSERT_EQ (replaced.code, 0) << replaced.err;
    EXPECT_FALSE (user.getChildFile ("Jam.xml").exists());
    EXPECT_EQ (PresetFormat::readPresetXml (user.getChildFile ("JAM.xml"))->getStringAttribute ("presetName"), "JAM");

    // Saved anyway under a factory preset's name, with the warning that the factory one wins.
    const auto shadowed = run ({ "--save-preset", "chrome teeth", "--replace" });
    ASSERT_EQ (shadowed.code, 0) << shadowed.err;
    EXPECT_EQ (shadowed.err, "krumb-render: warning: the factory preset \"Chrome Teeth\" is found first by that name; choose \"chrome teeth\" "
                             "from the editor's user presets\n");
    EXPECT_TRUE (user.getChildFile ("chrome teeth.xml").existsAsFile());

    // "a/b:c" becomes "abc", in the file's name and in the preset's own, so --preset finds it by it.
    const auto renamed = run ({ "--save-preset", "a/b:c" });
    ASSERT_EQ (renamed.code, 0) << renamed.err;
    EXPECT_EQ (renamed.err, "krumb-render: warning: a file name cannot hold every character of \"a/b:c\"; saving it as \"abc\"\n");
    EXPECT_EQ (renamed.out, "Saved preset \"abc\" as " + user.getChildFile ("abc.xml").getFullPathName().toStdString() + "\n");
    EXPECT_EQ (PresetFormat::readPresetXml (user.getChildFile ("abc.xml"))->getStringAttribute ("presetName"), "abc");
    EXPECT_EQ (run ({ "--preset", "abc", "--save-preset", "abc copy" }).code, 0);
}

// JUCE on Linux takes the configuration folder from ~/.config/user-dirs.dirs, never from the
// environment, and the presets follow it.
TEST_F (RenderCommand, PresetFolderFollowsUserDirsNotTheEnvironment)
{
    const auto elsewhere = home.folder().getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto presetPath = juce::String ("Application Support/Quellbrook Labs/Krumb/Presets/User/Mine.xml");

    setenv ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    ASSERT_EQ (run ({ "--save-preset", "Mine" }).code, 0);
    EXPECT_TRUE (home.folder().getChildFile (".config").getChildFile (presetPath).existsAsFile());
    EXPECT_FALSE (elsewhere.getChildFile (presetPath).existsAsFile());

    ASSERT_TRUE (home.folder().getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_CONFIG_HOME=\"$HOME/elsewhere\"\n"));
    ASSERT_EQ (run ({ "--save-preset", "Mine" }).code, 0);
    EXPECT_TRUE (elsewhere.getChildFile (presetPath).existsAsFile());
}

TEST_F (RenderCommand, OutOfRangeValuesAreLimitedWithAWarning)
{
    const auto input = writeFloatInput ("in.wav", 4800);

    const auto result = run ({ path ("in.wav"), path ("out.wav"), "--set", "gain=40", "--set", "twist=-1", "--tail", "0" });
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (lineCount (result.err), 2) << result.err;
    EXPECT_TRUE (contains (result.err, "warning: gain=40 is outside -24 to 12; using 12")) << result.err;
    EXPECT_TRUE (contains (result.err, "warning: twist=-1 is outside 0 to 1; using 0")) << result.err;

    const auto expected = expectedRender (input, 48000.0, { { "gain", 12.0f }, { "twist", 0.0f } }, 0);
    EXPECT_EQ (largestDifference (readAudio (file ("out.wav")).audio, expected), 0.0f);
}

TEST_F (RenderCommand, BadInputGivesOneLineAndWritesNothing)
{
    writeFloatInput ("in.wav", 4800);
    file ("notes.wav").replaceWithText ("not audio");
    file ("in.wav").createSymbolicLink (file ("link.wav"), true);
    file ("takes.wav").createDirectory();
    file ("kept.wav").replaceWithText ("a take to keep");
    file ("kept.wav").setReadOnly (true);
    const auto broken = file ("Broken.vst3/Contents/x86_64-linux/Broken.so");
    broken.getParentDirectory().createDirectory();
    broken.replaceWithText ("not a shared library");

    struct Case { const char* name; juce::StringArray args; juce::String message; };
    const Case cases[] {
        { "missing input", { path ("absent.wav"), path ("out.wav") }, "no such input file: " + path ("absent.wav") },
        { "a folder as input", { path ("takes.wav"), path ("out.wav") }, "IN is a folder, not an audio file: " + path ("takes.wav") },
        { "unreadable input", { path ("notes.wav"), path ("out.wav") }, "cannot read " + path ("notes.wav") },
        { "unknown parameter", { path ("in.wav"), path ("out.wav"), "--set", "wobble=1" }, "unknown parameter 'wobble'" },
        { "non-numeric value", { path ("in.wav"), path ("out.wav"), "--set=twist=loud" }, "'loud' is not a number" },
        { "missing bundle", { path ("in.wav"), path ("out.wav"), "--plugin", path ("Absent.vst3") }, "no plug-in bundle at" },
        { "non-loadable bundle", { path ("in.wav"), path ("out.wav"), "--plugin", path ("Broken.vst3") }, "is not a loadable VST3 bundle" },
        { "output is the input", { path ("in.wav"), path ("in.wav") }, "OUT is the input file" },
        { "output links to the input", { path ("in.wav"), path ("link.wav") }, "OUT is the input file" },
        { "output is a folder", { path ("in.wav"), path ("takes.wav") }, "OUT is a folder" },
        { "unknown preset", { path ("in.wav"), path ("out.wav"), "--preset", "Nope" }, "no preset named \"Nope\"" },
        { "output folder missing", { path ("in.wav"), path ("absent/out.wav") },
          "cannot write " + path ("absent/out.wav") + ": the folder " + path ("absent") + " does not exist" },
        { "read-only output", { path ("in.wav"), path ("kept.wav") }, "cannot write " + path ("kept.wav") + ": the file is read-only" },
        { "output folder under a file", { path ("in.wav"), path ("notes.wav/out.wav") },
          "cannot write " + path ("notes.wav/out.wav") + ": " + path ("notes.wav") + " is a file, not a folder" },
        { "another format", { path ("in.wav"), path ("out.flac") }, "OUT must be a WAV file like IN" },
        { "format and name disagree", { path ("in.wav"), path ("out.wav"), "--format", "flac" }, "OUT must end in .flac for --format flac" },
        { "float FLAC", { path ("in.wav"), path ("out.flac"), "--format=flac", "--bits=float" }, "FLAC file cannot hold 32-bit float samples; use --bits 16 or 24" },
        { "unknown format", { path ("in.wav"), path ("out.wav"), "--format", "mp3" }, "--format needs wav, aiff or flac, not 'mp3'" },
        { "bad bit depth", { path ("in.wav"), path ("out.wav"), "--bits", "20" }, "--bits needs 16, 24, 32 or float, not '20'" },
        { "bad tail", { path ("in.wav"), path ("out.wav"), "--tail", "11" }, "--tail needs auto or a number of seconds from 0 to 10" },
        { "bad jobs", { path ("in.wav"), "--out-dir", path (""), "--jobs", "0" }, "--jobs needs a whole number from 1 to 256" },
        { "demo into an unknown format", { "--demo", path ("demo.mp3") }, "OUT must end in .wav, .aiff or .flac" },
        { "bad block size", { path ("in.wav"), path ("out.wav"), "--block", "0" }, "--block needs a whole number" },
        { "unknown option", { path ("in.wav"), path ("out.wav"), "--wet=1" }, "unknown option --wet (see --help)" },
        { "value given to a switch", { path ("in.wav"), path ("out.wav"), "--quiet=yes" }, "--quiet takes no value" },
        { "no output", { path ("in.wav") }, "expected IN and OUT" },
        { "several inputs, one output", { path ("in.wav"), path ("link.wav"), path ("out.wav") }, "several inputs need --out-dir DIR" },
        { "output folder under a file", { path ("in.wav"), "--out-dir", path ("notes.wav/renders") },
          "cannot create the output folder " + path ("notes.wav/renders") + ": " + path ("notes.wav") + " is a file, not a folder" },
        { "--replace alone", { path ("in.wav"), path ("out.wav"), "--replace" }, "--replace goes with --save-preset" },
    };

    const auto before = folderContents();
    juce::MemoryBlock inputBytes, inputBytesAfter;
    file ("in.wav").loadFileAsData (inputBytes);

    for (const auto& c : cases)
    {
        const auto result = run (c.args);
        EXPECT_NE (result.code, 0) << c.name;
        EXPECT_EQ (result.out, "") << c.name;
        EXPECT_EQ (lineCount (result.err), 1) << c.name << ": " << result.err;
        EXPECT_EQ (result.err.rfind ("krumb-render: ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_TRUE (contains (result.err, c.message)) << c.name << ": " << result.err;
        EXPECT_EQ (folderContents(), before) << c.name;
    }

    file ("in.wav").loadFileAsData (inputBytesAfter);
    EXPECT_EQ (inputBytesAfter, inputBytes);
}

TEST_F (RenderCommand, DemoRendersTheBuiltInDrumLoop)
{
    const auto result = run ({ "--demo", path ("demo.wav"), "--tail", "0.25" });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto output = readAudio (file ("demo.wav"));
    const auto loop = DemoLoop::make();
    EXPECT_EQ (output.formatName, "WAV file");
    EXPECT_EQ (output.bits, 24);
    EXPECT_EQ (output.sampleRate, 48000.0);
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    ASSERT_EQ (output.audio.getNumSamples(), 4 * 4 * 24000 + 12000); // 4 bars of 4 beats at 120 BPM, then the tail
    EXPECT_GT (output.audio.getRMSLevel (0, 0, output.audio.getNumSamples()), 0.05f);

    const auto expected = expectedRender (loop, 48000.0, {}, 12000, 512, true);
    EXPECT_LE (largestDifference (output.audio, expected), 1.0f / (float) (1 << 23)); // within a 24-bit step
}

// --version names the bundle the renderer would load: the first of ~/.vst3, /usr/local/lib/vst3
// and /usr/lib/vst3 that holds one (the temporary home stands in for ~), or none.
TEST_F (RenderCommand, VersionNamesTheBundleItWouldLoad)
{
    std::ostringstream out, err;
    ASSERT_EQ (runRenderCommand ({ "--version" }, out, err), 0) << err.str();
    EXPECT_TRUE (juce::String (out.str()).startsWith ("krumb-render " + juce::String (KRUMB_VERSION) + "\n")) << out.str();

    const auto userBundle = home.folder().getChildFile (".vst3/Krumb.vst3");
    const bool systemWide = juce::File ("/usr/local/lib/vst3/Krumb.vst3").exists() || juce::File ("/usr/lib/vst3/Krumb.vst3").exists();
    if (! systemWide)
    {
        EXPECT_TRUE (contains (out.str(), "plug-in: none found (looked for " + userBundle.getFullPathName() + ", /usr/local/lib/vst3/Krumb.vst3, /usr/lib/vst3/Krumb.vst3)"))
            << out.str();
    }

    userBundle.getParentDirectory().createDirectory();
    ASSERT_TRUE (builtBundle().createSymbolicLink (userBundle, true));
    std::ostringstream installedOut, installedErr;
    ASSERT_EQ (runRenderCommand ({ "--version" }, installedOut, installedErr), 0);
    EXPECT_TRUE (contains (installedOut.str(), "plug-in: " + userBundle.getFullPathName() + "\n")) << installedOut.str();

    // And renders with it when no --plugin is given.
    writeFloatInput ("in.wav", 480);
    std::ostringstream renderOut, renderErr;
    EXPECT_EQ (runRenderCommand ({ path ("in.wav"), path ("out.wav"), "--tail", "0" }, renderOut, renderErr), 0) << renderErr.str();
}

// A standard console is 80 columns wide and breaks longer lines wherever they reach its edge:
// the help keeps within it everywhere, and messages to a terminal are wrapped at spaces (to a
// pipe or a file each stays one line, for scripts).
TEST (RenderCommandText, HelpAndMessagesFitAStandardConsole)
{
    const auto widest = [] (const juce::String& text)
    {
        int columns = 0;
        for (const auto& line : juce::StringArray::fromLines (text))
            columns = std::max (columns, TerminalText::displayWidth (line));
        return columns;
    };

    std::ostringstream helpOut, helpErr;
    ASSERT_EQ (runRenderCommand ({ "--help" }, helpOut, helpErr), 0);
    EXPECT_LE (widest (helpOut.str()), 79) << helpOut.str();
    EXPECT_TRUE (contains (helpOut.str(), "--save-preset NAME [--preset P] [--set ...] [--replace]\n")) << helpOut.str();

    const auto message = [] (const RenderStreams& streams)
    {
        std::ostringstream out, err;
        EXPECT_NE (runRenderCommand ({}, out, err, streams), 0);
        return juce::String (err.str());
    };
    const auto toPipe = message ({}), toTerminal = message ({ true, true });
    EXPECT_EQ (juce::StringArray::fromLines (toPipe.trimEnd()).size(), 1) << toPipe;
    EXPECT_GT (TerminalText::displayWidth (toPipe.trimEnd()), 79) << "a message too short to show the wrapping: " << toPipe;
    EXPECT_GT (juce::StringArray::fromLines (toTerminal.trimEnd()).size(), 1) << toTerminal;
    EXPECT_LE (widest (toTerminal), 79) << toTerminal;
    // The same words, the lines after the first indented.
    EXPECT_EQ (toTerminal.replace ("\n  ", " "), toPipe);
}
