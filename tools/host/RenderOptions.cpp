#include "host/RenderOptions.h"
#include "common/CommandLine.h"
#include "common/TerminalText.h"
#include "host/WriteProblem.h"
#include "processor/ParameterIds.h"

namespace
{
    // "twist repeat ... mix (0 to 1), gain (-24 to 12), bypass (0 or 1)", from the parameter table.
    juce::String parameterRanges()
    {
        juce::StringArray groups;
        juce::String ids;
        for (size_t i = 0; i < Parameters::table.size(); ++i)
        {
            const auto& row = Parameters::table[i];
            ids << (ids.isEmpty() ? "" : " ") << row.id;

            const bool lastOfGroup = i + 1 == Parameters::table.size() || Parameters::table[i + 1].isSwitch != row.isSwitch
                                  || Parameters::table[i + 1].minimum != row.minimum || Parameters::table[i + 1].maximum != row.maximum;
            if (lastOfGroup)
            {
                groups.add (ids + (row.isSwitch ? " (0 or 1)" : " (" + juce::String (row.minimum) + " to " + juce::String (row.maximum) + ")"));
                ids.clear();
            }
        }
        return groups.joinIntoString (", ");
    }
}

juce::String RenderOptions::usage()
{
    // Each paragraph and option on one line here, wrapped to a standard console's 80 columns.
    const juce::String optionIndent (std::string (22, ' '));
    const auto options = juce::String (
    "  --preset NAME       load a factory or user preset, found as the plug-in finds it (case is ignored)\n"
    "  --set ID=VALUE ...  set parameters by ID to real values, after the preset (gain is the output level in dB); e.g. "
                          "--set twist=0.8 gain=-6\n")
    + optionIndent + parameterRanges() + "\n"
    "  --format F          write wav, aiff or flac\n"
    "  --bits B            write 16-, 24- or 32-bit integer samples, or float (32-bit float WAV)\n"
    "  --tail T            after the input, auto (default: until the output has stayed below -96 dBFS for 100 ms, at most "
                          "10 s) or T seconds (0 to 10)\n"
    "  --out-dir DIR       write each output into DIR, keeping the input's name (DIR is created if missing)\n"
    "  --jobs N            render N files at once (default: one per core)\n"
    "  --save-preset NAME  save the settings (after --preset and --set) as a user preset\n"
    "  --replace           let --save-preset replace a user preset whose name differs only in case, or use a factory "
                          "preset's name\n"
    "  --list-presets      list the factory and user presets and where each comes from\n"
    "  --block N           host block size in samples (default 512)\n"
    "  --plugin PATH       the Krumb.vst3 bundle or Krumb.clap module to load (default: the installed\n"
    "                      Krumb.vst3, see --version)\n"
    "  --quiet             no progress bar (it appears on a terminal for renders that take a while)\n"
    "  --passthrough       load and prepare the plug-in but never call its processing: the input is written unchanged "
                          "(for timing the host's own work)\n"
    "  --version           the renderer's version and the plug-in bundle it would load\n"
    "  --help              this text\n";

    return "usage: krumb-render IN OUT [options]\n"
           "       krumb-render IN... --out-dir DIR [options]\n"
           "       krumb-render --demo OUT [options]\n"
           "       krumb-render --list-presets | --version\n"
           "       krumb-render --save-preset NAME [--preset P] [--set ...] [--replace]\n"
           "\n"
         + TerminalText::wrapped ("Renders IN (WAV, AIFF or FLAC) through the Krumb VST3 plug-in into OUT, at the file's sample rate, in "
                                  "the input's format and bit depth unless --format or --bits say otherwise, followed by the plug-in's "
                                  "tail. With --out-dir, renders every IN into DIR under its own name, several at once. With --demo, "
                                  "renders a built-in drum loop (48 kHz, 24-bit) into OUT.\n")
         + "\n" + TerminalText::wrapped (options, TerminalText::usableColumns, optionIndent);
}

namespace
{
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
        if (! looksLikeSetting (argument))
            return "--set needs ID=VALUE, not '" + argument + "'";

        const auto id = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto text = argument.fromFirstOccurrenceOf ("=", false, false);

        if (! isKnownParameter (id))
            return "unknown parameter '" + id + "' (known: " + juce::StringArray (ParameterIds::all.data(), (int) ParameterIds::all.size()).joinIntoString (", ") + ")";

        const auto value = CommandLine::parseNumber (text);
        if (! value)
            return "'" + text + "' is not a number (in --set " + argument + ")";

