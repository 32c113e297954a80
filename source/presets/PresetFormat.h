#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The on-disk preset format and folder scheme, shared by the plug-in and the project's host tools.
namespace PresetFormat
{
    // Root tag of the state chunk's XML and of every preset file.
    inline const juce::Identifier stateType { "KrumbState" };

    inline const juce::Identifier presetNameProperty { "presetName" };
    inline const juce::Identifier presetIsFactoryProperty { "presetIsFactory" };
    inline const juce::Identifier uiScaleProperty { "uiScale" };

    // <user application data>/Application Support/Quellbrook Labs/Krumb/Presets (path only).
    juce::File presetRootFolder();
    juce::File factoryFolder();
    juce::File userFolder();

    // The file name of a named preset: the legal file name plus ".xml".
    juce::String fileNameFor (const juce::String& presetName);

    // Parses a preset file; null unless it is XML with a KrumbState root (tag case ignored).
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

    // The value of the first child whose "id" is paramID and which has a "value";
    // text that is not a number reads as 0. Without such a child, fallback.
    float lookupValue (const juce::ValueTree& preset, const juce::String& paramID, float fallback);
}
