#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// A named preset's sound-parameter values, found the way the plug-in finds a preset: the factory
// folder first, then the user folder, and for a factory preset not yet installed, the built-in table.
namespace PresetLookup
{
    struct Result
    {
        // The sound parameters the preset holds, by ID in the plug-in's order; a parameter the
        // preset file lacks is left out, so it keeps its current value.
        std::vector<std::pair<juce::String, float>> values;
        juce::String error; // one line; empty when the preset was found
    };

    Result find (const juce::String& presetName);
}
