#include "EditorShot.h"

#include "DemoPlayback.h"

#include "desktop/EditorWindow.h"
#include "desktop/KeyLog.h"
#include "desktop/ScreenGrab.h"
#include "desktop/WindowSupport.h"
#include "host/BundleLoader.h"
#include "host/StoredScale.h"

#if JUCE_LINUX
 #include "hosting/Lv2Hosting.h"
#endif

namespace
{
    // Long enough for the window to be mapped and painted and for the editor's 30 Hz timer
    // to have run many times.
    constexpr int runTimeMs = 1000;

    // Near the top left, clear of the pointer, which rests at the centre of a fresh display.
    const juce::Point<int> windowPosition { 40, 40 };

    // With --hold-until: runs the window until the file exists; false if it never does.
    bool holdUntilExists (const juce::File& file)
    {
        constexpr int longestHoldMs = 60000, checkEveryMs = 50;
        for (int waited = 0; waited < longestHoldMs; waited += checkEveryMs)
        {
            if (file.exists())
                return true;
            WindowSupport::runMessageLoop (checkEveryMs);
        }
        return false;
    }

    // Shows the editor in a host window, runs it and saves the screenshot.
    juce::String showAndShoot (juce::Component& editor, const juce::String& title, const ShotOptions& options)
    {
        // Titled, so that other programs find it; with --hold-until not kept on top, so that the
        // menus and dialogs they open show above it.
        EditorWindow window (editor, windowPosition, title, ! options.holdUntil);

        // JUCE's hosted VST3 view takes every key that reaches it in the host, so the log listens
        // on it (before it), and on the window for keys that reach the host with nothing focused.
        std::optional<KeyLog> keyLog;
        if (options.keysTo)
        {
            keyLog.emplace (*options.keysTo);
            editor.addKeyListener (&*keyLog);
            window.addKeyListener (&*keyLog);
        }
        WindowSupport::runMessageLoop (runTimeMs);

        const auto area = window.screenArea();
        juce::String error;
        if (options.holdUntil && ! holdUntilExists (*options.holdUntil))
            error = options.holdUntil->getFullPathName() + " did not appear within a minute";
        else
            error = area.isEmpty() ? "the editor's window did not appear on the display"
                                   : ScreenGrab::savePng (area, options.output);

        if (keyLog)
        {
            editor.removeKeyListener (&*keyLog);
            window.removeKeyListener (&*keyLog);
        }
        return error;
    }

    juce::String takeLv2EditorShot (const ShotOptions& options)
    {
       #if JUCE_LINUX
        Lv2Hosting::Plugin plugin (*options.lv2Bundle);
        if (const auto error = plugin.getError(); error.isNotEmpty())
            return error;

        Lv2Hosting::Editor editor (plugin);
        if (const auto error = editor.getError(); error.isNotEmpty())
            return error;

        const auto error = showAndShoot (editor, "Krumb", options);
        return editor.getError().isNotEmpty() ? editor.getError() : error;
       #else
        juce::ignoreUnused (options);
        return "--lv2 works on Linux only";
       #endif
    }
}

juce::String takeEditorShot (const ShotOptions& options)
{
    if (const auto problem = WindowSupport::problem(); problem.isNotEmpty())
        return problem;

    if (options.lv2Bundle)
        return takeLv2EditorShot (options);

    auto loaded = BundleLoader::load (options.bundle, 48000.0, 512);
    if (loaded.instance == nullptr)
        return loaded.error;

    auto& plugin = *loaded.instance;

    if (options.scale)
        if (const auto error = StoredScale::set (plugin, *options.scale); error.isNotEmpty())
            return error;

    std::unique_ptr<DemoPlayback> playback;
    if (options.play)
    {
        playback = std::make_unique<DemoPlayback> (plugin);
        if (! playback->isPlaying())
            return "the plug-in refused a stereo layout for the demo loop";
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return "the plug-in has no editor";

    const auto error = showAndShoot (*editor, plugin.getName(), options);

    // A host stops the audio and closes the window before it removes the plug-in.
    playback.reset();
    editor.reset();
    return error;
}
