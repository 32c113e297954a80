#pragma once

#include "support/ColourMatching.h"
#include "support/EditorCheckPoints.h"
#include "ui/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The rules for a picture of the editor's window at any size: the 558 x 502 canvas drawn at a
// scale with its top left at an origin, the background gradient everywhere else (its end colours
// above and below the canvas, its colour of that row beside it) and the resize grip in the
// window's real bottom-right corner.
namespace FramedPicture
{
    // The background gradient's ends, at the top and the bottom of the canvas.
    inline const juce::Colour gradientTop { 0xff1a1722 }, gradientBottom { 0xff100e16 };

    inline juce::Colour backgroundAt (float canvasY)
    {
        return gradientTop.interpolatedWith (gradientBottom, juce::jlimit (0.0f, 1.0f, canvasY / 502.0f));
    }

    constexpr int gripSize = 16;

    struct Placement
    {
        float scale;
        juce::Point<int> origin;

        juce::Point<int> pixelOf (juce::Point<float> canvasPoint) const
        {
            return { origin.x + (int) std::floor (canvasPoint.x * scale), origin.y + (int) std::floor (canvasPoint.y * scale) };
        }

        float canvasYOf (int row) const { return ((float) (row - origin.y) + 0.5f) / scale; }

        // The pixels the canvas touches, its partly covered last row and column included.
        juce::Rectangle<int> pictureArea() const
        {
            return { origin.x, origin.y, (int) std::ceil (558.0f * scale), (int) std::ceil (502.0f * scale) };
        }
    };

    // Every pixel outside the canvas and the grip's corner is the background of its row.
    inline ::testing::AssertionResult backgroundAllAround (const juce::Image& window, const Placement& placement)
    {
        const auto picture = placement.pictureArea();
        const juce::Rectangle<int> grip (window.getWidth() - gripSize, window.getHeight() - gripSize, gripSize, gripSize);
        int wrong = 0;
        juce::String first;
        for (int y = 0; y < window.getHeight(); ++y)
            for (int x = 0; x < window.getWidth(); ++x)
            {
                if (picture.contains (x, y) || grip.contains (x, y))
                    continue;
                const auto pixel = window.getPixelAt (x, y);
                if (channelDistance (pixel, backgroundAt (placement.canvasYOf (y))) > 2)
                {
                    if (wrong++ == 0)
                        first << pixel.toDisplayString (true) << " at " << x << ", " << y;
                }
            }

        if (wrong == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels around the picture are not the background, the first " << first;
    }

    // The canvas is at its place: the gradient's ends, and the twist and pitch knobs' arcs in
    // their colours (at small scales the arc is thinner than a pixel: its hue is what shows).
    inline ::testing::AssertionResult pictureInPlace (const juce::Image& window, const Placement& placement)
    {
        struct Point { juce::Point<float> canvas; juce::Colour colour; bool hueOnly; };
        const Point points[] { { EditorCheckPoints::gradientTop, gradientTop, false },
                               { EditorCheckPoints::gradientBottom, gradientBottom, false },
                               { EditorCheckPoints::twist.nine(), Palette::orange, true },
                               { EditorCheckPoints::pitch.nine(), Palette::cyan, true } };
        for (const auto& p : points)
        {
            const auto pixel = placement.pixelOf (p.canvas);
            if (! window.getBounds().contains (pixel))
                continue; // outside a window smaller than the picture
            const auto colour = window.getPixelAt (pixel.x, pixel.y);
            const auto where = " at canvas " + p.canvas.toString() + ", pixel " + pixel.toString();
            if (! p.hueOnly)
            {
                if (auto match = coloursMatch (colour, p.colour, 3); ! match)
                    return match << where;
            }
            else if (std::abs (colour.getHue() - p.colour.getHue()) * 360.0f > 8.0f || colour.getSaturation() < 0.5f)
            {
                return ::testing::AssertionFailure() << colour.toDisplayString (true) << " is not the hue of "
                                                     << p.colour.toDisplayString (true) << where;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The grip is drawn in the window's bottom-right corner: some of its pixels stand out from the background.
    inline bool gripInTheCorner (const juce::Image& window, const Placement& placement)
    {
        for (int y = window.getHeight() - gripSize; y < window.getHeight(); ++y)
            for (int x = window.getWidth() - gripSize; x < window.getWidth(); ++x)
                if (channelDistance (window.getPixelAt (x, y), backgroundAt (placement.canvasYOf (y))) > 40)
                    return true;
        return false;
    }
}
