#include "host/StoredScale.h"

namespace
{
    // JUCE's VST3 host keeps the plug-in component's state as base64 text in this element; the
    // project's CLAP host hands over the plug-in's own chunk as it is.
    const char* const componentStateTag = "IComponent";
    const char* const scaleAttribute = "uiScale";

    // The plug-in's chunk is a magic number, the 32-bit length of the XML text, the text and a
    // zero byte; the VST3 client appends its own trailer after it, which must be kept.
    size_t pluginChunkSize (const juce::MemoryBlock& pluginState)
    {
        const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (pluginState.getData(), 4));
        return 9 + (size_t) textLength;
    }

    // Sets "uiScale" in the plug-in's chunk, keeping whatever follows it.
    juce::String setScaleIn (juce::MemoryBlock& pluginState, double scale)
    {
        const auto state = juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());

        if (state == nullptr || ! state->hasAttribute (scaleAttribute))
            return "the plug-in's state chunk holds no editor scale";

        const auto trailerStart = pluginChunkSize (pluginState);
        if (trailerStart > pluginState.getSize())
            return "the plug-in's state chunk is cut short";

        state->setAttribute (scaleAttribute, scale);

        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*state, edited);
        edited.append (juce::addBytesToPointer (pluginState.getData(), trailerStart), pluginState.getSize() - trailerStart);
        pluginState = edited;
        return {};
    }
}

namespace StoredScale
{
    juce::String setInChunk (juce::MemoryBlock& pluginChunk, double scale)
    {
        return setScaleIn (pluginChunk, scale);
    }

    juce::String set (juce::AudioProcessor& plugin, double scale)
    {
        juce::MemoryBlock hostChunk;
        plugin.getStateInformation (hostChunk);

        const auto host = juce::AudioProcessor::getXmlFromBinary (hostChunk.getData(), (int) hostChunk.getSize());
        auto* component = host != nullptr ? host->getChildByName (componentStateTag) : nullptr;
        if (component == nullptr) // the plug-in's own chunk
        {
            if (const auto error = setScaleIn (hostChunk, scale); error.isNotEmpty())
                return error;
            plugin.setStateInformation (hostChunk.getData(), (int) hostChunk.getSize());
            return {};
        }

        juce::MemoryBlock componentState;
        if (! componentState.fromBase64Encoding (component->getAllSubText()))
            return "the host's state chunk holds no plug-in state";
        if (const auto error = setScaleIn (componentState, scale); error.isNotEmpty())
            return error;

        component->deleteAllTextElements();
        component->addTextElement (componentState.toBase64Encoding());

        juce::MemoryBlock updated;
        juce::AudioProcessor::copyXmlToBinary (*host, updated);
        plugin.setStateInformation (updated.getData(), (int) updated.getSize());
        return {};
    }
}
