#include "support/ColourMatching.h"

#include <cstdlib>

juce::Colour over (juce::Colour below, juce::Colour above)
{
    const auto a = above.getFloatAlpha();
    const auto b = below.getFloatAlpha();
    const auto alpha = a + b * (1.0f - a);
    if (alpha <= 0.0f)
        return juce::Colours::transparentBlack;

    const auto mix = [&] (float top, float bottom) { return (top * a + bottom * b * (1.0f - a)) / alpha; };
    return juce::Colour::fromFloatRGBA (mix (above.getFloatRed(), below.getFloatRed()),
                                        mix (above.getFloatGreen(), below.getFloatGreen()),
                                        mix (above.getFloatBlue(), below.getFloatBlue()),
                                        alpha);
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()),
                       std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance)
{
    if (channelDistance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true)
                                         << " differs from " << expected.toDisplayString (true)
                                         << " by more than " << tolerance;
}
