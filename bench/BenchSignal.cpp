#include "BenchSignal.h"

const std::vector<ParameterSetting>& benchSettings()
{
    static const std::vector<ParameterSetting> settings {
        { "default", {} },
        { "heavy", { { "twist", 1.0f }, { "repeat", 1.0f }, { "pitch", 1.0f },
                     { "reverse", 1.0f }, { "growl", 1.0f }, { "air", 1.0f } } },
    };
    return settings;
}

void applySetting (KrumbAudioProcessor& processor, const ParameterSetting& setting)
{
    for (const auto& [id, value] : setting.values)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

float settingValue (const ParameterSetting& setting, const char* id, float defaultValue)
{
    for (const auto& [name, value] : setting.values)
        if (juce::String (name) == id)
            return value;
    return defaultValue;
}

std::unique_ptr<KrumbAudioProcessor> makeProcessor (int channels, double sampleRate, int blockSize)
{
    auto processor = std::make_unique<KrumbAudioProcessor>();
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor->setBusesLayout (layout);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

std::vector<std::vector<float>> makeNoise (int channels, int frames, int seed)
{
    juce::Random random (seed);
    std::vector<std::vector<float>> noise ((size_t) channels, std::vector<float> ((size_t) frames));
    for (auto& channel : noise)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;
    return noise;
}
