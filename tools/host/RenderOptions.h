#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// krumb-render's command line.
struct RenderOptions
{
    juce::File input;       // unset when rendering the demo loop
    bool demo = false;
    juce::File output;
    juce::String preset;
    std::vector<std::pair<juce::String, double>> settings; // parameter ID and real value, in the order given
    int blockSize = 512;
    juce::File bundle;
    bool quiet = false;
    bool passthrough = false; // everything but the plug-in's processing call, to time the host alone
    bool help = false;

    static constexpr int maximumBlockSize = 65536;

    struct Parsed;
    static Parsed parse (const juce::StringArray& args);

    static const char* const usage;
};

struct RenderOptions::Parsed
{
    RenderOptions options;
    juce::String error; // one line; empty when the command line is usable
};
