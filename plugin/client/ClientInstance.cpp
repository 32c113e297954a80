#include "ClientInstance.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
    // The instance whose host is setting parameters on this thread (publishing its values or
    // restoring a state): those changes are the host's own and are not reported back to it.
    thread_local const ClientInstance* hostIsSetting = nullptr;

    struct HostSetting
    {
        explicit HostSetting (const ClientInstance& instance) : previous (hostIsSetting) { hostIsSetting = &instance; }
        ~HostSetting() { hostIsSetting = previous; }
        const ClientInstance* const previous;
    };

    // Hosts that announce no maximum may still hand over any length: the processor cuts it up.
    constexpr int fallbackBlockLength = 512;
}

ClientInstance::ClientInstance()
    : processor (static_cast<KrumbAudioProcessor*> (createPluginFilter()))
{
    for (int i = 0; i < numParameters; ++i)
        parameter (i).addListener (this);
}

ClientInstance::~ClientInstance()
{
    for (int i = 0; i < numParameters; ++i)
        parameter (i).removeListener (this);
}

juce::RangedAudioParameter& ClientInstance::parameter (int index) const
{
    return *processor->apvts.getParameter (Parameters::table[(size_t) index].id);
}

void ClientInstance::activate (double sampleRate, int maximumBlockLength)
{
    const int blockLength = maximumBlockLength > 0 ? maximumBlockLength : fallbackBlockLength;
    processor->setRateAndBufferSizeDetails (sampleRate, blockLength);
    processor->prepareToPlay (sampleRate, blockLength);
    processor->startFromSilence();

    preparedBlockLength = blockLength;
    active = true;
}

void ClientInstance::deactivate()
{
    processor->releaseResources();
    active = false;
}

void ClientInstance::changeSettings (double sampleRate, int maximumBlockLength)
{
    // JUCE's VST3 client prepares again on the next activation with the new setup:
    // prepareToPlay, which starts the engine afresh only for a new rate or a larger block.
    if (active)
    {
        const int blockLength = maximumBlockLength > 0 ? maximumBlockLength : preparedBlockLength;
        processor->setRateAndBufferSizeDetails (sampleRate, blockLength);
        processor->prepareToPlay (sampleRate, blockLength);
        preparedBlockLength = blockLength;
    }
}

void ClientInstance::process (const float* const* inputs, float* const* outputs, int numChannels, int numFrames) noexcept
{
    numChannels = juce::jlimit (0, 2, numChannels);
    for (int channel = 0; channel < numChannels; ++channel)
        if (inputs[channel] != outputs[channel])
            std::copy (inputs[channel], inputs[channel] + numFrames, outputs[channel]);

    hostBuffer.setDataToReferTo (outputs, numChannels, numFrames);
    processor->processBlock (hostBuffer, noMidi);
}

float ClientInstance::getValue (int index) const
{
    return processor->getCurrentValue ((Parameters::Index) index);
}

void ClientInstance::setValueFromHost (int index, float realValue) noexcept
{
    if (index >= 0 && index < numParameters)
        processor->setHostValue ((Parameters::Index) index, realValue);
}

void ClientInstance::publishHostValues()
{
    const HostSetting setting (*this);
    processor->publishHostValues();
}

juce::String ClientInstance::valueToText (int index, float realValue) const
{
    auto& p = parameter (index);
    return p.getText (p.convertTo0to1 (realValue), 0);
}

std::optional<float> ClientInstance::textToValue (int index, const juce::String& text) const
{
    const auto trimmed = text.trim();
    auto& p = parameter (index);

    // The framework reads any text as a number, garbage as 0; a host asks to know garbage.
    if (! Parameters::table[(size_t) index].isSwitch)
    {
        const auto utf8 = trimmed.toStdString();
        char* end = nullptr;
        std::strtod (utf8.c_str(), &end);
        if (utf8.empty() || end == utf8.c_str())
            return std::nullopt;
    }
    else if (trimmed.isEmpty())
    {
        return std::nullopt;
    }

    return p.convertFrom0to1 (p.getValueForText (trimmed));
}

juce::MemoryBlock ClientInstance::getState()
{
    publishHostValues();
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    return chunk;
}

bool ClientInstance::setState (const void* data, size_t size)
{
    if (size > (size_t) INT_MAX)
        return false;

    // The host's own values first, so that none still pending outlives the restore.
    publishHostValues();
    const HostSetting setting (*this);
    return processor->restoreState (data, (int) size);
}

void ClientInstance::setEditorChanges (EditorChanges changes)
{
    editorChanges = std::move (changes);
}

void ClientInstance::parameterValueChanged (int index, float normalisedValue)
{
    if (hostIsSetting == this || ! editorChanges.valueChanged || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    editorChanges.valueChanged (index, parameter (index).convertFrom0to1 (normalisedValue));
}

void ClientInstance::parameterGestureChanged (int index, bool starting)
{
    if (hostIsSetting == this)
        return;

    const auto& report = starting ? editorChanges.gestureBegan : editorChanges.gestureEnded;
    if (report)
        report (index);
}
