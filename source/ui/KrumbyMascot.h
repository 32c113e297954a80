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

    // The area whose pixels differ between the last paint and the values now, in the mascot's
    // own units; empty while no drawn value has changed since the last paint.
    juce::Rectangle<int> areaToRepaint() const;

    // Repaints that area, if any: a still robot costs nothing, a moving one only its own area.
    // Returns whether a drawn value changed since the last call.
    bool repaintIfChanged();

private:
    // The values the drawing reads.
    struct Pose
    {
        float jitterX, jitterY, ghostOffset, glow, eyeOpen;

        bool operator== (const Pose& other) const;
        bool operator!= (const Pose& other) const { return ! operator== (other); }
    };

    Pose pose() const;

    // Everything the pose puts on the picture besides the fixed shadow.
    juce::Rectangle<float> areaCoveredBy (const Pose& p) const;

    // The eyes of every figure of two poses that differ in nothing but how open the eyes are.
    juce::Rectangle<float> eyesAreaCoveredBy (const Pose& a, const Pose& b) const;

    Pose painted { jitterX, jitterY, ghostOffset, glow, eyeOpen };
    Pose lastChecked = painted; // at the last repaintIfChanged

    // With tinted set, every part is drawn flat in tint and the colour-only details are left out.
    void drawFigure (juce::Graphics& g, float cx, float cy, float s, juce::Colour tint, bool tinted);
};
