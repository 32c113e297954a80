#include "processor/KrumbAudioProcessor.h"
#include "processor/UiScale.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetFormat.h"
#include "presets/XmlText.h"

void KrumbAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (presetLock);

    auto state = apvts.copyState();
    if (! state.isValid())
        return;

    state.setProperty (PresetFormat::presetNameProperty, currentPresetName, nullptr);
    state.setProperty (PresetFormat::presetIsFactoryProperty, currentPresetIsFactory, nullptr);
    state.setProperty (PresetFormat::uiScaleProperty, (double) uiScale.load(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
    // The text of the framework's XML-in-binary block (magic number, length, text), checked
    // before the framework parses it. A block too short to hold text is the framework's to refuse.
    bool chunkTextIsSafeToParse (const void* data, int sizeInBytes)
    {
        if (sizeInBytes <= 8)
            return true;

        const auto storedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        const auto length = juce::jmin (sizeInBytes - 8, storedLength);
        return length <= 0 || XmlText::isSafeToParse (static_cast<const char*> (data) + 8, (size_t) length);
    }
}

void KrumbAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool KrumbAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    if (data == nullptr || ! chunkTextIsSafeToParse (data, sizeInBytes))
        return false;

    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (PresetFormat::stateType.toString()))
        return false;

    auto restored = juce::ValueTree::fromXml (*xml);
    if (XmlText::repeatsAnAttribute (restored))
        return false;

    // Without a "value" the framework gives the parameter its default.
    for (auto child : restored)
        if (PresetFormat::readsAsNaN (child.getProperty ("value")))
            child.removeProperty ("value", nullptr);

    const juce::ScopedLock lock (presetLock);
    apvts.replaceState (restored);

    const auto name = restored.getProperty (PresetFormat::presetNameProperty, {}).toString();
    setCurrentPreset (name.isEmpty() ? juce::String (initialPresetName) : name,
                      (bool) restored.getProperty (PresetFormat::presetIsFactoryProperty, true));

    const auto scale = (float) PresetFormat::readNumber (restored.getProperty (PresetFormat::uiScaleProperty, 1.0));
    uiScale.store (UiScale::limited (scale));

    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<KrumbAudioProcessor> (this)]
    {
        if (auto* processor = weakThis.get())
            processor->restoreBaselineFromPreset (processor->getCurrentPreset().name);
    });
    return true;
}

KrumbAudioProcessor::CurrentPreset KrumbAudioProcessor::getCurrentPreset() const
{
    const juce::ScopedLock lock (presetLock);
    return { currentPresetName, currentPresetIsFactory };
}

void KrumbAudioProcessor::setCurrentPreset (const juce::String& name, bool isFactory)
{
    currentPresetName = name;
    currentPresetIsFactory = isFactory;
}
