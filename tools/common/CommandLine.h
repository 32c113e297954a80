#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

// The command-line skeleton the project's tools share: options as "--name", "--name VALUE" or
// "--name=VALUE", "--help" (or "-h", and "/?" on Windows), and the arguments that are not
// options, in order.
namespace CommandLine
{
    struct Option
    {
        juce::String name; // "--block"
        bool takesValue = false;

        // Receives the value ("" for an option without one); returns a one-line error, empty if fine.
        std::function<juce::String (const juce::String& value)> take;

        // For an option that takes a list ("--set a=1 b=2"): whether the argument after a value
        // continues the list. Unset: one value per occurrence.
        std::function<bool (const juce::String& argument)> continues = {};
    };

    struct Parsed
    {
        juce::StringArray positional;
        bool help = false;
        juce::String error; // one line; empty when the command line is usable
    };

    Parsed parse (const juce::StringArray& args, const std::vector<Option>& options);

    // The arguments after the program name. On Windows they are read from the process's wide
    // command line, as main()'s argv holds them in the ANSI code page, which loses every letter
    // outside it; elsewhere argv is UTF-8.
    juce::StringArray arguments (int argc, char* argv[]);

    // A path as typed, relative to the current folder.
    juce::File fileFromArgument (const juce::String& argument);

    struct InputFiles
    {
        juce::Array<juce::File> files;
        juce::String error; // one line naming a pattern that matched nothing; empty if fine
    };

    // Input paths as typed. On Windows, where neither cmd nor PowerShell expands wildcards for a
    // program, a "*" or "?" in an argument's last part is expanded here to the files it matches,
    // sorted by name (hidden files left out, as cmd's own commands do).
    InputFiles inputFiles (const juce::StringArray& arguments);

    // A whole-text decimal number ("0.8", "-6", "1e-3"); nothing for "abc", "1x", "nan" or "".
    std::optional<double> parseNumber (const juce::String& text);

    // A whole number from minimum to maximum; nothing otherwise.
    std::optional<int> parseWholeNumber (const juce::String& text, int minimum, int maximum);
}
