#pragma once

#include "processor/UiScale.h"

#include <juce_graphics/juce_graphics.h>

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

    // Where the picture goes in a window of any size a host may give: at the scale the width sets,
    // as in the editor's own sizes, or the height where the picture would then be more than a pixel
    // taller than the window; held to the limits; centred, except along a side shorter than the
    // picture, where it keeps its left or top edge so that the names and the preset bar stay in view.
    struct Placement
    {
        float scale;
        juce::Point<int> origin;
        bool beyondPicture; // the window reaches past the picture by more than a rounded pixel
    };

    inline Placement placementIn (int width, int height)
    {
        float scale = limited ((float) width / (float) canvasWidth);
        if (windowHeight (scale) > height + 1)
            scale = limited ((float) height / (float) canvasHeight);

        const int pictureWidth = windowWidth (scale), pictureHeight = windowHeight (scale);
        const auto margin = [] (int window, int picture) { return window > picture ? (window - picture) / 2 : 0; };
        return { scale, { margin (width, pictureWidth), margin (height, pictureHeight) },
                 width > pictureWidth + 1 || height > pictureHeight + 1 };
    }
}
