#include "KrumbAudioProcessorEditor.h"

#include "processor/KrumbAudioProcessor.h"

KrumbAudioProcessorEditor::KrumbAudioProcessorEditor (KrumbAudioProcessor& p)
    : juce::GenericAudioProcessorEditor (p)
{
}
