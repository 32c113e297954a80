#pragma once

#include "processor/UiScale.h"

#include <juce_core/juce_core.h>

// The editor is designed on a fixed canvas and shown as one picture scaled within the processor's
// scale limits. The editor and the tests take these from here.
namespace EditorScale
{
    // The design canvas, in units: every position in the editor is given in these.
    inline constexpr int canvasWidth = 558;
    inline constexpr int canvasHeight = 502;

    // The scale factor's limits, as the processor holds a stored scale to them.
    using UiScale::minimum, UiScale::maximum, UiScale::limited;

    // The window's size at a scale: the canvas scaled, each side rounded to the nearest pixel.
    inline int windowWidth (float scale) { return juce::roundToInt ((float) canvasWidth * scale); }
    inline int windowHeight (float scale) { return juce::roundToInt ((float) canvasHeight * scale); }
}
