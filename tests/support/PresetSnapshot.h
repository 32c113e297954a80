#pragma once

#include "processor/KrumbAudioProcessor.h"

#include <map>
#include <vector>

// Everything a preset operation may change, to show that a refused one changed nothing.
struct PresetSnapshot
{
    juce::String name;
    bool isFactory = true;
    std::vector<float> values;
    std::map<juce::String, float> baseline;

    static PresetSnapshot of (const KrumbAudioProcessor& p)
    {
        PresetSnapshot s { p.currentPresetName, p.currentPresetIsFactory, {}, p.baselineValues };
        for (const auto* id : ParameterIds::all)
            s.values.push_back (p.apvts.getRawParameterValue (id)->load());
        return s;
    }

    bool operator== (const PresetSnapshot& o) const
    {
        return name == o.name && isFactory == o.isFactory && values == o.values && baseline == o.baseline;
    }
};
