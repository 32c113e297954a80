#include "host/StoredScale.h"

namespace
{
    // JUCE's VST3 host keeps the plug-in component's state as base64 text in this element.
    const char* const componentStateTag = "IComponent";
    const char* const scaleAttribute = "uiScale";

    // The plug-in's chunk is a magic number, the 32-bit length of the XML text, the text and a
    // zero byte; the VST3 client appends its own trailer after it, which must be kept.
    size_t pluginChunkSize (const juce::MemoryBlock& componentState)
    {
        const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (componentState.getData(), 4));
        return 9 + (size_t) textLength;
    }
}

namespace StoredScale
{
    juce::String set (juce::AudioProcessor& plugin, double scale)
    {
        juce::MemoryBlock hostChunk;
        plugin.getStateInformation (hostChunk);

        const auto host = juce::AudioProcessor::getXmlFromBinary (hostChunk.getData(), (int) hostChunk.getSize());

        // A CLAP host holds the plug-in's own chunk as it is.
        if (host != nullptr && host->hasAttribute (scaleAttribute))
        {
            host->setAttribute (scaleAttribute, scale);
            juce::MemoryBlock edited;
            juce::AudioProcessor::copyXmlToBinary (*host, edited);
            plugin.setStateInformation (edited.getData(), (int) edited.getSize());
            return {};
        }

        auto* component = host != nullptr ? host->getChildByName (componentStateTag) : nullptr;
        juce::MemoryBlock componentState;

        if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
            return "the host's state chunk holds no plug-in state";

        const auto state = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());

        if (state == nullptr || ! state->hasAttribute (scaleAttribute))
            return "the plug-in's state chunk holds no editor scale";

        const auto trailerStart = pluginChunkSize (componentState);
        if (trailerStart > componentState.getSize())
            return "the plug-in's state chunk is cut short";

        state->setAttribute (scaleAttribute, scale);

        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*state, edited);
        edited.append (juce::addBytesToPointer (componentState.getData(), trailerStart), componentState.getSize() - trailerStart);

        component->deleteAllTextElements();
        component->addTextElement (edited.toBase64Encoding());

        juce::MemoryBlock updated;
        juce::AudioProcessor::copyXmlToBinary (*host, updated);
        plugin.setStateInformation (updated.getData(), (int) updated.getSize());
        return {};
    }
}
