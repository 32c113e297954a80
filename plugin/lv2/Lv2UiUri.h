#pragma once

// The X11 UI's URI is the plug-in's with this after it (as JUCE's LV2 client named its UI): what
// the UI's library reports and its Turtle description declares (plugin/lv2/turtle).
namespace Lv2UiUri
{
    inline constexpr const char* suffix = "#UI";
}
