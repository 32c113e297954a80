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

    // The value of the first child whose "id" is paramID and which has a "value" that does not
    // read as NaN; other text that is not a number reads as 0. Without such a child, fallback.
    float lookupValue (const juce::ValueTree& preset, const juce::String& paramID, float fallback);

    // True for a property that reads as NaN ("nan" in a file or chunk): such a value counts as
    // missing, so that NaN never reaches a parameter and, through it, the host.
    bool readsAsNaN (const juce::var& value);

    // Writes the XML with the default text format through a temporary file that replaces the
    // target only once every byte has been written, so a full disk or a file-size limit never
    // leaves a truncated file in the target's place. False if anything failed.
    bool writeXml (const juce::XmlElement& xml, const juce::File& target);
}
