#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Fonts
{
    enum class Style { plain, bold };

    // Every text in the plug-in uses the default sans-serif typeface at a height in
    // unscaled editor units; the editor's transform scales it with the window.
    inline juce::Font sans (float height, Style style)
    {
        return juce::Font (juce::Font::getDefaultSansSerifFontName(),
                           height,
                           style == Style::bold ? juce::Font::bold : juce::Font::plain);
    }
}
