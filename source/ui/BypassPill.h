#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The bypass switch: a capsule lit in cyan while the plug-in is bypassed.
class BypassPill : public juce::ToggleButton
{
public:
    BypassPill();
    ~BypassPill() override;

    bool keyPressed (const juce::KeyPress& key) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
