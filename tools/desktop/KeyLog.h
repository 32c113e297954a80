#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Writes each key a host window receives, and no component of the host's used, to a file as
// one line in JUCE's words ("spacebar", "ctrl + S"): what the host would have acted on.
class KeyLog : public juce::KeyListener
{
public:
    explicit KeyLog (const juce::File& file);

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

private:
    const juce::File file;
};
