#pragma once

#include <juce_core/juce_core.h>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the life of the object,
// so nothing a test does can reach the real user's folders.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    juce::File folder() const { return root; }

private:
    juce::File root;
    juce::String previousHome, previousConfig;
};
