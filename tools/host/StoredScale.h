#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The editor scale as a host project carries it: in the plug-in's own chunk, as the "uiScale"
// attribute of its XML; JUCE's VST3 host wraps that chunk in a state of its own, the project's
// CLAP host hands it over as it is.
namespace StoredScale
{
    // Takes the chunk through the host interface, changes "uiScale" and hands the chunk back,
    // so the next editor opens at that scale. Returns a one-line error, empty on success.
    juce::String set (juce::AudioProcessor& plugin, double scale);

    // The same in the plug-in's own chunk, as a host keeps it (an LV2 state's property).
    juce::String setInChunk (juce::MemoryBlock& pluginChunk, double scale);
}
