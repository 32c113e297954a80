#include "BenchSections.h"

#include "process/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace
{
    const char* const usage =
        "usage: krumb-bench [SECTION...] [--repetitions N] [--plugin PATH]\n"
        "       krumb-bench --write-host-input FILE\n"
        "\n"
        "Sections: engine, staged, bit-exact, over-time, memory, host-memory, editor; none given runs them all.\n"
        "--write-host-input writes the host-path benchmark's input (60 s stereo noise, 48 kHz WAV).\n";

    const char* const sections[] { "engine", "staged", "bit-exact", "over-time", "memory", "host-memory", "editor" };

    struct Options
    {
        std::vector<std::string> sections;
        int repetitions = 7;
        juce::File bundle { KRUMB_BUNDLE_PATH };
        juce::File hostInput;
        std::string error;

        bool wants (const char* section) const
        {
            return sections.empty() || std::find (sections.begin(), sections.end(), section) != sections.end();
        }
    };

    Options parse (int argc, char** argv)
    {
        Options options;
        for (int i = 1; i < argc; ++i)
        {
            const std::string argument = argv[i];
            const bool hasValue = i + 1 < argc;

            if (argument == "--repetitions" && hasValue)
                options.repetitions = std::max (1, std::atoi (argv[++i]));
            else if (argument == "--plugin" && hasValue)
                options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
            else if (argument == "--write-host-input" && hasValue)
                options.hostInput = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
            else if (std::find (std::begin (sections), std::end (sections), argument) != std::end (sections))
                options.sections.push_back (argument);
            else
                options.error = "unknown argument " + argument;
        }
        return options;
    }

    std::string cpuModel()
    {
        std::ifstream cpuinfo ("/proc/cpuinfo");
        for (std::string line; std::getline (cpuinfo, line);)
            if (line.rfind ("model name", 0) == 0)
                return line.substr (line.find (':') + 2);
        return "unknown";
    }

    void printHeader()
    {
        char date[32];
        const std::time_t now = std::time (nullptr);
        std::strftime (date, sizeof date, "%Y-%m-%d %H:%M", std::localtime (&now));

        double load[1] {};
        getloadavg (load, 1);
        std::printf ("krumb-bench %s, CPU: %s, load average at start %.2f\n", date, cpuModel().c_str(), load[0]);
    }
}

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);
    if (! options.error.empty())
    {
        std::fprintf (stderr, "krumb-bench: %s\n%s", options.error.c_str(), usage);
        return 2;
    }

    // A private home for the whole run: the editor installs the factory presets into it.
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    if (options.hostInput != juce::File())
        return writeHostInput (options.hostInput) ? 0 : 1;

    printHeader();
    if (options.wants ("engine"))
        runEngineCost (options.repetitions);
    if (options.wants ("staged"))
        runStagedEngine (options.repetitions);
    if (options.wants ("bit-exact"))
        runBitExactness();
    if (options.wants ("over-time"))
        runCostOverTime();
    if (options.wants ("memory"))
        runEngineMemory();
    if (options.wants ("host-memory"))
        runHostMemory (options.bundle);
    if (options.wants ("editor"))
        runEditor();
    return 0;
}
