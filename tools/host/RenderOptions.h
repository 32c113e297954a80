#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// krumb-render's command line.
struct RenderOptions
{
    juce::Array<juce::File> inputs; // empty when rendering the demo loop
    bool demo = false;
    juce::File output;              // one output, or...
    juce::File outputFolder;        // ...with --out-dir, one output per input, keeping its name
    juce::String preset;
    std::vector<std::pair<juce::String, double>> settings; // parameter ID and real value, in the order given
    int blockSize = 512;
    std::optional<juce::File> bundle; // unset: the installed one (PluginSearch)
    bool quiet = false;
    bool passthrough = false;       // everything but the plug-in's processing call, to time the host alone
    juce::String format;            // "wav", "aiff" or "flac"; empty: the input's
    std::optional<int> bits;        // 16, 24 or 32 (integer) or floatBits; unset: the input's
    std::optional<double> tailSeconds; // unset: auto
    int jobs = 0;                   // files rendered at once; 0: one per core
    juce::String savePreset;
    bool replace = false;           // --save-preset may replace a preset of another spelling, or shadow a factory one
    bool listPresets = false;
    bool version = false;
    bool help = false;

    static constexpr int maximumBlockSize = 65536;
    static constexpr int floatBits = -32;
    static constexpr double maximumTailSeconds = 10.0;

    // Something to render (not only --save-preset, --list-presets or --version).
    bool rendersAudio() const { return demo || ! inputs.isEmpty(); }

    struct Parsed;
    static Parsed parse (const juce::StringArray& args);

    static juce::String usage();
};

struct RenderOptions::Parsed
{
    RenderOptions options;
    juce::String error; // one line; empty when the command line is usable
};
