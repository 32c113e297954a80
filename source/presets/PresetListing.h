#pragma once

#include <juce_core/juce_core.h>

// The presets a folder offers, as the editor's preset list and the renderer's listing show them.
namespace PresetListing
{
    // Every file directly in the folder whose name ends in ".xml" in any case, sorted by the
    // upper-cased full path, so the order is the same on every file system.
    juce::Array<juce::File> presetFilesIn (const juce::File& folder);
}
