#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Named presets found the way the plug-in finds a preset: the factory folder first, then the user
// folder, and for a factory preset not yet installed, the built-in table.
namespace PresetLookup
{
    struct Entry
    {
        juce::String name;
        bool isFactory;
        juce::File file; // juce::File() for a factory preset taken from the built-in table
    };

    // Every preset a name can reach, once: the factory presets, then the user presets, each
    // sorted as their folder lists them (PresetListing), whether or not the factory presets have
    // been written into their folder yet. A name that an earlier place in lookup order holds is
    // left out.
    std::vector<Entry> available();

    struct Result
    {
        // The sound parameters the preset holds, by ID in the plug-in's order; a parameter the
        // preset file lacks is left out, so it keeps its current value.
        std::vector<std::pair<juce::String, float>> values;
        juce::String name;  // as the preset spells it
        juce::String error; // one line; empty when the preset was found
    };

    // Matches the name exactly, or else regardless of case; a miss names the closest presets.
    Result find (const juce::String& presetName);
}
