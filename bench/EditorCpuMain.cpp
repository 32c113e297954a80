// krumb-editor-cpu: what the plug-in's open editor costs its host process. Each measurement is
// a process of its own (this program run with --measure), so the figures never mix.

#include "DemoLoopPlayer.h"
#include "Stopwatch.h"

#include "desktop/EditorWindow.h"
#include "editor/EditorScale.h"
#include "desktop/WindowSupport.h"
#include "host/BlockRenderer.h"
#include "host/BundleLoader.h"
#include "host/DemoLoop.h"
#include "host/StoredScale.h"
#include "hosting/Lv2Hosting.h"
#include "process/TemporaryHome.h"
#include "process/ThreadWakeUps.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>

namespace
{
    const char* const usage =
        "usage: krumb-editor-cpu [--plugin PATH] [--scale S] [--seconds N] [--runs N] [--lv2 PATH]\n"
        "\n"
        "Loads the Krumb VST3 bundle (or a Krumb.clap, in the project's CLAP host) in a host process\n"
        "and measures the process's CPU time over N seconds (default 10): with the editor shown in a\n"
        "real window on the X display at scale S (default 1.3), with the editor in a window the host\n"
        "has hidden (as a host hides a closed plug-in window and keeps its editor), with an empty\n"
        "window of the same size and with no window, each idle and with the demo loop playing\n"
        "through the plug-in in real time; also the CPU time of the threads the plug-in brought into\n"
        "the process. Prints the medians of the runs (default 3) in percent of one core. With --lv2,\n"
        "the same idle for that Krumb.lv2 bundle's editor, hosted as LV2 hosts on Linux host it\n"
        "(idle calls 30 times a second, the UI scale factor S).\n";

    constexpr int blockSize = 512;
    constexpr int settleMs = 1500; // window mapped and painted, the mascot's first moves done
    const juce::Point<int> windowPosition { 40, 40 };

    // What the host shows during a measurement; hiddenEditor: the editor made and shown, then its
    // window hidden.
    enum class Shown { nothing, emptyWindow, editor, hiddenEditor };
    const char* const shownNames[] { "nothing", "empty-window", "editor", "hidden-editor" };
    bool hasEditor (Shown shown) { return shown == Shown::editor || shown == Shown::hiddenEditor; }

    // Shows the window's editor for a moment, then hides the window as a host does when the user
    // closes a plug-in window it keeps the editor of.
    void hideAfterShowing (juce::Component& window)
    {
        WindowSupport::runMessageLoop (settleMs);
        window.setVisible (false);
        WindowSupport::sendQueuedRequests();
    }

    struct Options
    {
        juce::File bundle { KRUMB_BUNDLE_PATH };
        double scale = 1.3;
        int seconds = 10;
        int runs = 3;
        std::optional<Shown> measure; // set: run one measurement in this process
        bool playing = false;
        std::optional<juce::File> lv2Bundle; // set: the LV2 editor, idle only
        juce::String error;
    };

