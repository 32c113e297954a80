#pragma once

#include <juce_graphics/juce_graphics.h>

// A pill shape. Its corner radius always comes from the base rectangle's height, also
// when a slightly smaller rectangle inside it is outlined, so every pill keeps round ends.
class Capsule
{
public:
    explicit Capsule (juce::Rectangle<float> baseArea) : base (baseArea) {}

    void fill (juce::Graphics& g, juce::Colour colour) const
    {
        g.setColour (colour);
        g.fillRoundedRectangle (base, radius());
    }

    void outline (juce::Graphics& g, float inset, juce::Colour colour, float thickness) const
    {
        g.setColour (colour);
        g.drawRoundedRectangle (base.reduced (inset), radius(), thickness);
    }

    juce::Rectangle<float> area() const { return base; }

private:
    float radius() const { return base.getHeight() / 2.0f; }

    juce::Rectangle<float> base;
};
