#include "host/RenderCommand.h"
#include "host/PluginSearch.h"
#include "host/PresetLookup.h"
#include "host/PresetSave.h"
#include "host/ProgressBar.h"
#include "host/RenderJob.h"
#include "host/WriteProblem.h"
#include "common/TerminalText.h"
#include "presets/PresetFormat.h"

#include <thread>

#ifndef KRUMB_VERSION
 #error "KRUMB_VERSION must name the project's version"
#endif

namespace
{
    // Each message is one line; on a terminal, which breaks lines wherever its width ends, it
    // is wrapped at spaces to a standard console's width instead.
    class Messages
    {
    public:
        Messages (std::ostream& o, std::ostream& e, const RenderStreams& s) : out (o), err (e), streams (s) {}

        int fail (const juce::String& message) const
        {
            write (err, streams.errorsToTerminal, "krumb-render: " + message);
            return 1;
        }

        void warn (const juce::String& message) const { write (err, streams.errorsToTerminal, "krumb-render: warning: " + message); }
        void say (const juce::String& message) const { write (out, streams.outputToTerminal, message); }

        std::ostream& out;
        std::ostream& err;
        const RenderStreams& streams;

    private:
        static void write (std::ostream& stream, bool toTerminal, const juce::String& message)
        {
            stream << (toTerminal ? TerminalText::wrapped (message, TerminalText::usableColumns, "  ") : message) << '\n';
        }
    };

    void printVersion (const RenderOptions& options, const Messages& messages)
    {
        messages.say ("krumb-render " KRUMB_VERSION);
        const auto bundle = options.bundle ? *options.bundle : PluginSearch::find();

        if (bundle != juce::File())
        {
            messages.say ("plug-in: " + bundle.getFullPathName() + (bundle.exists() ? "" : " (missing)"));
            return;
        }

        juce::StringArray places;
        for (const auto& place : PluginSearch::places())
            places.add (place.getFullPathName());
        messages.say ("plug-in: none found (looked for " + places.joinIntoString (", ") + ")");
    }

    // One line a preset, the names aligned in the columns a terminal shows them in, then the
    // folders on lines of their own: within a standard console's width for any usual name.
    void listPresets (const Messages& messages)
    {
        const auto entries = PresetLookup::available();
        int width = 0;
        for (const auto& entry : entries)
            width = std::max (width, TerminalText::displayWidth (entry.name));

        bool builtIn = false;
        for (const auto& entry : entries)
        {
            const bool inTable = entry.file == juce::File();
            builtIn = builtIn || inTable;
            messages.say (TerminalText::padded (entry.name, width + 2) + (entry.isFactory ? "factory" : "user") + (inTable ? ", built in" : ""));
        }

        messages.out << "\nFactory presets are in\n  " << PresetFormat::factoryFolder().getFullPathName()
                     << "\nUser presets are in\n  " << PresetFormat::userFolder().getFullPathName() << '\n';
        // The plug-in writes its factory presets into their folder when its editor first opens.
        if (builtIn)
            messages.out << TerminalText::wrapped ("\"built in\": the plug-in's own copy, used until its editor first opens, which writes the "
                                                   "factory presets into their folder.") << '\n';
    }

    // The preset's values first, then the command line's.
    juce::String collectSettings (const RenderOptions& options, RenderJob::Settings& settings)
    {
        if (options.preset.isNotEmpty())
        {
            const auto preset = PresetLookup::find (options.preset);
            if (preset.error.isNotEmpty())
                return preset.error;
            settings.assign (preset.values.begin(), preset.values.end());
        }
        settings.insert (settings.end(), options.settings.begin(), options.settings.end());
        return {};
    }

    juce::File outputFor (const juce::File& input, const RenderOptions& options)
    {
        if (options.outputFolder == juce::File())
            return options.output;

        const auto name = options.format.isEmpty() ? input.getFileName()
                                                   : input.getFileNameWithoutExtension() + "." + (options.format == "aiff" ? "aif" : options.format);
        return options.outputFolder.getChildFile (name);
    }

    struct Running
    {
        std::unique_ptr<RenderJob> job;
        std::thread thread;
        std::atomic<bool> finished { false };
        juce::String error;
    };

