#pragma once

#include <juce_graphics/juce_graphics.h>

// The theme's colours, shared by every piece of drawing code.
namespace Palette
{
    inline const juce::Colour background { 0xff14121a };
    inline const juce::Colour panel      { 0xff1d1a26 };
    inline const juce::Colour outline    { 0xff3a3448 };
    inline const juce::Colour text       { 0xffefe8f5 };
    inline const juce::Colour textDim    { 0xff958ba6 };
    inline const juce::Colour orange     { 0xffff7a2f };
    inline const juce::Colour cyan       { 0xff4fe3ff };
    inline const juce::Colour violet     { 0xff9a6bff };
    inline const juce::Colour pink       { 0xffff2ea6 };
    inline const juce::Colour rust       { 0xffa8521e };
}
