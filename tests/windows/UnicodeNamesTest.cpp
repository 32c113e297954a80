#include "WindowsPaths.h"
#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"
#include "presets/PresetFormat.h"
#include "processor/KrumbAudioProcessor.h"
#include "process/TemporaryHome.h"
#include "process/WindowsApi.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // Names in several scripts, as users' files, folders and presets carry them: letters with
    // accents (inside the ANSI code page), Cyrillic, CJK and an emoji (outside Unicode's first
    // plane, so two UTF-16 units).
    const char* const names[] {
        "Crème Brûlée",
        "Глитч Петля",
        "夜の雨",
        "Drums 🥁",
    };

    juce::String fromUtf8 (const char* text) { return juce::String::fromUTF8 (text); }

    // What a console window shows after the renderer has run in it, as cmd runs it: one line per
    // row of the console, trailing spaces left out.
    juce::StringArray shownInAConsole (const juce::StringArray& args)
    {
        // This process's own standard handles, which AllocConsole replaces, are put back after.
        const DWORD standard[] { STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE };
        HANDLE own[3] {};
        for (int i = 0; i < 3; ++i)
            own[i] = GetStdHandle (standard[i]);
        const auto restore = [&]
        {
            FreeConsole();
            for (int i = 0; i < 3; ++i)
                SetStdHandle (standard[i], own[i]);
        };

        FreeConsole();
        if (! AllocConsole())
        {
            restore();
            return { "(no console)" };
        }

        SECURITY_ATTRIBUTES inherited { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
        const auto open = [&inherited] (const wchar_t* name)
        {
            return CreateFileW (name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
        };
        const auto screen = open (L"CONOUT$"), keyboard = open (L"CONIN$");

        STARTUPINFOW startup {};
        startup.cb = sizeof (startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = keyboard;
        startup.hStdOutput = startup.hStdError = screen;
        PROCESS_INFORMATION process {};
        auto commandLine = "\"" + juce::String (KRUMB_RENDER_PATH) + "\"";
        for (const auto& arg : args)
            commandLine << " \"" << arg << "\"";

        juce::StringArray rows;
        if (CreateProcessW (nullptr, (LPWSTR) commandLine.toWideCharPointer(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        {
            WaitForSingleObject (process.hProcess, 60000);
            CloseHandle (process.hThread);
            CloseHandle (process.hProcess);

            CONSOLE_SCREEN_BUFFER_INFO buffer {};
            GetConsoleScreenBufferInfo (screen, &buffer);
            std::vector<wchar_t> row ((size_t) buffer.dwSize.X);
            for (SHORT y = 0; y <= buffer.dwCursorPosition.Y; ++y)
            {
                DWORD read = 0;
                ReadConsoleOutputCharacterW (screen, row.data(), (DWORD) row.size(), COORD { 0, y }, &read);
                rows.add (juce::String (row.data(), (size_t) read).trimEnd());
            }
        }
        CloseHandle (screen);
        CloseHandle (keyboard);
        restore();
        return rows;
    }

    WindowsPaths::Run render (juce::StringArray args)
    {
        args.insert (0, KRUMB_RENDER_PATH);
        args.addArray ({ "--quiet", "--plugin", KRUMB_BUNDLE_PATH });
        return WindowsPaths::run (args);
    }
}

// The temporary home's folder carries non-ASCII letters too (see TemporaryHome), as an account
// named "Zoë" does, so every preset path below lies under one.
TEST (UnicodeNames, TheRendererTakesThemForInputOutputFoldersAndPresets)
{
    TemporaryHome home;
    const auto userFolder = PresetFormat::userFolder().getFullPathName();
    ASSERT_FALSE (juce::CharPointer_ASCII::isValidString (userFolder.toRawUTF8(), std::numeric_limits<int>::max())) << userFolder;

    for (const auto* utf8 : names)
    {
        const auto name = fromUtf8 (utf8);
        SCOPED_TRACE (utf8);
        const auto folder = home.folder().getChildFile (name + " dir");
        ASSERT_TRUE (folder.createDirectory());
        const auto input = folder.getChildFile (name + " in.wav"), output = folder.getChildFile (name + " out.wav");
        juce::WavAudioFormat wav;
        writeAudio (input, wav, makeTestSignal (2, 4800, 48000.0), 48000.0, 24);

        const auto single = render ({ input.getFullPathName(), output.getFullPathName(), "--tail", "0" });
        ASSERT_EQ (single.exitCode, 0) << single.output;
        EXPECT_TRUE (single.output.contains ("Wrote " + output.getFullPathName())) << single.output;
        EXPECT_EQ (readAudio (output).audio.getNumSamples(), 4800);

        // A missing --out-dir is created, under its own name.
        const auto renders = folder.getChildFile (name + " renders");
        const auto batch = render ({ input.getFullPathName(), "--out-dir", renders.getFullPathName(), "--tail", "0" });
        ASSERT_EQ (batch.exitCode, 0) << batch.output;
        EXPECT_EQ (readAudio (renders.getChildFile (input.getFileName())).audio.getNumSamples(), 4800);

        // Saved from the command line, found again by --preset, and read by the plug-in itself.
        const auto saved = render ({ "--save-preset", name, "--set", "twist=0.8" });
        ASSERT_EQ (saved.exitCode, 0) << saved.output;
        const auto presetFile = PresetFormat::userFolder().getChildFile (name + ".xml");
        EXPECT_TRUE (saved.output.contains ("Saved preset \"" + name + "\" as " + presetFile.getFullPathName())) << saved.output;
        ASSERT_TRUE (presetFile.existsAsFile());
        const auto withPreset = render ({ input.getFullPathName(), output.getFullPathName(), "--preset", name, "--tail", "0" });
        EXPECT_EQ (withPreset.exitCode, 0) << withPreset.output;

        KrumbAudioProcessor processor;
        ASSERT_TRUE (processor.loadPresetFile (presetFile, false));
        EXPECT_EQ (processor.getCurrentPreset().name, name);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("twist")->load(), 0.8f);
    }
}

// The plug-in's own save and load, in the user preset folder under the non-ASCII home.
TEST (UnicodeNames, ThePluginSavesAndLoadsPresetsByThem)
{
    TemporaryHome home;
    for (const auto* utf8 : names)
    {
        const auto name = fromUtf8 (utf8);
        SCOPED_TRACE (utf8);
        KrumbAudioProcessor saving;
        saving.apvts.getParameter ("growl")->setValueNotifyingHost (0.25f);
        const auto file = saving.saveUserPreset (name);
        ASSERT_EQ (file, PresetFormat::userFolder().getChildFile (name + ".xml"));
        ASSERT_TRUE (file.existsAsFile());

        KrumbAudioProcessor loading;
        ASSERT_TRUE (loading.loadPresetFile (file, false));
        EXPECT_EQ (loading.getCurrentPreset().name, name);
        EXPECT_FLOAT_EQ (loading.apvts.getRawParameterValue ("growl")->load(), 0.25f);
    }
}

// In a console window, as from cmd, the names show as typed whatever the console's code page: the
// preset listing, the "Wrote" line and an error, wrapped within the console's 80 columns.
TEST (UnicodeNames, AConsoleShowsThemAsTyped)
{
    TemporaryHome home;
    const auto folder = home.folder().getChildFile (fromUtf8 (names[1]) + " dir");
    ASSERT_TRUE (folder.createDirectory());
    const auto input = folder.getChildFile (fromUtf8 (names[2]) + " in.wav"), output = folder.getChildFile (fromUtf8 (names[3]) + " out.wav");
    juce::WavAudioFormat wav;
    writeAudio (input, wav, makeTestSignal (2, 4800, 48000.0), 48000.0, 24);
    ASSERT_TRUE (PresetFormat::userFolder().createDirectory());
    for (const auto* utf8 : names)
        ASSERT_TRUE (PresetFormat::userFolder().getChildFile (fromUtf8 (utf8) + ".xml").replaceWithText (
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KrumbState presetName=\"" + fromUtf8 (utf8) + "\"><PARAM id=\"twist\" value=\"0.5\"/></KrumbState>\n"));

    const auto listed = shownInAConsole ({ "--list-presets" });
    for (const auto* utf8 : names)
    {
        const auto name = fromUtf8 (utf8);
        EXPECT_TRUE (std::any_of (listed.begin(), listed.end(), [&name] (const juce::String& row)
                                  { return row.startsWith (name + " ") && row.contains (" user"); }))
            << utf8 << " in:\n" << listed.joinIntoString ("\n");
    }

    // Wrapped at spaces, the lines after the first indented: joined again, the one-line message.
    const auto joined = [] (const juce::StringArray& rows) { return rows.joinIntoString ("\n").replace ("\n  ", " "); };
    const auto wrote = shownInAConsole ({ input.getFullPathName(), output.getFullPathName(), "--quiet", "--tail", "0", "--plugin", KRUMB_BUNDLE_PATH });
    EXPECT_TRUE (joined (wrote).contains ("Wrote " + output.getFullPathName() + " (")) << wrote.joinIntoString ("\n");

    const auto missing = folder.getChildFile (fromUtf8 (names[0]) + ".wav");
    const auto refused = shownInAConsole ({ missing.getFullPathName(), output.getFullPathName(), "--plugin", KRUMB_BUNDLE_PATH });
    EXPECT_TRUE (joined (refused).contains ("krumb-render: no such input file: " + missing.getFullPathName())) << refused.joinIntoString ("\n");

    // (Wine's console gives an emoji's two UTF-16 units a column each, so only this message,
    // with names inside Unicode's first plane, is measured here.)
    EXPECT_GT (refused.size(), 1);
    for (const auto& row : refused)
        EXPECT_LE (row.length(), 79) << row;
}