        options.settings.emplace_back (id, *value);
        return {};
    }

    // Checked as typed, on Windows: past the drive, a ":" would make another path of it.
    juce::String refusedOutputName ([[maybe_unused]] const juce::String& typed, [[maybe_unused]] const char* failure)
    {
       #if JUCE_WINDOWS
        if (const auto reason = whyWindowsRefusesName (typed); reason.isNotEmpty())
            return failure + typed + ": " + reason;
       #endif
        return {};
    }

    juce::String placeOutputs (const juce::StringArray& positional, RenderOptions& options, bool hasOutputFolder)
    {
        auto inputs = [&positional, &options] (int count)
        {
            auto found = CommandLine::inputFiles (juce::StringArray (positional.begin(), count));
            options.inputs = found.files;
            return found.error;
        };

        if (options.demo)
        {
            if (hasOutputFolder || positional.size() != 1)
                return "--demo takes one file name, OUT";
            if (const auto refused = refusedOutputName (positional[0], "cannot write "); refused.isNotEmpty())
                return refused;
            options.output = CommandLine::fileFromArgument (positional[0]);
            return {};
        }

        if (hasOutputFolder)
        {
            if (positional.isEmpty())
                return "--out-dir needs at least one input file";
            return inputs (positional.size());
        }

        if (positional.isEmpty() && (options.savePreset.isNotEmpty() || options.listPresets || options.version))
            return {};

        if (positional.size() > 2)
            return "several inputs need --out-dir DIR for their outputs";

        if (positional.size() != 2)
            return "expected IN and OUT (or IN... --out-dir DIR, or --demo OUT); see --help";

        if (const auto error = inputs (1); error.isNotEmpty())
            return error;
        if (options.inputs.size() > 1)
            return positional[0] + " matches " + juce::String (options.inputs.size()) + " files; several inputs need --out-dir DIR for their outputs";
        if (const auto refused = refusedOutputName (positional[1], "cannot write "); refused.isNotEmpty())
            return refused;
        options.output = CommandLine::fileFromArgument (positional[1]);
        return {};
    }
}

RenderOptions::Parsed RenderOptions::parse (const juce::StringArray& args)
{
    Parsed parsed;
    auto& options = parsed.options;
    bool hasOutputFolder = false;
    const auto ok = juce::String();

    const auto flag = [] (const char* name, bool& target)
    {
        return CommandLine::Option { name, false, [&target] (const juce::String&) { target = true; return juce::String(); } };
    };

    const std::vector<CommandLine::Option> known {
        flag ("--quiet", options.quiet),
        flag ("--passthrough", options.passthrough),
        flag ("--demo", options.demo),
        flag ("--list-presets", options.listPresets),
        flag ("--version", options.version),
        flag ("--replace", options.replace),
        { "--preset", true, [&] (const juce::String& value) { options.preset = value; return ok; } },
        { "--save-preset", true, [&] (const juce::String& value)
          {
              options.savePreset = value.trim();
              return options.savePreset.isEmpty() ? juce::String ("--save-preset needs a name") : ok;
          } },
        { "--plugin", true, [&] (const juce::String& value) { options.bundle = CommandLine::fileFromArgument (value); return ok; } },
        { "--out-dir", true, [&] (const juce::String& value)
          {
              options.outputFolder = CommandLine::fileFromArgument (value);
              hasOutputFolder = true;
              return refusedOutputName (value, "cannot create the output folder ");
          } },
        { "--set", true, [&] (const juce::String& value) { return parseSetting (value, options); }, looksLikeSetting },
        { "--block", true, [&] (const juce::String& value)
          {
              const auto size = CommandLine::parseWholeNumber (value, 1, maximumBlockSize);
              options.blockSize = size.value_or (0);
              return size ? ok : "--block needs a whole number of samples from 1 to " + juce::String (maximumBlockSize) + ", not '" + value + "'";
          } },
        { "--jobs", true, [&] (const juce::String& value)
          {
              const auto jobs = CommandLine::parseWholeNumber (value, 1, 256);
              options.jobs = jobs.value_or (0);
              return jobs ? ok : "--jobs needs a whole number from 1 to 256, not '" + value + "'";
          } },
        { "--format", true, [&] (const juce::String& value)
          {
              options.format = value.toLowerCase();
              return juce::StringArray { "wav", "aiff", "flac" }.contains (options.format) ? ok : "--format needs wav, aiff or flac, not '" + value + "'";
          } },
        { "--bits", true, [&] (const juce::String& value)
          {
              if (value.equalsIgnoreCase ("float"))
                  options.bits = floatBits;
              else if (value == "16" || value == "24" || value == "32")
                  options.bits = value.getIntValue();
              else
                  return "--bits needs 16, 24, 32 or float, not '" + value + "'";
              return ok;
          } },
        { "--tail", true, [&] (const juce::String& value)
          {
              if (value.equalsIgnoreCase ("auto"))
              {
                  options.tailSeconds.reset();
                  return ok;
              }
              const auto seconds = CommandLine::parseNumber (value);
              if (! seconds || *seconds < 0.0 || *seconds > maximumTailSeconds)
                  return "--tail needs auto or a number of seconds from 0 to 10, not '" + value + "'";
              options.tailSeconds = *seconds;
              return ok;
          } },
    };

    const auto commandLine = CommandLine::parse (args, known);
    options.help = commandLine.help;
    parsed.error = commandLine.error;

    if (! options.help && parsed.error.isEmpty())
        parsed.error = placeOutputs (commandLine.positional, options, hasOutputFolder);

    if (parsed.error.isEmpty() && options.replace && options.savePreset.isEmpty())
        parsed.error = "--replace goes with --save-preset";

    return parsed;
}
