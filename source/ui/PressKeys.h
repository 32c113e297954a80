#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Space and Return press the focused control, as on the platforms' own buttons.
inline bool isPressKey (const juce::KeyPress& key)
{
    return ! key.getModifiers().isAnyModifierKeyDown()
        && (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey));
}

// A button's keyPressed: clicks it for a press key, leaves every other key to its parents.
inline bool clickOnPressKey (juce::Button& button, const juce::KeyPress& key)
{
    if (! isPressKey (key))
        return false;

    button.triggerClick();
    return true;
}