    // Renders every job, at most `jobs` at once, each with its own plug-in instance. The plug-ins
    // are created, prepared and destroyed on this (the message) thread; only the rendering runs
    // on the jobs' threads. Returns the number of files that failed.
    int renderAll (std::vector<std::unique_ptr<RenderJob>> jobs, const RenderJob::Settings& settings, const RenderOptions& options,
                   const Messages& messages, bool showProgress)
    {
        AudioFiles files;
        juce::StringArray limitWarnings;
        const int slots = options.jobs > 0 ? options.jobs : juce::jmax (1, juce::SystemStats::getNumCpus());
        std::vector<std::unique_ptr<Running>> running;
        int failed = 0;
        size_t next = 0;
        const auto total = jobs.size();

        ProgressBar progress (messages.err);
        const double startedMs = juce::Time::getMillisecondCounterHiRes();
        // Finished files count whole, running ones by their share of samples done.
        const auto showFraction = [&]
        {
            if (! showProgress || options.quiet)
                return;

            double filesDone = (double) (next - running.size());
            for (const auto& r : running)
                filesDone += juce::jlimit (0.0, 1.0, (double) r->job->samplesDone.load() / (double) juce::jmax ((juce::int64) 1, r->job->expectedLength()));
            progress.update (filesDone / (double) total, (juce::Time::getMillisecondCounterHiRes() - startedMs) / 1000.0);
        };

        const auto collect = [&] (Running& r)
        {
            r.thread.join();
            for (const auto& warning : r.job->warnings())
                messages.warn (warning);

            if (r.error.isNotEmpty())
            {
                messages.fail (r.error);
                ++failed;
            }
            else
            {
                messages.say ("Wrote " + r.job->output.getFullPathName() + " (" + juce::String ((double) r.job->writtenLength / r.job->sampleRate, 2)
                              + " s)");
            }
        };

        while (next < jobs.size() || ! running.empty())
        {
            for (auto it = running.begin(); it != running.end();)
            {
                if ((*it)->finished)
                {
                    collect (**it);
                    it = running.erase (it);
                }
                else
                {
                    ++it;
                }
            }

            if (next < jobs.size() && (int) running.size() < slots)
            {
                auto job = std::move (jobs[next++]);
                const auto warningsBefore = limitWarnings.size();
                const auto error = job->setUp (files, settings, limitWarnings);
                for (int i = warningsBefore; i < limitWarnings.size(); ++i)
                    messages.warn (limitWarnings[i]);

                if (error.isNotEmpty())
                {
                    messages.fail (error);
                    ++failed;
                    continue;
                }

                auto r = std::make_unique<Running>();
                r->job = std::move (job);
                auto* raw = r.get();
                r->thread = std::thread ([raw]
                {
                    raw->error = raw->job->render();
                    raw->finished = true;
                });
                running.push_back (std::move (r));
                continue;
            }

            showFraction();
            juce::Thread::sleep (20);
        }

        progress.finish();
        return failed;
    }
}

int runRenderCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err, const RenderStreams& streams)
{
    const Messages messages (out, err, streams);
    const auto parsed = RenderOptions::parse (args);
    const auto& options = parsed.options;

    if (options.help)
    {
        out << RenderOptions::usage();
        return 0;
    }

    if (parsed.error.isNotEmpty())
        return messages.fail (parsed.error);

    if (options.version)
        printVersion (options, messages);

    if (options.listPresets)
        listPresets (messages);

    RenderJob::Settings settings;
    if (const auto error = collectSettings (options, settings); error.isNotEmpty())
        return messages.fail (error);

    if (options.savePreset.isNotEmpty())
    {
        const auto saved = PresetSave::save (options.savePreset, settings, options.replace);
        for (const auto& warning : saved.warnings)
            messages.warn (warning);
        if (saved.error.isNotEmpty())
            return messages.fail (saved.error);
        messages.say (saved.saved);
    }

    if (! options.rendersAudio())
        return 0;

    std::vector<std::unique_ptr<RenderJob>> jobs;
    juce::Array<juce::File> outputs;
    for (const auto& input : options.demo ? juce::Array<juce::File> { juce::File() } : options.inputs)
    {
        const auto output = outputFor (input, options);
        if (outputs.contains (output))
            return messages.fail ("two inputs would both be written to " + output.getFullPathName() + "; rename one");
        outputs.add (output);
        jobs.push_back (std::make_unique<RenderJob> (input, output, options));
    }

    if (const auto& folder = options.outputFolder; folder != juce::File() && ! folder.isDirectory())
    {
        const auto cannotCreate = "cannot create the output folder " + folder.getFullPathName();
        if (const auto reason = whyCannotCreateFolder (folder); reason.isNotEmpty())
            return messages.fail (cannotCreate + ": " + reason);
        if (const auto created = folder.createDirectory(); created.failed())
            return messages.fail (cannotCreate + ": " + created.getErrorMessage());
    }

    const auto count = (int) jobs.size();
    const int failed = renderAll (std::move (jobs), settings, options, messages, streams.errorsToTerminal);

    if (options.outputFolder != juce::File())
        messages.say ("Rendered " + juce::String (count - failed) + " of " + juce::String (count) + " files into "
                      + options.outputFolder.getFullPathName() + (failed > 0 ? " (" + juce::String (failed) + " failed)" : juce::String()));

    return failed > 0 ? 1 : 0;
}
