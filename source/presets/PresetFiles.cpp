#include "processor/KrumbAudioProcessor.h"
#include "presets/PresetFormat.h"

juce::File KrumbAudioProcessor::getPresetRootFolder() const { return PresetFormat::presetRootFolder(); }
juce::File KrumbAudioProcessor::getFactoryPresetFolder() const { return PresetFormat::factoryFolder(); }
juce::File KrumbAudioProcessor::getUserPresetFolder() const { return PresetFormat::userFolder(); }

bool KrumbAudioProcessor::loadPresetFile (const juce::File& file, bool isFactory)
{
    const auto xml = PresetFormat::readPresetXml (file);
    if (xml == nullptr)
        return false;

    const auto preset = juce::ValueTree::fromXml (*xml);

    for (const auto* id : ParameterIds::sound)
    {
        if (auto* parameter = apvts.getParameter (id))
        {
            const float value = PresetFormat::lookupValue (preset, id, apvts.getRawParameterValue (id)->load());
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    }

    auto name = preset.getProperty (PresetFormat::presetNameProperty).toString();
    if (name.isEmpty())
        name = file.getFileNameWithoutExtension();

    const juce::ScopedLock lock (presetLock);
    currentPresetName = name;
    currentPresetIsFactory = isFactory;
    apvts.state.setProperty (PresetFormat::presetNameProperty, currentPresetName, nullptr);
    apvts.state.setProperty (PresetFormat::presetIsFactoryProperty, currentPresetIsFactory, nullptr);

    captureBaseline();
    return true;
}

juce::File KrumbAudioProcessor::saveUserPreset (const juce::String& name)
{
    const auto trimmed = name.trim();
    if (trimmed.isEmpty())
        return {};

    const auto folder = getUserPresetFolder();
    folder.createDirectory();

    const juce::ScopedLock lock (presetLock);

    auto copy = apvts.copyState();
    copy.setProperty (PresetFormat::presetNameProperty, trimmed, nullptr);
    copy.setProperty (PresetFormat::presetIsFactoryProperty, false, nullptr);

    apvts.state.setProperty (PresetFormat::presetNameProperty, trimmed, nullptr);
    apvts.state.setProperty (PresetFormat::presetIsFactoryProperty, false, nullptr);

    const auto target = folder.getChildFile (PresetFormat::fileNameFor (trimmed));

    const auto xml = copy.createXml();
    if (xml == nullptr || ! PresetFormat::writePresetFile (*xml, target))
        return {};

    currentPresetName = trimmed;
    currentPresetIsFactory = false;
    captureBaseline();
    return target;
}

bool KrumbAudioProcessor::deleteUserPreset (const juce::File& file)
{
    if (! file.existsAsFile() || ! file.isAChildOf (getUserPresetFolder()))
        return false;

    return file.deleteFile();
}
