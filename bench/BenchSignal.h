#pragma once

#include "processor/KrumbAudioProcessor.h"

#include <memory>
#include <vector>

// A named set of parameter values, applied to a processor through its parameters.
struct ParameterSetting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values; // real values, unlisted ones at default
};

const std::vector<ParameterSetting>& benchSettings();
void applySetting (KrumbAudioProcessor& processor, const ParameterSetting& setting);
float settingValue (const ParameterSetting& setting, const char* id, float defaultValue);

// A processor with a mono or stereo layout, prepared for the rate and block size.
std::unique_ptr<KrumbAudioProcessor> makeProcessor (int channels, double sampleRate, int blockSize);

// Deterministic noise at a moderate level, one vector per channel.
std::vector<std::vector<float>> makeNoise (int channels, int frames, int seed = 1);
