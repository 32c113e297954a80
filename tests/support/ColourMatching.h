#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Source-over compositing of above onto below, worked out channel by channel.
juce::Colour over (juce::Colour below, juce::Colour above);

// Largest difference over the four ARGB channels.
int channelDistance (juce::Colour a, juce::Colour b);

::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 3);
