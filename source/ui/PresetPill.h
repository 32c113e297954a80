#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset selector: a capsule with a left and a right arrow around the preset name.
// A press near either end steps through the presets, anywhere else opens the menu.
class PresetPill : public juce::Component
{
public:
    ~PresetPill() override;

    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onMenu;
    juce::String text = "INIT";
    bool presetMatches = true;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
};
