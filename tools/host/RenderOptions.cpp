#include "host/RenderOptions.h"
#include "host/BundleLoader.h"
#include "host/HostParameters.h"
#include "processor/ParameterIds.h"

#include <cmath>

const char* const RenderOptions::usage =
    "usage: krumb-render IN OUT [options]\n"
    "       krumb-render --demo OUT [options]\n"
    "\n"
    "Renders IN (WAV, AIFF or FLAC) through the Krumb VST3 plug-in into OUT, in the same format\n"
    "and bit depth, at the file's sample rate, plus the plug-in's 0.25 s tail. With --demo, renders\n"
    "a built-in drum loop instead (OUT ending in .wav, .aiff or .flac; 48 kHz, 24-bit).\n"
    "\n"
    "  --preset NAME        load a factory or user preset (as the plug-in finds it)\n"
    "  --set ID=VALUE ...   set parameters by ID to real values, after the preset:\n"
    "                       twist repeat pitch reverse growl air mix (0..1), gain (-24..12 dB),\n"
    "                       bypass (0 or 1); e.g. --set twist=0.8 gain=-6\n"
    "  --block N            host block size in samples (default 512)\n"
    "  --plugin PATH        the Krumb.vst3 bundle to load (default ~/.vst3/Krumb.vst3)\n"
    "  --quiet              no progress bar (it appears on stderr for renders that take a while)\n"
    "  --passthrough        load and prepare the plug-in but never call its processing: the\n"
    "                       input is written unchanged (for timing the host's own work)\n"
    "  --help               this text\n";

namespace
{
    juce::File fileFromArgument (const juce::String& argument)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }

    bool isKnownParameter (const juce::String& id)
    {
        for (const auto* known : ParameterIds::all)
            if (id == known)
                return true;
        return false;
    }

    // "twist=0.8": an identifier, "=", then anything (which must then be a number).
    bool looksLikeSetting (const juce::String& argument)
    {
        const auto id = argument.upToFirstOccurrenceOf ("=", false, false);
        return argument.contains ("=") && id.isNotEmpty() && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
    }

    juce::String parseSetting (const juce::String& argument, RenderOptions& options)
    {
        const auto id = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto text = argument.fromFirstOccurrenceOf ("=", false, false);

        if (! isKnownParameter (id))
            return "unknown parameter '" + id + "' (known: " + juce::StringArray (ParameterIds::all.data(), (int) ParameterIds::all.size()).joinIntoString (", ") + ")";

        const auto value = HostParameters::parseNumber (text);
        if (! value)
            return "'" + text + "' is not a number (in --set " + argument + ")";

        options.settings.emplace_back (id, *value);
        return {};
    }
}

RenderOptions::Parsed RenderOptions::parse (const juce::StringArray& args)
{
    Parsed parsed;
    auto& options = parsed.options;
    options.bundle = BundleLoader::installedBundle();
    juce::StringArray positional;
    auto fail = [&parsed] (const juce::String& message) { parsed.error = message; return parsed; };

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& argument = args[i];
        const bool hasValue = i + 1 < args.size();

        if (argument == "--help" || argument == "-h")
        {
            options.help = true;
            return parsed;
        }

        if (argument == "--quiet")
            options.quiet = true;
        else if (argument == "--passthrough")
            options.passthrough = true;
        else if (argument == "--demo")
            options.demo = true;
        else if (argument == "--preset" || argument == "--block" || argument == "--plugin")
        {
            if (! hasValue)
                return fail (argument + " needs a value");

            const auto& value = args[++i];

            if (argument == "--preset")
                options.preset = value;
            else if (argument == "--plugin")
                options.bundle = fileFromArgument (value);
            else if (const auto size = HostParameters::parseNumber (value);
                     size && *size >= 1 && *size <= maximumBlockSize && *size == std::floor (*size))
                options.blockSize = (int) *size;
            else
                return fail ("--block needs a whole number of samples from 1 to " + juce::String (maximumBlockSize) + ", not '" + value + "'");
        }
        else if (argument == "--set")
        {
            if (! hasValue || ! looksLikeSetting (args[i + 1]))
                return fail ("--set needs ID=VALUE");

            while (i + 1 < args.size() && looksLikeSetting (args[i + 1]))
                if (const auto error = parseSetting (args[++i], options); error.isNotEmpty())
                    return fail (error);
        }
        else if (argument.startsWith ("--"))
            return fail ("unknown option " + argument + " (see --help)");
        else
            positional.add (argument);
    }

    const int expected = options.demo ? 1 : 2;

    if (positional.size() != expected)
        return fail (options.demo ? "--demo takes one file name, OUT" : "expected IN and OUT (or --demo OUT); see --help");

    if (! options.demo)
        options.input = fileFromArgument (positional[0]);

    options.output = fileFromArgument (positional[expected - 1]);
    return parsed;
}
