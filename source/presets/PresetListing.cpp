#include "presets/PresetListing.h"

#include <algorithm>

namespace PresetListing
{
    juce::Array<juce::File> presetFilesIn (const juce::File& folder)
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::yes);
        files.removeIf ([] (const juce::File& f) { return ! f.getFileName().endsWithIgnoreCase (".xml"); });

        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().toUpperCase().compare (b.getFullPathName().toUpperCase()) < 0;
        });
        return files;
    }
}
