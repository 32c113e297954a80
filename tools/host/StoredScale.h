#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The editor scale as a host project carries it: in the plug-in's own chunk, as the "uiScale"
// attribute of its XML, which JUCE's VST3 hosting wraps in a chunk of its own and the project's
// CLAP host keeps as it is.
namespace StoredScale
{
    // Takes the chunk through the host interface, changes "uiScale" and hands the chunk back,
    // so the next editor opens at that scale. Returns a one-line error, empty on success.
    juce::String set (juce::AudioProcessor& plugin, double scale);
}
