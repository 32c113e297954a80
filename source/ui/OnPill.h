#pragma once

#include "ui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "ON" lamp-switch: lit in the accent colour while the plug-in is active.
class OnPill : public juce::ToggleButton
{
public:
    OnPill();
    ~OnPill() override;

    juce::Colour accent = Palette::orange;

    bool keyPressed (const juce::KeyPress& key) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
