#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// A screenshot of what the display shows, whichever process drew it: from the X server itself
// through ImageMagick's import (ScreenGrab.cpp), on Windows from the screen (ScreenGrabWindows.cpp).
namespace ScreenGrab
{
    // Saves the screen area (physical pixels) as a PNG. Returns a one-line error, empty on success.
    juce::String savePng (juce::Rectangle<int> area, const juce::File& png);
}
