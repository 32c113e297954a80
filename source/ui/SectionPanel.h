#pragma once

#include "ui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The framed, titled panel that holds the mascot, the ON pill and the upper knobs.
class SectionPanel : public juce::Component
{
public:
    ~SectionPanel() override;

    juce::String title;
    juce::Colour accent = Palette::orange;

    void paint (juce::Graphics& g) override;

private:
    // A frame only: screen readers go straight to the controls inside it.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};
