#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The knob class: a Slider whose right-clicks and Ctrl-clicks open a reset menu
// instead of starting a drag.
class InitSlider : public juce::Slider
{
public:
    ~InitSlider() override;

    std::function<void()> onResetMenu;

    void mouseDown (const juce::MouseEvent& e) override;
};
