#include "PresetFormat.h"
#include "XmlText.h"

#include <cmath>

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

        auto xml = XmlText::parseFile (file);
        if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
            return nullptr;

        return xml;
    }

    float lookupValue (const juce::ValueTree& preset, const juce::String& paramID, float fallback)
    {
        for (const auto& child : preset)
            if (child.getProperty ("id").toString() == paramID && child.hasProperty ("value")
                && ! readsAsNaN (child.getProperty ("value")))
                return (float) child.getProperty ("value").toString().getDoubleValue();

        return fallback;
    }

    bool readsAsNaN (const juce::var& value)
    {
        return std::isnan (value.toString().getDoubleValue());
    }

    bool writeXml (const juce::XmlElement& xml, const juce::File& target)
    {
        juce::MemoryOutputStream text;
        xml.writeTo (text);

        juce::TemporaryFile temporary (target);
        {
            juce::FileOutputStream out (temporary.getFile());
            if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
                return false;

            out.flush();
            if (out.getStatus().failed())
                return false;
        }

        // The stream does not report a short write, so count what arrived.
        return temporary.getFile().getSize() == (juce::int64) text.getDataSize()
            && temporary.overwriteTargetFileWithTemporary();
    }
}
