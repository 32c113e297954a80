#pragma once

#include <juce_core/juce_core.h>

// Points the user's folders at a fresh temporary folder for the life of the object, so nothing
// a test does can reach the real user's folders: HOME and XDG_CONFIG_HOME on Linux, the roaming
// application data folder on Windows.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    juce::File folder() const { return root; }

    // Where the framework's per-user application data folder lies under the temporary home.
   #if JUCE_WINDOWS
    static constexpr const char* applicationDataFolder = "AppData/Roaming";
   #else
    static constexpr const char* applicationDataFolder = ".config";
   #endif

private:
    juce::File root;
    juce::String previousHome, previousConfig;
};
