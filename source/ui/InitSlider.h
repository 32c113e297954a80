#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The knob class: a Slider whose right-clicks and Ctrl-clicks open a reset menu
// instead of starting a drag. It also turns from the keyboard: the arrow keys move it by
// smallStep, Page Up and Page Down by largeStep, Home and End to its limits, and Delete or
// Backspace to its double-click value. Every key move reaches the attachment as one gesture.
class InitSlider : public juce::Slider
{
public:
    InitSlider();
    ~InitSlider() override;

    std::function<void()> onResetMenu;
    double smallStep = 0.01;
    double largeStep = 0.1;

    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Moves the knob to value as one gesture; nothing happens if it is there already.
    void moveTo (double value);

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};
