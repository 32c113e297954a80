#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Loads a VST3 bundle the way a DAW does: JUCE's VST3 hosting opens the module, asks its
// factory for the classes, then creates and connects the component and its controller. A .clap
// module is opened by the project's CLAP host (hosting/ClapPluginInstance) instead.
namespace BundleLoader
{
    struct Result
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::PluginDescription description;
        juce::String error; // one line; empty when the instance was created
    };

    // juce::File() as the bundle means none was found where the tools look (PluginSearch).
    Result load (const juce::File& bundle, double sampleRate, int blockSize);
}
