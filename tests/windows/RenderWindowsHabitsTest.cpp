#include "WindowsPaths.h"
#include "process/WindowsApi.h"
#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"
#include "process/TemporaryHome.h"

#include <gtest/gtest.h>

// krumb-render.exe as Windows users run it: from cmd, which hands wildcards to the program as
// typed; with /? for its help; and by a double-click in Explorer.
namespace
{
    WindowsPaths::Run render (juce::StringArray args)
    {
        args.insert (0, KRUMB_RENDER_PATH);
        args.addArray ({ "--quiet", "--plugin", KRUMB_BUNDLE_PATH, "--tail", "0" });
        return WindowsPaths::run (args);
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());
        names.sort (true);
        return names;
    }
}

TEST (WindowsRenderCommand, ExpandsWildcardsAsCmdLeavesThem)
{
    TemporaryHome home;
    const auto takes = home.folder().getChildFile ("takes"), rendered = home.folder().getChildFile ("rendered");
    ASSERT_TRUE (takes.createDirectory());
    juce::WavAudioFormat wav;
    for (const auto* name : { "take 1.wav", "take 2.wav", "Take 10.WAV", "notes.wav.txt" })
        writeAudio (takes.getChildFile (name), wav, makeTestSignal (1, 2400, 48000.0), 48000.0, 16);

    // The man page's example, from the folder holding "takes": relative pattern, relative --out-dir.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (home.folder().setAsCurrentWorkingDirectory());
    const auto all = render ({ "takes\\*.wav", "--out-dir", "rendered" });
    previous.setAsCurrentWorkingDirectory();
    ASSERT_EQ (all.exitCode, 0) << all.output;
    EXPECT_EQ (namesIn (rendered).joinIntoString ("|"), "take 1.wav|Take 10.WAV|take 2.wav");
    EXPECT_TRUE (all.output.contains ("Rendered 3 of 3 files into " + rendered.getFullPathName())) << all.output;

    // "?" stands for one character; a pattern that matches one file may stand for IN.
    ASSERT_TRUE (rendered.deleteRecursively());
    const auto single = render ({ takes.getFullPathName() + "\\take ?.wav", "--out-dir", rendered.getFullPathName() });
    ASSERT_EQ (single.exitCode, 0) << single.output;
    EXPECT_EQ (namesIn (rendered).joinIntoString ("|"), "take 1.wav|take 2.wav");
    const auto one = render ({ takes.getFullPathName() + "\\take 1.w?v", home.folder().getChildFile ("one.wav").getFullPathName() });
    EXPECT_EQ (one.exitCode, 0) << one.output;

    // Refusals name the pattern, and nothing is written.
    ASSERT_TRUE (rendered.deleteRecursively());
    struct Case { juce::StringArray args; juce::String message; };
    const auto pattern = takes.getFullPathName() + "\\*.flac", several = takes.getFullPathName() + "\\take*.wav";
    const Case cases[] {
        { { pattern, "--out-dir", rendered.getFullPathName() }, "krumb-render: no files match " + pattern },
        { { several, home.folder().getChildFile ("out.wav").getFullPathName() },
          "krumb-render: " + several + " matches 3 files; several inputs need --out-dir DIR for their outputs" },
    };
    for (const auto& c : cases)
    {
        const auto refused = render (c.args);
        EXPECT_NE (refused.exitCode, 0);
        EXPECT_EQ (refused.output.trimEnd(), c.message);
        EXPECT_FALSE (rendered.exists());
    }
}

