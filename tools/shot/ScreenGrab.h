#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// A screenshot from the X server itself: ImageMagick's import reads the root window, so the
// picture is what the display shows, whichever process drew it.
namespace ScreenGrab
{
    // Saves the screen area (physical pixels) as a PNG. Returns a one-line error, empty on success.
    juce::String savePng (juce::Rectangle<int> area, const juce::File& png);
}
