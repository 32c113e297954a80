#include "ui/FocusRing.h"

namespace
{
    constexpr float gap = 3.0f;       // between the control's bounds and the ring's centre line
    constexpr float thickness = 2.0f;
}

FocusRing::FocusRing()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    for (auto& control : followed)
        if (control != nullptr)
            control->removeKeyListener (this);
    if (area != nullptr)
        area->removeMouseListener (this);
}

void FocusRing::follow (juce::Component& watchedArea, const std::vector<juce::Component*>& controls)
{
    area = &watchedArea;
    area->addMouseListener (this, true);
    for (auto* control : controls)
    {
        control->addKeyListener (this);
        followed.emplace_back (control);
    }
}

juce::Component* FocusRing::ringedControl() const
{
    if (! keyboardInUse)
        return nullptr;

    for (auto& control : followed)
        if (control != nullptr && control->hasKeyboardFocus (false) && control->isShowing())
            return control;

    return nullptr;
}

void FocusRing::paint (juce::Graphics& g)
{
    if (auto* control = ringedControl())
    {
        const auto ring = getLocalArea (control, control->getLocalBounds().toFloat()).expanded (gap);
        g.setColour (colour);
        g.drawRoundedRectangle (ring, juce::jmin (ring.getWidth(), ring.getHeight()) / 2.0f, thickness);
    }
}

void FocusRing::mouseDown (const juce::MouseEvent&)
{
    keyboardInUse = false;
    update();
}

bool FocusRing::keyPressed (const juce::KeyPress&, juce::Component*)
{
    keyboardInUse = true;
    update();
    return false; // the key still goes to the control
}

void FocusRing::globalFocusChanged (juce::Component*)
{
    update();
}

void FocusRing::update()
{
    const bool show = ringedControl() != nullptr;
    setVisible (show);
    if (show)
        repaint();
}
