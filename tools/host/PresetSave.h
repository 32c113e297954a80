#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// krumb-render's --save-preset: the render's settings saved as a user preset through the
// plug-in's own save, so the file is exactly what the plug-in itself would write. The name is
// the one the file can carry (characters a file name cannot hold are left out, and the user is
// told), so --preset and --list-presets know the preset by the same name.
namespace PresetSave
{
    struct Outcome
    {
        juce::StringArray warnings;
        juce::String saved; // "Saved preset ..." when it was saved
        juce::String error; // one line when it was not
    };

    // Refuses, unless replace is set, a name that only differs in case from a user preset's
    // (on Windows the same file, elsewhere a second preset that --preset could not tell apart)
    // or that is a factory preset's (which the lookup finds first).
    Outcome save (const juce::String& name, const std::vector<std::pair<juce::String, double>>& settings, bool replace);
}
