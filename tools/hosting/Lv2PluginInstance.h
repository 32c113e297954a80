#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// An LV2 bundle's plug-in hosted through lilv (JUCE's copy) as a juce::AudioPluginInstance, so
// the host-level tests drive it as they drive the VST3 through JUCE's hosting. It is an LV2 host
// as Ardour and jalv are: the bundle's Turtle read by lilv, the plug-in instantiated with urid,
// options (the block length) and, if asked, boundedBlockLength, a parameter per input control
// port (the "enabled" port as the host's bypass, inverted), activation on prepareToPlay and the
// block length through the options interface, and the state as lilv saves and restores it (the
// state's Turtle text, with the control ports' values). Linux only.
namespace Lv2PluginInstance
{
    // What the host offers: the block length as options (the largest and the usual one, each if
    // asked; the options feature only with one of them and urid:map), the promise to keep to it
    // (boundedBlockLength), and urid:map (without it, no options and no state).
    struct Features
    {
        bool maxBlockLength = true;
        bool nominalBlockLength = true;
        bool boundedBlockLength = false;
        bool uridMap = true;
    };

    struct Loaded
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::String error; // empty when loaded
    };

    Loaded load (const juce::File& bundle, const juce::String& uri, double sampleRate, int blockLength, Features = {});

    // The hosted plug-in's LV2 handle and descriptor, for the tests that reach the plug-in's
    // extensions (the state interface) themselves; null for another kind of instance.
    struct Handle
    {
        const void* descriptor = nullptr; // const LV2_Descriptor*
        void* handle = nullptr;           // LV2_Handle
        const void* uridMap = nullptr;    // const LV2_URID_Map*
    };
    Handle handleOf (juce::AudioPluginInstance&);

    // Restores the state a file describes under the URI stateUri (a state bundle's .ttl), as a
    // host recalls a preset.
    bool restoreStateFile (juce::AudioPluginInstance&, const juce::File& stateFile, const juce::String& stateUri);

    // A new block length through the plug-in's options interface while it stays active, as Ardour
    // announces one; false if the plug-in has no options interface.
    bool announceBlockLength (juce::AudioPluginInstance&, int blockLength);
}
