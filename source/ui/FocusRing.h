#pragma once

#include "ui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The keyboard's focus mark: a ring in the accent colour around the control that has keyboard
// focus, shown only while the keyboard is in use. A key press on a followed control shows it, a
// mouse press anywhere in the watched area hides it again, so a window used with the mouse alone
// never shows it. Lay it over the whole area; it takes no clicks and draws nothing while hidden.
class FocusRing : public juce::Component,
                  private juce::KeyListener,
                  private juce::FocusChangeListener
{
public:
    FocusRing();
    ~FocusRing() override;

    juce::Colour colour = Palette::orange;

    void follow (juce::Component& watchedArea, const std::vector<juce::Component*>& controls);

    // The control the ring is drawn around, or null while it is hidden.
    juce::Component* ringedControl() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    using juce::Component::keyPressed;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void globalFocusChanged (juce::Component* focused) override;
    void update();

    juce::Component::SafePointer<juce::Component> area;
    std::vector<juce::Component::SafePointer<juce::Component>> followed;
    bool keyboardInUse = false;
};
