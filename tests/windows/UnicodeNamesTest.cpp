#include "WindowsPaths.h"
#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"
#include "presets/PresetFormat.h"
#include "processor/KrumbAudioProcessor.h"
#include "process/TemporaryHome.h"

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
