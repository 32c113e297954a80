#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/ext/params.h>

#include <atomic>
#include <functional>

// One CLAP parameter as a JUCE host parameter: normalised over the parameter's plain range, its
// texts from the plug-in's value_to_text and text_to_value, and known by its CLAP id in decimal.
class ClapParameter : public juce::HostedAudioProcessorParameter
{
public:
    // changedByHost: the host's own change (setValue), in plain units, for the host to send on.
    ClapParameter (const clap_plugin_t*, const clap_plugin_params_t*, const clap_param_info_t&,
                   std::function<void (ClapParameter&, double plainValue)> changedByHost);

    const clap_param_info_t info;

    double toPlain (float normalised) const;
    float toNormalised (double plainValue) const;

    // The value the plug-in reported (an output event, or after a rescan): taken without sending
    // it back to the plug-in.
    void takeValueFromPlugin (double plainValue);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    bool isAutomatable() const override;
    juce::String getParameterID() const override;

private:
    const clap_plugin_t* const plugin;
    const clap_plugin_params_t* const params;
    const std::function<void (ClapParameter&, double)> changedByHost;
    std::atomic<float> normalised;
};
