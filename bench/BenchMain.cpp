#include "BenchSections.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace
{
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

    bool wanted (int argc, char** argv, const char* section)
    {
        bool anySection = false;
        for (int i = 1; i < argc; ++i)
        {
            if (std::strcmp (argv[i], section) == 0)
                return true;
            anySection = anySection || argv[i][0] != '-';
        }
        return ! anySection;
    }

    int repetitionsOption (int argc, char** argv)
    {
        for (int i = 1; i + 1 < argc; ++i)
            if (std::strcmp (argv[i], "--repetitions") == 0)
                return std::max (1, std::atoi (argv[i + 1]));
        return 7;
    }
}

// Usage: krumb-bench [engine] [over-time] [memory] [--repetitions N]; no section runs them all.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    printHeader();

    if (wanted (argc, argv, "engine"))
        runEngineCost (repetitionsOption (argc, argv));
    if (wanted (argc, argv, "over-time"))
        runCostOverTime();
    if (wanted (argc, argv, "memory"))
        runEngineMemory();
    return 0;
}
