#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KrumbAudioProcessor;

// Stand-in window until the designed editor lands: the host's generic parameter view.
class KrumbAudioProcessorEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit KrumbAudioProcessorEditor (KrumbAudioProcessor& p);
};