    Options parse (const juce::StringArray& args)
    {
        Options options;
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& argument = args[i];
            const bool hasValue = i + 1 < args.size();

            if (argument == "--plugin" && hasValue)
                options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            else if (argument == "--scale" && hasValue)
                options.scale = args[++i].getDoubleValue();
            else if (argument == "--seconds" && hasValue)
                options.seconds = juce::jmax (1, args[++i].getIntValue());
            else if (argument == "--runs" && hasValue)
                options.runs = juce::jmax (1, args[++i].getIntValue());
            else if (argument == "--measure" && hasValue)
            {
                const auto shown = juce::StringArray (shownNames).indexOf (args[++i]);
                if (shown < 0)
                    options.error = "unknown measurement " + args[i];
                else
                    options.measure = (Shown) shown;
            }
            else if (argument == "--lv2" && hasValue)
                options.lv2Bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            else if (argument == "--playing")
                options.playing = true;
            else
                options.error = "unknown argument " + argument;
        }
        return options;
    }

    double processCpuSeconds()
    {
        rusage self {};
        getrusage (RUSAGE_SELF, &self);
        auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1e-6; };
        return seconds (self.ru_utime) + seconds (self.ru_stime);
    }

    // CPU time so far of the given threads of this process, in seconds (a thread that has ended
    // counts no more).
    double threadCpuSeconds (const std::set<pid_t>& threads)
    {
        double seconds = 0.0;
        for (const auto thread : threads)
            seconds += (double) juce::File ("/proc/self/task/" + juce::String (thread) + "/schedstat")
                                    .loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue() * 1e-9;
        return seconds;
    }

    // A timer of the host's own, running before the plug-in is loaded: the host's timer thread
    // (which JUCE starts from the message loop) then exists already and is not taken for one of
    // the plug-in's.
    struct HostTimer : juce::Timer
    {
        HostTimer()
        {
            startTimer (1000);
            WindowSupport::runMessageLoop (100);
        }

        void timerCallback() override {}
    };

    // Lets the window settle, then prints "<cpu seconds> <cpu seconds of pluginThreads> <cpu
    // seconds of the message thread> <wall seconds>" over the measurement's length on stdout.
    void runAndPrint (const Options& options, const std::set<pid_t>& pluginThreads)
    {
        WindowSupport::runMessageLoop (settleMs);

        const auto cpuBefore = processCpuSeconds();
        const auto pluginThreadsBefore = threadCpuSeconds (pluginThreads);
        const std::set<pid_t> messageThread { getpid() }; // this, the main thread
        const auto messageThreadBefore = threadCpuSeconds (messageThread);
        const auto start = std::chrono::steady_clock::now();
        WindowSupport::runMessageLoop (options.seconds * 1000);
        const auto cpu = processCpuSeconds() - cpuBefore;
        const auto pluginThreadsCpu = threadCpuSeconds (pluginThreads) - pluginThreadsBefore;
        const auto messageThreadCpu = threadCpuSeconds (messageThread) - messageThreadBefore;
        const auto wall = nanosecondsSince (start) * 1e-9;

        std::printf ("%.6f %.6f %.6f %.6f\n", cpu, pluginThreadsCpu, messageThreadCpu, wall);
    }

    // One measurement in this process: prints "<cpu seconds> <cpu seconds of the threads the
    // plug-in brought> <wall seconds>" on stdout; returns the exit code.
    int measure (const Options& options, Shown shown)
    {
        auto fail = [] (const juce::String& message)
        {
            std::cerr << "krumb-editor-cpu: " << message << '\n';
            return 1;
        };

        if (shown != Shown::nothing)
            if (const auto problem = WindowSupport::problem(); problem.isNotEmpty())
                return fail (problem);

        HostTimer hostTimer;
        const auto hostThreads = ThreadWakeUps::threadsOfThisProcess();

        auto loaded = BundleLoader::load (options.bundle, DemoLoop::sampleRate, blockSize);
        if (loaded.instance == nullptr)
            return fail (loaded.error);

        auto& plugin = *loaded.instance;
        if (! BlockRenderer::prepare (plugin, 2, DemoLoop::sampleRate, blockSize))
            return fail ("the plug-in refuses stereo");

        const auto pluginThreads = ThreadWakeUps::threadsSince (hostThreads);

        if (const auto error = StoredScale::set (plugin, options.scale); error.isNotEmpty())
            return fail (error);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return fail ("the plug-in has no editor");

        // The empty window stands where the editor would, at the editor's size.
        juce::Component empty;
        empty.setSize (editor->getWidth(), editor->getHeight());
        if (! hasEditor (shown))
            editor.reset();

        std::unique_ptr<EditorWindow> window;
        if (shown != Shown::nothing)
            window = std::make_unique<EditorWindow> (editor != nullptr ? *editor : empty, windowPosition);
        if (shown == Shown::hiddenEditor)
            hideAfterShowing (*window);

        std::unique_ptr<DemoLoopPlayer> player;
        if (options.playing)
            player = std::make_unique<DemoLoopPlayer> (plugin, blockSize);

        runAndPrint (options, pluginThreads);

        player.reset();
        window.reset();
        editor.reset(); // before the plug-in, as a host closes the window before removing the plug-in
        plugin.releaseResources();
        return 0;
    }

    // The same for the LV2 bundle's editor, idle: its plug-in instantiated and activated, the
    // editor made once its window shows.
    int measureLv2 (const Options& options, Shown shown)
    {
        if (const auto problem = WindowSupport::problem(); problem.isNotEmpty() && shown != Shown::nothing)
        {
            std::cerr << "krumb-editor-cpu: " << problem << '\n';
            return 1;
        }

        HostTimer hostTimer;
        const auto hostThreads = ThreadWakeUps::threadsOfThisProcess();
        Lv2Hosting::Plugin plugin (*options.lv2Bundle);
        if (plugin.getError().isNotEmpty())
        {
            std::cerr << "krumb-editor-cpu: " << plugin.getError() << '\n';
            return 1;
        }
        const auto pluginThreads = ThreadWakeUps::threadsSince (hostThreads);

        // The empty window stands where the editor would, at the editor's size at that scale.
        juce::Component empty;
        using namespace EditorScale;
        empty.setSize (juce::roundToInt (windowWidth (1.0f) * options.scale), juce::roundToInt (windowHeight (1.0f) * options.scale));
        std::unique_ptr<Lv2Hosting::Editor> editor;
        if (hasEditor (shown))
            editor = std::make_unique<Lv2Hosting::Editor> (plugin, 30, (float) options.scale);

        std::unique_ptr<EditorWindow> window;
        if (shown != Shown::nothing)
            window = std::make_unique<EditorWindow> (editor != nullptr ? (juce::Component&) *editor : empty, windowPosition);
        if (shown == Shown::hiddenEditor)
            hideAfterShowing (*window);

        runAndPrint (options, pluginThreads);
        if (editor != nullptr && editor->getError().isNotEmpty())
        {
            std::cerr << "krumb-editor-cpu: " << editor->getError() << '\n';
            return 1;
        }

        window.reset();
        editor.reset();
        return 0;
    }

    // Shares of one core, in percent.
    struct Load
    {
        double process = 0.0;
        double pluginThreads = 0.0; // those that appeared when the plug-in was loaded and prepared
        double messageThread = 0.0; // the host's message thread, which runs its window (a DAW's GUI thread)
    };

    // Runs one measurement in a child process; nothing if it failed.
    std::optional<Load> measureInChild (const Options& options, Shown shown, bool playing)
    {
        juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                    "--measure", shownNames[(int) shown], "--plugin", options.bundle.getFullPathName(),
                                    "--scale", juce::String (options.scale), "--seconds", juce::String (options.seconds) };
        if (playing)
            command.add ("--playing");
        if (options.lv2Bundle)
            command.addArray ({ "--lv2", options.lv2Bundle->getFullPathName() });

        juce::ChildProcess child;
        if (! child.start (command, juce::ChildProcess::wantStdOut))
            return {};

        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        const auto values = juce::StringArray::fromTokens (output.trim(), " ", "");
        const auto wall = values[3].getDoubleValue();
        if (child.getExitCode() != 0 || values.size() != 4 || wall <= 0.0)
            return {};

        return Load { 100.0 * values[0].getDoubleValue() / wall, 100.0 * values[1].getDoubleValue() / wall,
                      100.0 * values[2].getDoubleValue() / wall };
    }

    int report (const Options& options)
    {
        std::printf ("\n== %s editor in a real window: CPU time of the host process over %d s, editor at scale %.1f,\n"
                     "   in percent of one core; median of %d runs, each a process of its own\n\n",
                     options.lv2Bundle ? "LV2" : options.bundle.hasFileExtension ("clap") ? "CLAP" : "VST3", options.seconds, options.scale, options.runs);

        // Runs alternate between the cases, so a change in the machine's load spreads over all of them.
        // The LV2 host plays nothing.
        const auto playingCases = options.lv2Bundle ? std::vector<bool> { false } : std::vector<bool> { false, true };
        std::map<std::pair<bool, Shown>, std::vector<Load>> samples;
        for (int run = 0; run < options.runs; ++run)
            for (const bool playing : playingCases)
                for (const auto shown : { Shown::nothing, Shown::emptyWindow, Shown::editor, Shown::hiddenEditor })
                {
                    const auto load = measureInChild (options, shown, playing);
                    if (! load)
                    {
                        std::cerr << "krumb-editor-cpu: the measurement with " << shownNames[(int) shown] << " shown failed\n";
                        return 1;
                    }
                    samples[{ playing, shown }].push_back (*load);
                }

        auto median = [&samples] (bool playing, Shown shown, double Load::*share)
        {
            std::vector<double> values;
            for (const auto& load : samples[{ playing, shown }])
                values.push_back (load.*share);
            return summarise (values).median;
        };

        auto editorCost = [&median] (bool playing, Shown without, Shown with = Shown::editor)
        {
            return median (playing, with, &Load::process) - median (playing, without, &Load::process);
        };

        std::printf ("closed plug-in, loaded and prepared, idle:   %6.2f%%  (the threads it brought)\n",
                     median (false, Shown::nothing, &Load::pluginThreads));
        std::printf ("open editor, idle (no audio):                %6.2f%%  (process with the window minus without)\n",
                     editorCost (false, Shown::nothing));
        std::printf ("open editor, idle, the host's message thread: %5.2f%%  (with the window minus without)\n",
                     median (false, Shown::editor, &Load::messageThread) - median (false, Shown::nothing, &Load::messageThread));
        std::printf ("hidden editor, idle:                         %6.2f%%  (process with the hidden window minus without)\n",
                     editorCost (false, Shown::nothing, Shown::hiddenEditor));
        std::printf ("hidden editor, idle, the host's message thread: %.2f%%\n",
                     median (false, Shown::hiddenEditor, &Load::messageThread) - median (false, Shown::nothing, &Load::messageThread));
        if (! options.lv2Bundle)
            std::printf ("open editor, demo loop playing:              %6.2f%%\n", editorCost (true, Shown::nothing));
        std::printf ("\n");

        std::printf ("%-18s %9s %9s %9s %9s %9s | %9s %9s %9s\n", "", "nothing", "plug-in", "empty", "editor", "hidden",
                     "editor-", "editor-", "hidden-");
        std::printf ("%-18s %9s %9s %9s %9s %9s | %9s %9s %9s\n", "", "shown", "threads", "window", "window", "editor",
                     "nothing", "empty", "nothing");
        for (const bool playing : playingCases)
            std::printf ("%-18s %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%% | %8.2f%% %8.2f%% %8.2f%%\n",
                         playing ? "demo loop playing" : "idle (no audio)",
                         median (playing, Shown::nothing, &Load::process),
                         median (playing, Shown::nothing, &Load::pluginThreads),
                         median (playing, Shown::emptyWindow, &Load::process),
                         median (playing, Shown::editor, &Load::process),
                         median (playing, Shown::hiddenEditor, &Load::process),
                         editorCost (playing, Shown::nothing), editorCost (playing, Shown::emptyWindow),
                         editorCost (playing, Shown::nothing, Shown::hiddenEditor));

        std::printf ("\n\"plug-in threads\": the threads that appeared in the process when the bundle was loaded and\n"
                     "prepared (the host's own timer thread was started before), with nothing shown.\n"
                     "editor-nothing: what showing the editor adds to the process; editor-empty: what it adds\n"
                     "beyond the host's own empty window of the same size; hidden-nothing: what the editor adds\n"
                     "while the host keeps it in a hidden window.\n");
        return 0;
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto options = parse (args);
    if (options.error.isNotEmpty())
    {
        std::cerr << "krumb-editor-cpu: " << options.error << '\n' << usage;
        return 2;
    }

    if (! options.measure)
        return report (options);

    if (options.lv2Bundle)
    {
        TemporaryHome home;
        juce::ScopedJuceInitialiser_GUI juce;
        return measureLv2 (options, *options.measure);
    }

    // The editor installs the factory presets into the home folder: a private one, not the user's.
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    return measure (options, *options.measure);
}
