#include "PresetFormat.h"

namespace PresetFormat
{
    juce::File presetRootFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Application Support")
            .getChildFile ("Quellbrook Labs")
            .getChildFile ("Krumb")
            .getChildFile ("Presets");
    }

    juce::File factoryFolder() { return presetRootFolder().getChildFile ("Factory"); }
    juce::File userFolder() { return presetRootFolder().getChildFile ("User"); }

    juce::String fileNameFor (const juce::String& presetName)
    {
        return juce::File::createLegalFileName (presetName) + ".xml";
    }

    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
    {
        if (! file.existsAsFile())
            return nullptr;

        auto xml = juce::parseXML (file);
        if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
            return nullptr;

        return xml;
    }

    float lookupValue (const juce::ValueTree& preset, const juce::String& paramID, float fallback)
    {
        for (const auto& child : preset)
            if (child.getProperty ("id").toString() == paramID && child.hasProperty ("value"))
                return (float) child.getProperty ("value").toString().getDoubleValue();

        return fallback;
    }
}
