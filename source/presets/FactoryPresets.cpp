#include "presets/FactoryPresets.h"
#include "presets/PresetFormat.h"
#include "processor/KrumbAudioProcessor.h"

juce::StringArray KrumbAudioProcessor::getFactoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets)
        names.add (preset.name);
    return names;
}

void KrumbAudioProcessor::installFactoryPresets()
{
    const auto marker = getPresetRootFolder().getChildFile (".factory-v1");
    if (marker.existsAsFile())
        return;

    const auto factoryFolder = getFactoryPresetFolder();
    factoryFolder.createDirectory();
    getUserPresetFolder().createDirectory();

    for (const auto& file : factoryFolder.findChildFiles (juce::File::findFiles, false, "*"))
        file.deleteFile();

    for (const auto& preset : factoryPresets)
    {
        auto tree = apvts.copyState();
        tree.setProperty (PresetFormat::presetNameProperty, preset.name, nullptr);

        for (size_t i = 0; i < ParameterIds::sound.size(); ++i)
        {
            const juce::String id = ParameterIds::sound[i];
            const double value = preset.values[i];
            auto child = tree.getChildWithProperty ("id", id);

            if (child.isValid())
            {
                child.setProperty ("value", value, nullptr);
            }
            else
            {
                juce::ValueTree param ("PARAM");
                param.setProperty ("id", id, nullptr);
                param.setProperty ("value", value, nullptr);
                tree.appendChild (param, nullptr);
            }
        }

        if (const auto xml = tree.createXml())
            PresetFormat::writePresetFile (*xml, factoryFolder.getChildFile (PresetFormat::fileNameFor (preset.name)));
    }

    marker.replaceWithText ("1", false, false, "\r\n");
}
