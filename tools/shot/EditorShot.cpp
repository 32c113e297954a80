#include "EditorShot.h"

#include "DemoPlayback.h"

#include "desktop/EditorWindow.h"
#include "desktop/KeyLog.h"
#include "desktop/ScreenGrab.h"
#include "desktop/WindowSupport.h"
#include "host/BundleLoader.h"
#include "host/StoredScale.h"
#include "hosting/VST3Hosting.h"

#if JUCE_LINUX
 #include "hosting/Lv2Hosting.h"
#endif

namespace
{
    // Once the window is mapped: long enough for it to be painted and for the editor's 30 Hz
    // timer to have run many times.
    constexpr int runTimeMs = 1000;

    // A window manager on a loaded machine can take seconds to map a new window; only a broken
    // display takes this long.
    constexpr int longestMapWaitMs = 30000;

    // Near the top left, clear of the pointer, which rests at the centre of a fresh display.
    const juce::Point<int> windowPosition { 40, 40 };

    // With --hold-until, how long the window waits for its file.
    constexpr int longestHoldMs = 60000;

    // Shows the editor in a host window, runs it and saves the screenshot. With --window-size,
    // giveSize passes the size the window manager gave the window on to the editor; whenShown
    // runs once the window has shown and run for a while.
    juce::String showAndShoot (juce::Component& editor, const juce::String& title, const ShotOptions& options,
                               const std::function<void (int, int)>& giveSize, const std::function<void()>& whenShown = {})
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
        if (options.windowSize)
            window.letWindowManagerResize (giveSize);
        const bool mapped = WindowSupport::runMessageLoopUntil ([&] { return WindowSupport::isMapped (window); }, longestMapWaitMs);
        WindowSupport::runMessageLoop (runTimeMs);
        if (mapped && whenShown)
        {
            whenShown();
            WindowSupport::runMessageLoop (runTimeMs);
        }

        const bool resized = ! mapped || ! options.windowSize
                             || WindowSupport::resizeThroughWindowManager (window, options.windowSize->first, options.windowSize->second);
        if (mapped && options.windowSize)
            WindowSupport::runMessageLoop (runTimeMs);
        if (mapped && options.resizeTo)
        {
            editor.setSize (options.resizeTo->first, options.resizeTo->second);
            WindowSupport::runMessageLoop (runTimeMs);
        }

        const auto area = window.screenArea();
        juce::String error;
        if (! mapped || area.isEmpty())
            error = "the editor's window did not appear on the display";
        else if (! resized)
            error = "the window manager did not give the window the size asked for";
        else if (options.holdUntil && ! WindowSupport::runMessageLoopUntil ([&] { return options.holdUntil->exists(); }, longestHoldMs))
            error = options.holdUntil->getFullPathName() + " did not appear within a minute";
        else
            error = ScreenGrab::savePng (area, options.output);

        if (keyLog)
        {
            editor.removeKeyListener (&*keyLog);
            window.removeKeyListener (&*keyLog);
        }
        return error;
    }

   #if JUCE_LINUX
    // As a host restores a session before it opens the editor: the state saved, the scale set
    // in the property that holds the plug-in's chunk, and the state restored.
    juce::String setStoredScale (Lv2Hosting::Plugin& plugin, double scale)
    {
        auto state = plugin.saveState();
        if (! state)
            return "the LV2 plug-in saved no state";
        for (auto& [key, property] : *state)
            if (StoredScale::setInChunk (property.value, scale).isEmpty())
                return plugin.restoreState (*state) ? juce::String() : "the LV2 plug-in refused its own state";
        return "the LV2 plug-in's state holds no editor scale";
    }
   #endif

    juce::String takeLv2EditorShot (const ShotOptions& options)
    {
       #if JUCE_LINUX
        Lv2Hosting::Plugin plugin (*options.lv2Bundle);
        if (const auto error = plugin.getError(); error.isNotEmpty())
            return error;

        if (options.scale)
            if (const auto error = setStoredScale (plugin, *options.scale); error.isNotEmpty())
                return error;

        Lv2Hosting::Editor editor (plugin, 30, (float) options.contentScale.value_or (1.0));
        if (const auto error = editor.getError(); error.isNotEmpty())
            return error;

        // Each line written at once, so that a test reads what the editor has sent so far.
        const auto logPort = [&options] (const juce::String& line)
        {
            if (options.portsTo)
                options.portsTo->appendText (line + "\n");
        };
        editor.onPortWrite = [logPort] (uint32_t port, float value) { logPort ("write " + juce::String (port) + " " + juce::String (value)); };
        editor.onTouch = [logPort] (uint32_t port, bool grabbed) { logPort ("touch " + juce::String (port) + (grabbed ? " on" : " off")); };

        bool portEventGiven = true;
        const auto givePortEvent = [&]
        {
            if (options.portEvent)
                portEventGiven = editor.portChanged ((uint32_t) options.portEvent->first, options.portEvent->second);
        };

        // As LV2 hosts on Linux do: the host's window takes the size, and with it the editor's.
        const auto error = showAndShoot (editor, "Krumb", options, [&editor] (int width, int height) { editor.setSize (width, height); },
                                         givePortEvent);
        if (editor.getError().isNotEmpty())
            return editor.getError();
        return portEventGiven ? error : "the editor was not there for the port event";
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

    // JUCE's VST3 host passes it on to the plug-in's view, times the desktop's scale.
    if (options.contentScale)
        editor->setScaleFactor ((float) *options.contentScale);

    const auto giveViewSize = [&editor] (int width, int height) { VST3Hosting::giveViewSize (*editor, width, height); };
    const auto error = showAndShoot (*editor, plugin.getName(), options, giveViewSize);

    // A host stops the audio and closes the window before it removes the plug-in.
    playback.reset();
    editor.reset();
    return error;
}
