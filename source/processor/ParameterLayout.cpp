#include "KrumbAudioProcessor.h"

namespace
{
    constexpr int parameterVersion = 1;

    std::unique_ptr<juce::AudioParameterFloat> makeAmount (const char* id, const char* name, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersion }, name,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.0001f, 1.0f),
                                                            defaultValue);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout KrumbAudioProcessor::createParameterLayout()
{
    using namespace ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeAmount (twist, "Twist", 0.5f));
    layout.add (makeAmount (repeat, "Repeat", 0.5f));
    layout.add (makeAmount (pitch, "Pitch", 0.5f));
    layout.add (makeAmount (reverse, "Reverse", 0.3f));
    layout.add (makeAmount (growl, "Growl", 0.3f));
    layout.add (makeAmount (air, "Air", 0.25f));
    layout.add (makeAmount (mix, "Mix", 1.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { gain, parameterVersion }, "Output",
                                                             juce::NormalisableRange<float> (-24.0f, 12.0f, 0.1f, 1.0f),
                                                             0.0f));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { bypass, parameterVersion }, "Bypass", false));
    return layout;
}
