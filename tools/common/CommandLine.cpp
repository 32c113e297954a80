#include "common/CommandLine.h"

#if JUCE_WINDOWS
 #include "process/WindowsApi.h"
 #include <shellapi.h>
#endif

#include <cmath>
#include <cstdlib>

namespace CommandLine
{
    namespace
    {
        const Option* findOption (const std::vector<Option>& options, const juce::String& name)
        {
            for (const auto& option : options)
                if (option.name == name)
                    return &option;
            return nullptr;
        }

        bool asksForHelp (const juce::String& argument)
        {
           #if JUCE_WINDOWS
            if (argument == "/?")
                return true;
           #endif
            return argument == "--help" || argument == "-h";
        }

        bool looksLikeOption (const juce::String& argument)
        {
            return argument.startsWith ("--") || (argument.startsWith ("-") && argument.length() > 1 && ! parseNumber (argument));
        }
    }

    Parsed parse (const juce::StringArray& args, const std::vector<Option>& options)
    {
        Parsed parsed;
        auto fail = [&parsed] (const juce::String& message) { parsed.error = message; return parsed; };

        for (int i = 0; i < args.size(); ++i)
        {
            const auto& argument = args[i];

            if (asksForHelp (argument))
            {
                parsed.help = true;
                return parsed;
            }

            if (! looksLikeOption (argument))
            {
                parsed.positional.add (argument);
                continue;
            }

            const bool inlineValue = argument.contains ("=");
            const auto name = inlineValue ? argument.upToFirstOccurrenceOf ("=", false, false) : argument;
            const auto* option = findOption (options, name);

            if (option == nullptr)
                return fail ("unknown option " + name + " (see --help)");

            if (! option->takesValue)
            {
                if (inlineValue)
                    return fail (name + " takes no value");
                if (const auto error = option->take ({}); error.isNotEmpty())
                    return fail (error);
                continue;
            }

            juce::String value;
            if (inlineValue)
                value = argument.fromFirstOccurrenceOf ("=", false, false);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return fail (name + " needs a value");

            if (const auto error = option->take (value); error.isNotEmpty())
                return fail (error);

            while (option->continues && i + 1 < args.size() && option->continues (args[i + 1]))
                if (const auto error = option->take (args[++i]); error.isNotEmpty())
                    return fail (error);
        }

        return parsed;
    }

    juce::StringArray arguments (int argc, char* argv[])
    {
        juce::StringArray args;
       #if JUCE_WINDOWS
        juce::ignoreUnused (argc, argv);
        int count = 0;
        if (auto** wide = CommandLineToArgvW (GetCommandLineW(), &count))
        {
            for (int i = 1; i < count; ++i)
                args.add (juce::String (wide[i]));
            LocalFree (wide);
        }
       #else
        for (int i = 1; i < argc; ++i)
            args.add (juce::String::fromUTF8 (argv[i]));
       #endif
        return args;
    }

    juce::File fileFromArgument (const juce::String& argument)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }

    InputFiles inputFiles (const juce::StringArray& arguments)
    {
        InputFiles inputs;
        for (const auto& argument : arguments)
        {
            const auto file = fileFromArgument (argument);
           #if JUCE_WINDOWS
            if (file.getFileName().containsAnyOf ("*?"))
            {
                auto matches = file.getParentDirectory().findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                                         file.getFileName());
                if (matches.isEmpty())
                    return { {}, "no files match " + argument };
                matches.sort();
                inputs.files.addArray (matches);
                continue;
            }
           #endif
            inputs.files.add (file);
        }
        return inputs;
    }

    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        if (utf8.empty())
            return std::nullopt;

        char* end = nullptr;
        const double value = std::strtod (utf8.c_str(), &end);

        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    std::optional<int> parseWholeNumber (const juce::String& text, int minimum, int maximum)
    {
        const auto number = parseNumber (text);
        if (! number || *number < minimum || *number > maximum || *number != std::floor (*number))
            return std::nullopt;
        return (int) *number;
    }
}
