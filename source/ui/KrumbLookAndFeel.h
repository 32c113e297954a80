#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's theme: palette colours for the stock widgets and the knob drawing.
class KrumbLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KrumbLookAndFeel();
    ~KrumbLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;
};
