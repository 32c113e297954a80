#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The robot in the section panel. The editor's timer writes the animation values and
// repaints; the mascot only draws what they say. Clicks pass through to the panel beneath.
class KrumbyMascot : public juce::Component
{
public:
    KrumbyMascot();
    ~KrumbyMascot() override;

    float intensity = 0.0f;
    float jitterX = 0.0f;
    float jitterY = 0.0f;
    float ghostOffset = 0.0f;
    float glow = 0.0f;
    float eyeOpen = 1.0f;

    void paint (juce::Graphics& g) override;

private:
    // With tinted set, every part is drawn flat in tint and the colour-only details are left out.
    void drawFigure (juce::Graphics& g, float cx, float cy, float s, juce::Colour tint, bool tinted);
};
