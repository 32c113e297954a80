#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The built plug-in in each format, as a host of that format loads it, for the suites that run
// once per format. A format joins with a loader giving a juce::AudioPluginInstance and what its
// rules say where formats differ.
struct HostedFormat
{
    std::string name; // the test name's suffix

    // A fresh instance, neither prepared nor activated; null (with a test failure) if it fails.
    std::function<std::unique_ptr<juce::AudioPluginInstance> (double sampleRate, int blockLength)> load;

    // Its hosts show the plug-in's own texts for values (an LV2 host writes its own).
    bool showsPluginTexts;
    // Every activation starts from silence (LV2); otherwise a prepare at the same rate and no
    // larger a block plays on, as JUCE's VST3 client and the processor do.
    bool activationStartsFromSilence;
    // A host may hand over a longer block than it announced (a VST3 host may not).
    bool takesLongerBlocksThanAnnounced;
};

std::vector<HostedFormat> hostedFormats();
