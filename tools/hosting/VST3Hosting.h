#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace VST3Hosting
{
    // Gives a VST3 editor window of JUCE's hosting a new size the way hosts such as Ardour do: the
    // window takes it and hands it to the plug-in's view (IPlugView::onSize) as it is, without
    // asking the view for its size limits first, as JUCE's own window does on every resize.
    // False for an editor that is not a hosted VST3 view, or when the view refuses.
    bool giveViewSize (juce::AudioProcessorEditor& editor, int width, int height);
}
