#pragma once

#include "support/ColourMatching.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A component painted by the software renderer at an editor scale, as a user would see
// it. Points are given in the component's unscaled units. Every rendering is also saved
// as a PNG in the build folder so a person can look at it.
class Rendering
{
public:
    Rendering (juce::Component& component, float scale, const juce::String& name);

    // The pixel that contains the unscaled point.
    juce::Colour at (juce::Point<float> point) const;

    // The pixel within one pixel of the unscaled point that comes closest to expected;
    // thin antialiased strokes may not cover the pixel under their centre line fully.
    juce::Colour closestNear (juce::Point<float> point, juce::Colour expected) const;

    // The smallest unscaled rectangle holding every pixel, among those whose centres lie in
    // region (or anywhere), for which test is true; empty if there is none.
    juce::Rectangle<float> boundsWhere (const std::function<bool (juce::Colour)>& test,
                                        juce::Rectangle<float> region) const;
    juce::Rectangle<float> boundsWhere (const std::function<bool (juce::Colour)>& test) const;

    bool samePixelsAs (const Rendering& other) const;

    // The smallest unscaled rectangle holding every pixel that differs from other's; empty if none.
    juce::Rectangle<float> differenceBounds (const Rendering& other) const;

    // Calls visit (pixel colour, other's pixel colour, pixel centre in unscaled units) for every pixel.
    void compareWith (const Rendering& other,
                      const std::function<void (juce::Colour, juce::Colour, juce::Point<float>)>& visit) const;

    const float scale;
    const juce::Image image;
};

// A mouse event as JUCE would deliver it to component at an unscaled point.
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys mods, juce::Point<float> downPosition, int clicks = 1);

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = {})
{
    return mouseEventAt (component, position, mods, position);
}

// Rendering tests run at the design scale and at the largest editor scale.
class ScaledRendering : public ::testing::TestWithParam<float>
{
protected:
    float scale() const { return GetParam(); }

    juce::String imageName (const juce::String& caseName) const
    {
        return juce::String (::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
                   .fromLastOccurrenceOf ("/", false, false)
               + "-" + caseName + "-x" + juce::String (scale(), 1);
    }
};

#define KRUMB_AT_EDITOR_SCALES(suite) \
    INSTANTIATE_TEST_SUITE_P (Scales, suite, ::testing::Values (1.0f, 1.3f), \
                              [] (const auto& scaleInfo) { return scaleInfo.param > 1.0f ? "x1_3" : "x1_0"; })