TEST (WindowsRenderCommand, SlashQuestionMarkShowsTheHelp)
{
    const auto help = WindowsPaths::run ({ KRUMB_RENDER_PATH, "/?" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.startsWith ("usage: krumb-render IN OUT [options]")) << help.output;
    EXPECT_TRUE (help.output.contains ("--out-dir DIR")) << help.output;
}

// Started with a console of its own, as Explorer starts it, the renderer says what it is and
// waits for a key; from a command prompt (here: a pipe) it answers at once.
TEST (WindowsRenderCommand, DoubleClickedItExplainsItselfAndWaitsForAKey)
{
    const auto fromPipe = WindowsPaths::run ({ KRUMB_RENDER_PATH });
    EXPECT_NE (fromPipe.exitCode, 0);
    EXPECT_TRUE (fromPipe.output.startsWith ("krumb-render: expected IN and OUT")) << fromPipe.output;

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process {};
    auto commandLine = juce::String ("\"") + KRUMB_RENDER_PATH + "\"";
    ASSERT_TRUE (CreateProcessW (nullptr, (LPWSTR) commandLine.toWideCharPointer(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                                 nullptr, &startup, &process));
    const auto finish = [&process] { TerminateProcess (process.hProcess, 0); CloseHandle (process.hThread); CloseHandle (process.hProcess); };

    // Waiting: still running, and no longer using the processor (attaching to its console any
    // earlier would make it share that console, as when run from cmd).
    const auto cpuTime = [&process]
    {
        FILETIME created {}, ended {}, kernel {}, user {};
        GetProcessTimes (process.hProcess, &created, &ended, &kernel, &user);
        return ((ULONGLONG) kernel.dwHighDateTime << 32 | kernel.dwLowDateTime) + ((ULONGLONG) user.dwHighDateTime << 32 | user.dwLowDateTime);
    };
    auto used = cpuTime();
    for (int seconds = 0; seconds < 30; ++seconds)
    {
        if (WaitForSingleObject (process.hProcess, 1000) != WAIT_TIMEOUT)
            break;
        const auto now = cpuTime();
        if (now == used && seconds >= 2)
            break;
        used = now;
    }
    EXPECT_EQ (WaitForSingleObject (process.hProcess, 0), (DWORD) WAIT_TIMEOUT) << "it closed its window without waiting";

    // Read through its console; then a key closes it.
    FreeConsole();
    if (! AttachConsole (process.dwProcessId))
    {
        finish();
        FAIL() << "cannot attach to the renderer's console";
    }
    const auto screen = CreateFileW (L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // What its window shows begins with what it is (Wine's console hands back only part of a
    // new console's text, so the lines after it are not compared here).
    CONSOLE_SCREEN_BUFFER_INFO buffer {};
    GetConsoleScreenBufferInfo (screen, &buffer);
    std::vector<wchar_t> text ((size_t) buffer.dwSize.X * 60);
    DWORD read = 0;
    ReadConsoleOutputCharacterW (screen, text.data(), (DWORD) text.size(), COORD { 0, 0 }, &read);
    const juce::String shown (text.data(), (size_t) read);
    // Rows of the console's width, the first line wrapped before its 80th column.
    const int width = buffer.dwSize.X;
    EXPECT_TRUE (shown.startsWith ("krumb-render renders audio files through the Krumb plug-in. It is a ")) << shown;
    EXPECT_TRUE (shown.substring (width).startsWith ("command-line program: open a command prompt")) << shown;

    const auto keyboard = CreateFileW (L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    INPUT_RECORD key[2] {};
    for (int i = 0; i < 2; ++i)
    {
        key[i].EventType = KEY_EVENT;
        key[i].Event.KeyEvent.bKeyDown = i == 0;
        key[i].Event.KeyEvent.wRepeatCount = 1;
        key[i].Event.KeyEvent.wVirtualKeyCode = VK_SPACE;
        key[i].Event.KeyEvent.uChar.UnicodeChar = L' ';
    }
    DWORD written = 0;
    WriteConsoleInputW (keyboard, key, 2, &written);
    CloseHandle (screen);
    CloseHandle (keyboard);
    FreeConsole();

    EXPECT_EQ (WaitForSingleObject (process.hProcess, 10000), (DWORD) WAIT_OBJECT_0) << "a key did not close it";
    DWORD exitCode = 1;
    GetExitCodeProcess (process.hProcess, &exitCode);
    EXPECT_EQ (exitCode, 0u);
    finish();
}
