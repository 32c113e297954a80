#pragma once

#include <juce_core/juce_core.h>

// The editor's scale factor, which the processor keeps in uiScale and the state chunk stores.
// The editor is shown at a scale within these limits, and a restored scale is held to them.
namespace UiScale
{
    inline constexpr float minimum = 0.6f;
    inline constexpr float maximum = 1.3f;

    inline float limited (float scale) { return juce::jlimit (minimum, maximum, scale); }
}
